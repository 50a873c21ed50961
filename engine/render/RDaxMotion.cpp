/*
 * Checks a motion's layout once in parse, so that channelKeys can hand out key ranges without
 * checking them against the size again. The spans point into the caller's data, which must outlive
 * them.
 */
#include "engine/render/RDaxMotion.h"

#include "engine/core/RByteReader.h"

namespace {

struct Channel {
    int32_t offset = 0;
    int16_t count = 0;
};

bool readChannel(const RByteReader& motion, int32_t track, int32_t channel, Channel& out)
{
    // A track is 4 bytes and then nine 8-byte channel entries. Track 1, channel 2 lies at 12 + 76
    // + 4 + 16 = 108.
    RByteReader r = motion.sub(RDaxMotion::kHeaderSize + static_cast<size_t>(track) * RDaxMotion::kTrackSize + 4 +
                                   static_cast<size_t>(channel) * 8,
                               8);
    return r.i32(out.offset) && r.i16(out.count);
}

} // namespace

bool RDaxMotion::parse(const uint8_t* data, size_t size)
{
    *this = RDaxMotion();
    if (!data)
        return false;
    RByteReader r(data, size);
    uint16_t first = 0;
    uint16_t last = 0;
    uint16_t tracks = 0;
    if (!r.u16(first) || !r.u16(last) || !r.skip(4) || !r.u16(tracks))
        return false;
    if (!r.seek(kHeaderSize) || !r.has(static_cast<size_t>(tracks) * kTrackSize))
        return false;
    for (int32_t t = 0; t < tracks; ++t) {
        for (int32_t c = 0; c < kChannels; ++c) {
            Channel ch;
            if (!readChannel(r, t, c, ch) || ch.count < 0)
                return false;
            // An empty channel's offset is not checked; channelKeys returns before using it.
            if (ch.count == 0)
                continue;
            if (ch.offset < 0 || !r.sub(static_cast<size_t>(ch.offset), static_cast<size_t>(ch.count) * kKeySize).ok())
                return false;
        }
    }
    // Members are set only after all checks pass, so a failed parse leaves the motion empty.
    m_data = data;
    m_size = size;
    m_firstFrame = first;
    m_lastFrame = last;
    m_trackCount = tracks;
    return true;
}

std::span<const uint8_t> RDaxMotion::channelKeys(int32_t track, int32_t channel) const
{
    if (!m_data || track < 0 || track >= m_trackCount || channel < 0 || channel >= kChannels)
        return {};
    Channel ch;
    if (!readChannel(RByteReader(m_data, m_size), track, channel, ch) || ch.count <= 0)
        return {};
    return {m_data + ch.offset, static_cast<size_t>(ch.count) * kKeySize};
}
