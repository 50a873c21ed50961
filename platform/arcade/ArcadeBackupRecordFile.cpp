#include "platform/arcade/ArcadeBackupRecordFile.h"

#include <zlib.h>

#include "platform/sys/SysDirectory.h"
#include "platform/sys/SysFile.h"

namespace qx::arcadelib::backupfile {

namespace {

void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The caller has checked that the word lies inside the file.
uint32_t wordAt(std::span<const uint8_t> file, size_t word)
{
    const size_t at = 4 * word;
    return static_cast<uint32_t>(file[at]) | static_cast<uint32_t>(file[at + 1]) << 8
        | static_cast<uint32_t>(file[at + 2]) << 16 | static_cast<uint32_t>(file[at + 3]) << 24;
}

std::string parentOf(const std::string& folder)
{
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : folder.substr(0, slash);
}

bool writeAll(const std::string& path, std::span<const uint8_t> bytes)
{
    sys::SysFile file;
    if (file.open(path, false, true, true) != sys::SysFileError::None)
        return false;
    size_t done = 0;
    return file.write(bytes.data(), bytes.size(), done) == sys::SysFileError::None && done == bytes.size()
        && file.sync() == sys::SysFileError::None;
}

}

uint32_t crc32(std::span<const uint8_t> bytes)
{
    return static_cast<uint32_t>(::crc32_z(0, bytes.data(), bytes.size()));
}

std::vector<uint8_t> encode(uint32_t index, std::span<const uint8_t> record)
{
    std::vector<uint8_t> out;
    out.reserve(kHeaderSize + record.size());
    putU32(out, kMagic);
    putU32(out, kVersion);
    putU32(out, index);
    putU32(out, static_cast<uint32_t>(record.size()));
    putU32(out, crc32(record));
    out.insert(out.end(), record.begin(), record.end());
    return out;
}

std::optional<std::vector<uint8_t>> decode(std::span<const uint8_t> file, uint32_t index, uint32_t size)
{
    if (file.size() < kHeaderSize || file.size() - kHeaderSize != size)
        return std::nullopt;
    const std::span<const uint8_t> record = file.subspan(kHeaderSize);
    if (wordAt(file, 0) != kMagic || wordAt(file, 1) != kVersion || wordAt(file, 2) != index
        || wordAt(file, 3) != size || wordAt(file, 4) != crc32(record))
        return std::nullopt;
    return std::vector<uint8_t>(record.begin(), record.end());
}

std::string recordPath(const std::string& folder, uint32_t index)
{
    return folder + "/record" + std::to_string(index) + ".bin";
}

std::string temporaryPath(const std::string& folder, uint32_t index)
{
    return recordPath(folder, index) + ".tmp";
}

std::optional<std::vector<uint8_t>> load(const std::string& folder, uint32_t index, uint32_t size)
{
    sys::SysFile file;
    uint64_t fileSize = 0;
    if (file.open(recordPath(folder, index), true, false, false) != sys::SysFileError::None
        || file.size(fileSize) != sys::SysFileError::None || fileSize != kHeaderSize + uint64_t(size))
        return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(fileSize));
    size_t done = 0;
    if (file.read(bytes.data(), bytes.size(), done) != sys::SysFileError::None || done != bytes.size())
        return std::nullopt;
    return decode(bytes, index, size);
}

bool writeTemporary(const std::string& folder, uint32_t index, std::span<const uint8_t> record)
{
    return writeAll(temporaryPath(folder, index), encode(index, record));
}

bool replaceWithTemporary(const std::string& folder, uint32_t index)
{
    return sys::renameFile(temporaryPath(folder, index), recordPath(folder, index)) == sys::SysFileError::None
        && sys::syncDirectory(folder) == sys::SysFileError::None;
}

bool save(const std::string& folder, uint32_t index, std::span<const uint8_t> record)
{
    const sys::SysFileError made = sys::makeDirectory(folder);
    if (made != sys::SysFileError::None && made != sys::SysFileError::AlreadyExists)
        return false;
    // A new folder's own entry must reach the device too.
    if (made == sys::SysFileError::None && sys::syncDirectory(parentOf(folder)) != sys::SysFileError::None)
        return false;
    return writeTemporary(folder, index, record) && replaceWithTemporary(folder, index);
}

bool syncFolderEntry(const std::string& folder)
{
    const sys::SysFileError made = sys::syncDirectory(folder);
    if (made == sys::SysFileError::NotFound)
        return true;
    return made == sys::SysFileError::None && sys::syncDirectory(parentOf(folder)) == sys::SysFileError::None;
}

}
