#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// A bone-model motion held in memory, checked against its size: every track
// and every channel's key range lies inside the data. Track i drives bone i;
// channels 0-2 translate, 3-5 rotate, 6-8 scale. Not owned.
class RDaxMotion {
public:
    static constexpr int32_t kChannels = 9;
    static constexpr size_t kHeaderSize = 12;
    static constexpr size_t kTrackSize = 76;
    static constexpr size_t kKeySize = 8;

    // False (and this empty) for a motion whose header, tracks or keys do
    // not fit in size bytes.
    bool parse(const uint8_t* data, size_t size);
    bool isValid() const { return m_data != nullptr; }

    uint16_t firstFrame() const { return m_firstFrame; }
    uint16_t lastFrame() const { return m_lastFrame; }
    int32_t trackCount() const { return m_trackCount; }
    // The 8-byte keys of a channel; empty for a track or channel outside the motion.
    std::span<const uint8_t> channelKeys(int32_t track, int32_t channel) const;

private:
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    uint16_t m_firstFrame = 0;
    uint16_t m_lastFrame = 0;
    int32_t m_trackCount = 0;
};
