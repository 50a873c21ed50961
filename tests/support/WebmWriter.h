#pragma once

#include "tests/support/VorbisEncoder.h"
#include "tests/support/VpxEncoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qx::test {

// What a small WebM file holds: one video track of SimpleBlocks, one frame
// each, and optionally a Vorbis track whose packets follow the video in the
// first cluster. Clusters start every second.
struct WebmClip {
    std::string videoCodecId = "V_VP8";
    uint16_t width = 0;
    uint16_t height = 0;
    // The FrameRate element, when given.
    std::optional<double> frameRate;
    // Milliseconds from one frame's timecode to the next.
    double frameDurationMs = 1000.0 / 30.0;
    std::vector<VpxFrame> frames;
    // The segment Duration in milliseconds (timecode scale 1 ms), when given.
    std::optional<double> durationMs;
    // The audio track's codec private data and packets, when there is one.
    std::optional<std::vector<uint8_t>> audioPrivate;
    std::vector<std::vector<uint8_t>> audioPackets;
    double audioRate = 44100.0;
    uint8_t audioChannels = 2;
};

std::vector<uint8_t> writeWebm(const WebmClip& clip);

// The clip's audio track from Vorbis packets: Xiph-laced headers and the packets.
void setVorbisTrack(WebmClip& clip, const VorbisPackets& packets, long rate, int channels);

}
