#pragma once

#include <ogg/ogg.h>

#include <cstdint>

namespace qx::vorbis {

// The frames that libvorbis gives for each audio packet, from the window
// sizes alone, so that a stream's length is known without synthesis. It
// follows the decoder's own rules: the first packet only primes the
// overlap, each later one finishes a quarter of the previous window and a
// quarter of its own, and a page's granule position trims a short stream
// start or the padding of the last packet.
class FrameCounter {
public:
    // blockSize: the window size of the next packet that synthesis takes.
    uint64_t add(long blockSize, const ogg_packet& packet);

private:
    bool m_primed = false;
    long m_previousSize = 0;
    int64_t m_sequence = -1;
    int64_t m_granule = -1;
    int64_t m_sampleCount = -1;
};

}
