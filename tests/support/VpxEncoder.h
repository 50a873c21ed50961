#pragma once

#include <cstdint>
#include <vector>

namespace qx::test {

enum class VpxCodec { Vp8, Vp9 };

// One compressed frame as libvpx's encoder gives it.
struct VpxFrame {
    std::vector<uint8_t> bytes;
    bool key = false;
};

// The I420 picture of frame n of the test clips: a gradient that moves with
// n, with chroma that varies across the picture.
std::vector<uint8_t> testPicture(int width, int height, int n);

// frameCount frames of the test pictures, encoded at fps with a key frame
// every keyInterval frames (realtime speed, so clips are quick to make).
std::vector<VpxFrame> encodeVpxFrames(VpxCodec codec, int width, int height, int frameCount, int fps,
                                      int keyInterval = 30);

}
