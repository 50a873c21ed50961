#pragma once

#include "engine/sound/OggPacketStreamer.h"
#include "engine/sound/VorbisDecoder.h"

#include <cstddef>
#include <cstdint>

namespace qx::sound {

// libogg's parse of one Ogg file held in memory, fed to the sync layer in
// steps of at most 4096 bytes.
struct OggFileParseState {
    static constexpr size_t kFeedStep = 4096;

    OggFileParseState(const uint8_t* file, size_t size);
    ~OggFileParseState();
    OggFileParseState(const OggFileParseState&) = delete;
    OggFileParseState& operator=(const OggFileParseState&) = delete;

    // Hands the sync layer the next step of the file; false when none is left.
    bool feed();
    // Back to the start of the file, with the stream's serial kept.
    void reset();

    const uint8_t* base;
    size_t size;
    size_t readOffset = 0;
    ogg_sync_state sync;
    ogg_stream_state stream;
    bool streamOpen = false;
    ogg_page page{};
    ogg_packet packet{};
    vorbis::PacketCopy headers[3];
};

// Audio packets of the first logical stream of an Ogg file. Going back
// (rewind, restoreMark) parses the file again from its start.
class OggPacketStreamerForOggFile : public vorbis::OggPacketStreamer {
public:
    // The state's headers have been read; the next packet is the first audio one.
    explicit OggPacketStreamerForOggFile(OggFileParseState& state);

    void rewind() override;
    bool next(ogg_packet& packet) override;
    bool isEnd() const override { return m_end; }
    void mark() override;
    void restoreMark() override;

    // Positions the stream so that next yields audio packet n.
    void seekToPacket(uint32_t n);

private:
    bool pull(ogg_packet& packet);

    OggFileParseState& m_state;
    bool m_end = false;
    bool m_needPage = true;
    uint32_t m_firstIndex = 0;
    uint32_t m_markIndex = 0;
    bool m_markEnd = false;
    uint32_t m_index = 0;
};

}
