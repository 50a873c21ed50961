/*
 * Keeps the script data block as raw bytes in its saved layout, so the play-frame counter is
 * decoded and encoded in place at each use.
 */
#include "game/app/GameScriptData.h"

#include "engine/core/RByteReader.h"

#include <cstring>

GameScriptData::GameScriptData()
{
    // Only the tag is set here; the version and size are written by reset().
    std::memcpy(m_bytes.data(), "DSP4", 4);
}

void GameScriptData::reset()
{
    m_bytes.fill(0);
    std::memcpy(m_bytes.data(), "DSP4", 4);
    std::memcpy(m_bytes.data() + 4, "1.00", 4);
    const uint32_t size = kSize;
    std::memcpy(m_bytes.data() + 8, &size, sizeof size);
}

uint64_t GameScriptData::playFrames() const
{
    uint64_t frames = 0;
    RByteReader reader(m_bytes.data() + kPlayFramesOffset, sizeof frames);
    reader.u64(frames);
    return frames;
}

void GameScriptData::addPlayFrames(uint64_t frames)
{
    // Little-endian, as the block is saved.
    const uint64_t total = playFrames() + frames;
    // Byte i takes bits 8 * i and up: 300 is stored as 2C 01 and six zeros.
    for (size_t i = 0; i < sizeof total; ++i)
        m_bytes[kPlayFramesOffset + i] = static_cast<uint8_t>(total >> (8 * i));
}
