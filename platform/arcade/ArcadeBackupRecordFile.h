#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One backup record's file: "QXBR", version 1, the record's index, its size
// and the CRC-32 of its bytes (five little-endian 32-bit words), then the
// bytes. A file is saved by a temporary file in the same folder that
// replaces it only once it is on the storage device.
namespace qx::arcadelib::backupfile {

inline constexpr uint32_t kMagic = 0x52425851; // "QXBR"
inline constexpr uint32_t kVersion = 1;
inline constexpr size_t kHeaderSize = 20;

uint32_t crc32(std::span<const uint8_t> bytes);

std::vector<uint8_t> encode(uint32_t index, std::span<const uint8_t> record);
// The record's bytes when magic, version, index, size and CRC all match.
std::optional<std::vector<uint8_t>> decode(std::span<const uint8_t> file, uint32_t index, uint32_t size);

// "recordN.bin" in folder.
std::string recordPath(const std::string& folder, uint32_t index);
std::string temporaryPath(const std::string& folder, uint32_t index);

// Reads and decodes a record file; nothing when missing or bad.
std::optional<std::vector<uint8_t>> load(const std::string& folder, uint32_t index, uint32_t size);
// Writes the temporary file of the record and puts it on the device.
bool writeTemporary(const std::string& folder, uint32_t index, std::span<const uint8_t> record);
// Renames the temporary file over the record and puts the folder's entry
// on the device.
bool replaceWithTemporary(const std::string& folder, uint32_t index);
// Both steps, creating the folder when missing.
bool save(const std::string& folder, uint32_t index, std::span<const uint8_t> record);
// Puts an existing folder's own entry in its parent on the device: a
// process that made the folder may have died before it did. True when the
// folder is missing (its save makes it and does so).
bool syncFolderEntry(const std::string& folder);

}
