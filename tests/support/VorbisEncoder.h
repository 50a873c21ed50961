#pragma once

#include <cstdint>
#include <vector>

namespace qx::test {

// An Ogg Vorbis file of interleaved 16-bit frames, made with libvorbisenc
// (VBR at the given quality, a fixed stream serial).
std::vector<uint8_t> encodeOggVorbis(const std::vector<int16_t>& interleaved, int channels, long rate,
                                     float quality = 0.4f);

}
