/*
 * Gives the save data tests a daemon with real backup records and direct access to the live
 * settings block. BackupDaemon owns the record buffers and hands the platform pointers into them,
 * so it has to outlive every use of the records. installBlock and blockWord write and read the
 * live block as raw bytes at layout offsets.
 */
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "game/app/GameDaemonService.h"
#include "game/app/SystemSaveData.h"
#include "game/app/SystemSaveDataBlock.h"
#include "game/app/SystemSaveDataLayout.h"
#include "platform/arcade/ArcadeBackup.h"

namespace qx::test {

// The daemon as the cabinet has it: its buffers handed to the platform's
// backup records, installed while it lives.
class BackupDaemon final : public GameDaemonService {
public:
    BackupDaemon()
    {
        // Record 0 takes the four bytes of the settings word, record 1 the three volume bytes.
        const std::array<uint32_t, 2> sizes = {4, 3};
        setupBackupRecords(sizes);
        GameDaemonService::install(this);
    }
    ~BackupDaemon() override
    {
        // The records point into m_buffers, which is destroyed after this body, so they are
        // released here while the memory still exists.
        GameDaemonService::install(nullptr);
        qx::arcadelib::releaseBackupRecords();
    }

    void setupBackupRecords(std::span<const uint32_t> sizes) override
    {
        m_buffers.clear();
        std::vector<qx::arcadelib::BackupRecord> records;
        for (const uint32_t size : sizes)
            m_buffers.emplace_back(size);
        // A second loop, so the pointers are taken once all the buffers are in place.
        for (std::vector<uint8_t>& buffer : m_buffers)
            records.push_back({buffer.data(), static_cast<uint32_t>(buffer.size())});
        qx::arcadelib::Backup_setupRecords(records.data(), static_cast<int32_t>(records.size()));
    }
    std::span<const uint8_t> backupRecord(int32_t n) const override
    {
        // An index below 0 or past the last record gives an empty span.
        return n >= 0 && static_cast<size_t>(n) < m_buffers.size() ? std::span<const uint8_t>(m_buffers[n]) : std::span<const uint8_t>();
    }

private:
    std::vector<std::vector<uint8_t>> m_buffers;
};

// A default block with `patch` applied, installed as the live block.
template <class Patch>
void installBlock(Patch patch)
{
    RByteWriter block = SystemSaveDataDetail::freshBlock();
    SystemSaveDataDetail::writeDefaults(block);
    patch(block.buffer());
    SystemSaveData::takeStoredBlock(block.buffer());
}

inline uint32_t blockWord(uint32_t offset)
{
    const std::vector<uint8_t> block = SystemSaveData::copyBlock();
    uint32_t v = 0;
    // Low byte first: the bytes 5, 0, 1, 0 give 0x00010005.
    RByteReader(block.data(), block.size()).peekLE(offset, v);
    return v;
}

} // namespace qx::test
