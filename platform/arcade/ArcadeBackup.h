#pragma once

#include <cstdint>
#include <span>

// The cabinet's backup records: memory of the game's that the platform keeps
// across power cycles. The stand-in keeps each record in
// "backup/recordN.bin" under the application root.
namespace qx::arcadelib {

struct BackupRecord {
    void* buffer;
    uint32_t size;
};

// Keeps the list (the buffers stay the game's) and fills each buffer from
// its record file when that file checks out. False for a bad list.
bool Backup_setupRecords(const BackupRecord* records, int32_t count);
// 0 when record n was read from a valid file, else 1 (its buffer was left
// untouched).
int32_t Backup_getRecordStatus(int32_t n);

// Test control: bytes written into record n as the platform would, valid
// from now on and saved by the next Core_execute. False when n is not a set-up
// record or the size is not the record's.
bool writeBackupRecord(int32_t n, std::span<const uint8_t> bytes);

// Saves every record whose buffer differs from its file.
void saveChangedBackupRecords();
// Saves the changed records and forgets the list.
void releaseBackupRecords();

}
