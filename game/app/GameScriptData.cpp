#include "game/app/GameScriptData.h"

#include <cstring>

GameScriptData::GameScriptData()
{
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
    std::memcpy(&frames, m_bytes.data() + kPlayFramesOffset, sizeof frames);
    return frames;
}

void GameScriptData::addPlayFrames(uint64_t frames)
{
    const uint64_t total = playFrames() + frames;
    std::memcpy(m_bytes.data() + kPlayFramesOffset, &total, sizeof total);
}
