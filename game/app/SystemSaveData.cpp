/*
 * Reads and changes the save block in memory and passes its volumes to the sound front-end. Public
 * operations take one lock, then work on the shared state through small helpers that do not lock.
 * reset builds a new block, fills in the defaults and applies them, in that order. Volume setters
 * change the block alone; applySettings makes them audible.
 */
#include "game/app/SystemSaveData.h"

#include <array>
#include <mutex>

#include "engine/fs/RFile.h"
#include "engine/fs/RFileMode.h"
#include "game/app/GameDaemonService.h"
#include "game/app/GameSound.h"
#include "game/app/SystemSaveDataBlock.h"
#include "game/app/SystemSaveDataLayout.h"
#include "platform/sys/SysFile.h"
#include "platform/sys/SysUtf.h"

using namespace SystemSaveDataLayout;
using SystemSaveDataDetail::blockReader;
using SystemSaveDataDetail::state;

namespace {

// reset holds this lock while it calls setDefaults and applySettings, which take it again, so it
// must allow re-entry by the same thread. constinit has it ready before any dynamic initialiser
// runs.
constinit RCriticalSection s_lock;

// The second record carries the three operator volumes.
constexpr std::array<uint32_t, 2> kBackupRecordSizes = {4, 3};
constexpr int32_t kTestFileDeleteFailed = 7;

float blockVolume(uint32_t index)
{
    uint32_t bits = 0;
    blockReader().peekLE(kVolumes + 4 * index, bits);
    float v;
    // The block holds the float's bit pattern as a 32-bit word; copying the bytes reverses
    // patchF32.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

float operatorVolume(uint32_t index)
{
    uint8_t v = 0;
    blockReader().peekLE(kOperatorVolumes + index, v);
    // Scales the byte to a fraction, so the largest operator volume gives 1.0.
    return static_cast<float>(v) / kMaxOperatorVolume;
}

bool headerMatches()
{
    const RByteReader reader = blockReader();
    uint32_t magic = 0, version = 0, size = 0;
    // The size compared here is the one written in the header, not the length of the buffer.
    return reader.peekLE(kMagicOffset, magic) && reader.peekLE(kVersionOffset, version) && reader.peekLE(kSizeOffset, size)
        && magic == kMagic && version == kVersion && size == kSize;
}

bool bitAt(uint32_t base, int32_t bit)
{
    if (bit < 0 || bit >= kFlagCount)
        return false;
    uint8_t byte = 0;
    blockReader().peekLE(base + static_cast<uint32_t>(bit) / 8, byte);
    // Bits count from the lowest of each byte: bit 13 is bit 5 of byte 1. The base picks the flags
    // or their new marks, which share this layout.
    return (byte >> (bit % 8)) & 1;
}

}

namespace SystemSaveDataDetail {

State& state()
{
    // Built on first use with just the header filled in; the defaults arrive with setDefaults.
    static State s{freshBlock()};
    return s;
}

RByteReader blockReader()
{
    const std::vector<uint8_t>& bytes = state().block.buffer();
    return RByteReader(bytes.data(), bytes.size());
}

// Callers must hold the lock, or own the block alone.
void setFlagBit(RByteWriter& block, int32_t bit, bool on)
{
    if (bit < 0 || bit >= kFlagCount)
        return;
    const size_t index = static_cast<size_t>(bit) / 8;
    const uint8_t mask = static_cast<uint8_t>(1u << (bit % 8));
    std::vector<uint8_t>& bytes = block.buffer();
    const bool wasOn = bytes.at(kFlags + index) & mask;
    bytes.at(kFlags + index) = static_cast<uint8_t>(on ? bytes[kFlags + index] | mask : bytes[kFlags + index] & ~mask);
    // Setting a clear flag raises its new mark. Setting it again leaves the mark alone, so a mark
    // the player has already cleared does not come back. Clearing a set flag also leaves the mark.
    if (!wasOn)
        bytes.at(kNewMarks + index) = static_cast<uint8_t>(on ? bytes[kNewMarks + index] | mask : bytes[kNewMarks + index] & ~mask);
}

}

RCriticalSection& SystemSaveData::lock()
{
    return s_lock;
}

void SystemSaveData::reset()
{
    std::lock_guard guard(s_lock);
    // The second pass runs only if the header does not match after the first. The backup records
    // are set up in the first pass alone.
    for (int pass = 0; pass < 2; ++pass) {
        state().block = SystemSaveDataDetail::freshBlock();
        setDefaults();
        applySettings();
        if (pass == 0) {
            if (GameDaemonService* daemon = GameDaemonService::get())
                daemon->setupBackupRecords(kBackupRecordSizes);
        }
        if (headerMatches())
            break;
    }
}

void SystemSaveData::setDefaults()
{
    std::lock_guard guard(s_lock);
    SystemSaveDataDetail::writeDefaults(state().block);
}

void SystemSaveData::applySettings()
{
    std::lock_guard guard(s_lock);
    GameSound::setVolume(GameSound::kMaster, blockVolume(0));
    GameSound::setVolume(GameSound::kBgm, blockVolume(1));
    GameSound::setVolume(GameSound::kSe, blockVolume(2));
    GameSound::setVolume(GameSound::kVoice, blockVolume(3));
    GameSound::setVolume(GameSound::kMovie, blockVolume(4));

    // The operator's volumes take over from the player's.
    GameSound::setVolume(GameSound::kBgm, operatorVolume(0));
    // Three operator volumes serve four sound kinds, so movies share the BGM one. Of the stored
    // volumes just the master stays in effect.
    GameSound::setVolume(GameSound::kMovie, operatorVolume(0));
    GameSound::setVolume(GameSound::kSe, operatorVolume(1));
    GameSound::setVolume(GameSound::kVoice, operatorVolume(2));
}

int32_t SystemSaveData::storeVolumes()
{
    std::lock_guard guard(s_lock);
    // Relies on the sound kinds being consecutive from master to movie, in the order of the
    // block's volume slots, which applySettings reads as 0 to 4.
    for (uint32_t kind = GameSound::kMaster; kind <= GameSound::kMovie; ++kind)
        SystemSaveDataDetail::patchF32(state().block, kVolumes + 4 * kind, GameSound::volume(static_cast<int32_t>(kind)));
    state().writeState = 0;
    return 0;
}

float SystemSaveData::getVolume(int32_t kind)
{
    std::lock_guard guard(s_lock);
    return kind >= 0 && static_cast<uint32_t>(kind) < kVolumeCount ? blockVolume(static_cast<uint32_t>(kind)) : 0.0f;
}

void SystemSaveData::setVolume(int32_t kind, float value)
{
    std::lock_guard guard(s_lock);
    // The sound front-end does not hear of this change until applySettings runs, and there the
    // operator volumes replace the stored BGM, SE, voice and movie values.
    if (kind >= 0 && static_cast<uint32_t>(kind) < kVolumeCount)
        SystemSaveDataDetail::patchF32(state().block, kVolumes + 4 * static_cast<uint32_t>(kind), value);
}

uint8_t SystemSaveData::getOptionByte(int32_t index)
{
    std::lock_guard guard(s_lock);
    uint8_t value = 0;
    if (index >= 0 && index < kOptionByteCount)
        blockReader().peekLE(kOptionBytes + static_cast<uint32_t>(index), value);
    return value;
}

void SystemSaveData::setOptionByte(int32_t index, uint8_t value)
{
    std::lock_guard guard(s_lock);
    if (index >= 0 && index < kOptionByteCount)
        state().block.patchLE<uint8_t>(kOptionBytes + static_cast<uint32_t>(index), value);
}

bool SystemSaveData::clearPendingWrite()
{
    std::lock_guard guard(s_lock);
    state().pendingWrite = false;
    // Returns true whether or not a write was pending.
    return true;
}

int32_t SystemSaveData::getWriteState()
{
    std::lock_guard guard(s_lock);
    return state().writeState;
}

int32_t SystemSaveData::getReadState()
{
    std::lock_guard guard(s_lock);
    return state().readState;
}

bool SystemSaveData::getFlag(int32_t bit)
{
    std::lock_guard guard(s_lock);
    return bitAt(kFlags, bit);
}

void SystemSaveData::setFlag(int32_t bit, bool on)
{
    std::lock_guard guard(s_lock);
    SystemSaveDataDetail::setFlagBit(state().block, bit, on);
}

bool SystemSaveData::isFlagNew(int32_t bit)
{
    std::lock_guard guard(s_lock);
    return bitAt(kNewMarks, bit);
}

void SystemSaveData::clearFlagNew(int32_t bit)
{
    std::lock_guard guard(s_lock);
    if (bit < 0 || bit >= kFlagCount)
        return;
    // Clears the mark alone; the flag itself keeps its value.
    uint8_t& byte = state().block.buffer().at(kNewMarks + static_cast<uint32_t>(bit) / 8);
    byte = static_cast<uint8_t>(byte & ~(1u << (bit % 8)));
}

int32_t SystemSaveData::deleteTestFile()
{
    std::lock_guard guard(s_lock);
    const std::u16string path = RFile::buildOsPath(u"/savedata/pc/sd_sys_opx3_test.sav", RFileMode::kAppRootNone);
    // An empty path counts as a failure and never reaches removeFile. The result is also kept in
    // the shared state.
    const bool deleted = !path.empty() && qx::sys::removeFile(qx::sys::utf16ToUtf8(path)) == qx::sys::SysFileError::None;
    state().testFileResult = deleted ? 0 : kTestFileDeleteFailed;
    return state().testFileResult;
}

std::vector<uint8_t> SystemSaveData::copyBlock()
{
    std::lock_guard guard(s_lock);
    // The copy is made before the guard releases the lock, so the caller can read it without
    // locking.
    return state().block.buffer();
}
