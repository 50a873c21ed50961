/*
 * Fixes where each field of the block lies and the limits some values must keep. Lists are reached
 * by base plus index times element size: quest record 2 starts at 2124 + 2 * 16 = 2156. The
 * offsets describe stored data, so moving one changes how existing blocks are read.
 */
#pragma once

#include <cstdint>

// Byte offsets of the system save-data block's fields (little-endian).
namespace SystemSaveDataLayout {

inline constexpr uint32_t kSize = 25944;
// The low byte is stored first, so the bytes 44 54 56 43 read in text order; the version works the
// same way.
inline constexpr uint32_t kMagic = 0x43565444; // "DTVC"
inline constexpr uint32_t kVersion = 0x30302E31; // "1.00"

inline constexpr uint32_t kMagicOffset = 0;
inline constexpr uint32_t kVersionOffset = 4;
inline constexpr uint32_t kSizeOffset = 8;
inline constexpr uint32_t kHeaderEnd = 12;
inline constexpr uint32_t kVolumes = 16; // six floats
inline constexpr uint32_t kVolumeCount = 6;
inline constexpr uint32_t kLanguage = 40;
inline constexpr uint32_t kOptionBytes = 44; // three bytes
inline constexpr int32_t kOptionByteCount = 3;
inline constexpr uint32_t kKeyNames = 48; // four players x 512 bytes
inline constexpr uint32_t kPlayerCount = 4;
inline constexpr uint32_t kKeyNamesPerPlayer = 512;
// 22 names of 16 bytes fill 352 of a player's 512 bytes; the other 160 belong to no slot.
inline constexpr uint32_t kKeyNameSlots = 22;
inline constexpr uint32_t kKeyNameSize = 16;
inline constexpr uint32_t kKeyNamesUsed = 2096; // one byte per player
inline constexpr uint32_t kSettings = 2100; // six int32
inline constexpr uint32_t kRecords = 2124; // 900 x 16 bytes
inline constexpr uint32_t kRecordCount = 900;
inline constexpr uint32_t kRecordSize = 16;
inline constexpr uint32_t kItemCounts = 16524; // 200 int32
inline constexpr uint32_t kItemCountCount = 200;
inline constexpr uint32_t kMoney = 17324;
inline constexpr uint32_t kCounters = 17328; // three int32
inline constexpr uint32_t kKeyConfig = 17340; // 12 int32
inline constexpr uint32_t kKeyConfigCount = 12;
// 736 bits take 92 bytes, so the flags end at 21748, where the new marks begin.
inline constexpr uint32_t kFlags = 21656; // 736 bits
inline constexpr uint32_t kNewMarks = 21748; // 736 bits
inline constexpr uint32_t kWord = 21840;
inline constexpr uint32_t kOperatorVolumes = 21844; // BGM, SE, voice: uint8 0..15
inline constexpr uint32_t kOperatorVolumeCount = 3;

inline constexpr int32_t kFlagCount = 736;
inline constexpr int32_t kNoRecordTime = 21599999;
inline constexpr int32_t kMaxItemCount = 999;
inline constexpr int32_t kMaxMoney = 9999999;
inline constexpr uint8_t kMaxOperatorVolume = 15;

}
