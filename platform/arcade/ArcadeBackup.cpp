#include "platform/arcade/ArcadeBackup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <span>
#include <vector>

#include "platform/arcade/ArcadeBackupRecordFile.h"
#include "platform/arcade/ArcadeCallLog.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "platform/sys/SysUtf.h"

namespace qx::arcadelib {

namespace {

constexpr int32_t kStatusValid = 0;
constexpr int32_t kStatusInvalid = 1;

struct Record {
    uint8_t* buffer;
    uint32_t size;
    int32_t status;
    // The bytes the file holds; empty while the file is missing or bad.
    std::vector<uint8_t> saved;
};

struct BackupState {
    std::mutex lock;
    std::string folder;
    std::vector<Record> records;
};

BackupState& state()
{
    static BackupState s;
    return s;
}

std::string backupFolder()
{
    return sys::utf16ToUtf8(System_getAppRootPath()) + "/backup";
}

void saveChangedLocked(BackupState& s)
{
    for (size_t i = 0; i < s.records.size(); ++i) {
        Record& r = s.records[i];
        const std::span<const uint8_t> bytes(r.buffer, r.size);
        const bool same = r.saved.size() == r.size && std::memcmp(r.saved.data(), r.buffer, r.size) == 0;
        if (!same && backupfile::save(s.folder, static_cast<uint32_t>(i), bytes))
            r.saved.assign(bytes.begin(), bytes.end());
    }
}

}

bool Backup_setupRecords(const BackupRecord* records, int32_t count)
{
    calllog::record("Backup_setupRecords", {std::to_string(count)});
    if (count < 0 || (count > 0 && !records))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!records[i].buffer && records[i].size)
            return false;
    }
    BackupState& s = state();
    std::lock_guard guard(s.lock);
    s.folder = backupFolder();
    // Not fatal: the records still load and save, only less safely.
    if (!backupfile::syncFolderEntry(s.folder))
        std::fprintf(stderr, "Backup: the folder %s could not be put on the device\n", s.folder.c_str());
    s.records.clear();
    for (int32_t i = 0; i < count; ++i) {
        Record r{static_cast<uint8_t*>(records[i].buffer), records[i].size, kStatusInvalid, {}};
        if (auto stored = backupfile::load(s.folder, static_cast<uint32_t>(i), r.size)) {
            if (r.size)
                std::memcpy(r.buffer, stored->data(), r.size);
            r.status = kStatusValid;
            r.saved = std::move(*stored);
        }
        s.records.push_back(std::move(r));
    }
    return true;
}

int32_t Backup_getRecordStatus(int32_t n)
{
    calllog::record("Backup_getRecordStatus", {std::to_string(n)});
    BackupState& s = state();
    std::lock_guard guard(s.lock);
    if (n < 0 || static_cast<size_t>(n) >= s.records.size())
        return kStatusInvalid;
    return s.records[static_cast<size_t>(n)].status;
}

bool writeBackupRecord(int32_t n, std::span<const uint8_t> bytes)
{
    BackupState& s = state();
    std::lock_guard guard(s.lock);
    if (n < 0 || static_cast<size_t>(n) >= s.records.size())
        return false;
    Record& r = s.records[static_cast<size_t>(n)];
    if (bytes.size() != r.size)
        return false;
    std::copy(bytes.begin(), bytes.end(), r.buffer);
    r.status = kStatusValid;
    return true;
}

void saveChangedBackupRecords()
{
    BackupState& s = state();
    std::lock_guard guard(s.lock);
    saveChangedLocked(s);
}

void releaseBackupRecords()
{
    BackupState& s = state();
    std::lock_guard guard(s.lock);
    saveChangedLocked(s);
    s.records.clear();
}

}
