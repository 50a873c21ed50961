#pragma once

#include <array>
#include <cstdint>
#include <mutex>

// The script system's data block: "DSP4", then the script's own values,
// with the play-frame counter at +16. Written by the frame work and the
// script system under its lock.
class GameScriptData {
public:
    static constexpr int32_t kSize = 5080;
    static constexpr int32_t kPlayFramesOffset = 16;

    GameScriptData();

    std::mutex& lock() { return m_lock; }
    // Under the lock.
    uint64_t playFrames() const;
    void addPlayFrames(uint64_t frames);
    // Zeros, then the header: "DSP4", "1.00" and the size.
    void reset();
    const std::array<uint8_t, kSize>& bytes() const { return m_bytes; }

private:
    std::mutex m_lock;
    std::array<uint8_t, kSize> m_bytes{};
};
