#pragma once

#include "engine/sound/OggPacketStreamer.h"
#include "engine/sound/RSoundDesc.h"

#include <vorbis/codec.h>

#include <cstdint>
#include <vector>

namespace qx::vorbis {

// An Ogg packet whose bytes it owns.
struct PacketCopy {
    ogg_packet packet{};
    std::vector<uint8_t> bytes;
};

PacketCopy copyPacket(const ogg_packet& packet);

// libvorbis's decoding state for one stream, set up from its three headers.
class Decoder {
public:
    Decoder();
    virtual ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // The identification, comment and setup headers; false when any is not
    // a Vorbis header.
    bool init(const ogg_packet& identification, const ogg_packet& comment, const ogg_packet& setup);
    void clear();
    bool isInitialised() const { return m_initialised; }

    // Feeds one audio packet to the synthesis; false when it is not audio.
    bool synthesise(ogg_packet& packet);
    // Writes the PCM that the last packets gave, as interleaved 16-bit
    // samples at a byte offset of out; returns the frames written, or a
    // value below 1 when nothing was.
    int readPcm16(RMemBlock& out, uint32_t byteOffset);
    // The window size of an audio packet, its header read as synthesis
    // reads it but nothing synthesised; 0 when synthesis would refuse it.
    long packetBlockSize(ogg_packet& packet);
    // A fresh synthesis state, as at the first audio packet.
    void restart();

    const vorbis_info& info() const { return m_info; }
    bool isDrained() const { return m_drained; }

private:
    vorbis_info m_info;
    vorbis_comment m_comment;
    vorbis_dsp_state m_dsp;
    vorbis_block m_block;
    PacketCopy m_headers[3];
    bool m_drained = false;
    bool m_initialised = false;
};

// The frames of the whole stream, counted from the packets' window sizes
// in a pass that the streamer and the decoder are then reset from.
uint64_t countFrames(OggPacketStreamer& streamer, Decoder& decoder);

// Decodes from the streamer's current packet to its end into desc.data (from
// heap 1): codec 2, kind 12, with the stream's rate and channels. False when
// the PCM would not fit one block.
bool decodeToPcm16(RSoundDesc& desc, OggPacketStreamer& streamer, Decoder& decoder);

}
