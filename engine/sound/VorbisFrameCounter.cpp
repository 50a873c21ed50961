#include "engine/sound/VorbisFrameCounter.h"

#include <algorithm>

namespace qx::vorbis {

uint64_t FrameCounter::add(long blockSize, const ogg_packet& packet)
{
    const int64_t finished = m_previousSize / 4 + blockSize / 4;
    m_previousSize = blockSize;
    int64_t frames = m_primed ? finished : 0;
    m_primed = true;

    // A gap in the packet numbers loses the position, as in the decoder.
    if (m_sequence == -1 || m_sequence + 1 != packet.packetno) {
        m_granule = -1;
        m_sampleCount = -1;
    }
    m_sequence = packet.packetno;
    m_sampleCount = m_sampleCount == -1 ? 0 : m_sampleCount + finished;

    if (m_granule == -1) {
        if (packet.granulepos != -1) {
            m_granule = packet.granulepos;
            // A first position below the count: the end is cut on a last
            // page, else the start; either way no more than is there.
            if (m_sampleCount > m_granule)
                frames -= std::clamp<int64_t>(m_sampleCount - m_granule, 0, frames);
        }
    } else {
        m_granule += finished;
        if (packet.granulepos != -1 && m_granule != packet.granulepos) {
            if (m_granule > packet.granulepos && packet.e_o_s)
                frames -= std::min<int64_t>(m_granule - packet.granulepos, frames);
            m_granule = packet.granulepos;
        }
    }
    return static_cast<uint64_t>(frames);
}

}
