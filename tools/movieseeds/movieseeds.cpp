// movieseeds <folder>: writes tiny movies into the folder, the seeds of the
// movie fuzz target.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/IvfWriter.h"
#include "tests/support/VorbisEncoder.h"
#include "tests/support/VpxEncoder.h"
#include "tests/support/WebmWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;
using qx::test::VpxCodec;

// A failed open also leaves the stream in a failed state, so the one test at the end covers
// opening and writing.
bool writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Leaves the timing unset; the caller fills in a frame rate or a duration. The size given to the
// encoder has to agree with the width and height stored in the clip.
qx::test::WebmClip clipOf(VpxCodec codec)
{
    qx::test::WebmClip clip;
    clip.videoCodecId = codec == VpxCodec::Vp8 ? "V_VP8" : "V_VP9";
    clip.width = 16;
    clip.height = 16;
    clip.frames = qx::test::encodeVpxFrames(codec, 16, 16, 6, 30, 3);
    return clip;
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: movieseeds <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    // 2000 samples at 8000 a second are a quarter of a second of a sine near 127 Hz, with a peak
    // of 4000 that fits well within 16 bits.
    std::vector<int16_t> pcm;
    for (int i = 0; i < 2000; ++i)
        pcm.push_back(static_cast<int16_t>(4000 * std::sin(i * 0.1)));
    const qx::test::VorbisPackets vorbis = qx::test::encodeVorbisPackets(pcm, 1, 8000, 0.0f);

    qx::test::WebmClip withSound = clipOf(VpxCodec::Vp8);
    withSound.frameRate = 30.0;
    // Rate and channel count repeat what the encoder was given and must stay equal to it; note
    // that the two calls take them in opposite order.
    qx::test::setVorbisTrack(withSound, vorbis, 8000, 1);
    qx::test::WebmClip byDuration = clipOf(VpxCodec::Vp9);
    // This clip sets a duration and no frame rate, the other one a frame rate and no duration, so
    // the two WebM files differ in how they state their timing.
    byDuration.durationMs = 200.0;

    // The &= operator does not short-circuit, so a failed file does not keep the later ones from
    // being written; the exit code reports it at the end.
    bool ok = true;
    ok &= writeFile(folder / "vp8.ivf", qx::test::writeIvf("VP80", 16, 16, 30, 1,
                                                           qx::test::encodeVpxFrames(VpxCodec::Vp8, 16, 16, 6, 30, 3)));
    ok &= writeFile(folder / "vp9.ivf", qx::test::writeIvf("VP90", 16, 16, 30, 1,
                                                           qx::test::encodeVpxFrames(VpxCodec::Vp9, 16, 16, 6, 30, 3)));
    ok &= writeFile(folder / "vp8_vorbis.webm", qx::test::writeWebm(withSound));
    ok &= writeFile(folder / "vp9_duration.webm", qx::test::writeWebm(byDuration));
    return ok ? 0 : 1;
}
