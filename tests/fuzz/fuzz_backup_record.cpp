// A backup record file from outside data, read as record 0 of the size its
// bytes would hold; a record that decodes must encode back to the same file.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <span>

#include "platform/arcade/ArcadeBackupRecordFile.h"

using namespace qx::arcadelib;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> file(data, size);
    const uint32_t recordSize = size >= backupfile::kHeaderSize ? static_cast<uint32_t>(size - backupfile::kHeaderSize) : 0;
    if (const auto record = backupfile::decode(file, 0, recordSize)) {
        const auto again = backupfile::encode(0, *record);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data))
            std::abort();
    }
    backupfile::decode(file, 1, 3);
    return 0;
}
