#pragma once

#include <ogg/ogg.h>

namespace qx::vorbis {

// A source of Vorbis audio packets (after the three headers), from an Ogg
// file or a movie's track.
class OggPacketStreamer {
public:
    virtual ~OggPacketStreamer() = default;
    // Back to the first audio packet.
    virtual void rewind() = 0;
    // The next packet, valid until the following call; false at the end.
    virtual bool next(ogg_packet& packet) = 0;
    virtual bool isEnd() const = 0;
    // Remembers the packet position and the end flag; restoreMark returns there.
    virtual void mark() = 0;
    virtual void restoreMark() = 0;
};

}
