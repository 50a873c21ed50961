#pragma once

#include <cstdint>
#include <vector>

namespace qx::test {

// One encoded Vorbis packet with its Ogg granule position.
struct VorbisPacket {
    std::vector<uint8_t> bytes;
    int64_t granulepos = 0;
};

// A Vorbis stream as libvorbisenc gives it: the identification, comment and
// setup headers, then the audio packets.
struct VorbisPackets {
    std::vector<uint8_t> headers[3];
    std::vector<VorbisPacket> audio;
};

// Interleaved 16-bit frames encoded with libvorbisenc (VBR at the given quality).
VorbisPackets encodeVorbisPackets(const std::vector<int16_t>& interleaved, int channels, long rate,
                                  float quality = 0.4f);

// The packets as an Ogg file with a fixed stream serial, the last one ending the stream.
std::vector<uint8_t> writeOggVorbis(const VorbisPackets& packets);

// The three headers in Xiph lacing, as a Matroska track's codec private data.
std::vector<uint8_t> xiphLacedHeaders(const VorbisPackets& packets);

// An Ogg Vorbis file of interleaved 16-bit frames.
std::vector<uint8_t> encodeOggVorbis(const std::vector<int16_t>& interleaved, int channels, long rate,
                                     float quality = 0.4f);

}
