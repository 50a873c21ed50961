#include "game/app/GameScriptData.h"

#include <cstring>

GameScriptData::GameScriptData()
{
    std::memcpy(m_bytes.data(), "DSP4", 4);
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
