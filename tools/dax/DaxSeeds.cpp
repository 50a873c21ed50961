// Writes seeds for the bone-model fuzz target into a folder: each file is a
// uint16 skeleton size, the skeleton block, then the motion.
#include "tools/dax/DaxWriter.h"

#include <cstdio>
#include <string>

using namespace qx::tools;

namespace {

// Stores the skeleton's length low byte first, so that a reader can tell where the motion starts:
// the three-bone chain is 4 + 3 * 48 = 148 bytes, stored as 0x94 0x00. The skeleton must stay
// below 65536 bytes.
bool writeSeed(const std::string& path, const std::vector<uint8_t>& skeleton, const std::vector<uint8_t>& motion)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const uint8_t size[2] = {static_cast<uint8_t>(skeleton.size()), static_cast<uint8_t>(skeleton.size() >> 8)};
    bool ok = std::fwrite(size, 1, 2, f) == 2;
    ok = ok && std::fwrite(skeleton.data(), 1, skeleton.size(), f) == skeleton.size();
    ok = ok && std::fwrite(motion.data(), 1, motion.size(), f) == motion.size();
    // fclose comes first so that the file is closed even after a failed write, and its result
    // catches data that could not be flushed.
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qx_dax_seeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<DaxBoneSource> chain(3);
    for (int16_t i = 0; i < 3; ++i) {
        chain[size_t(i)].number = i;
        // Bone 0 gets parent -1, the root; the others hang on the bone before.
        chain[size_t(i)].parent = static_cast<int16_t>(i - 1);
        chain[size_t(i)].translation = {0.0f, i ? 1.0f : 0.0f, 0.0f};
        chain[size_t(i)].length = 1.0f;
    }
    DaxTrack turn;
    turn.channels[5] = {{0.0f, 0, 1}, {1.5f, 10, 1}};
    // One key of each mode, two of them on frame 5.
    turn.channels[0] = {{0.0f, 0, 0, 0.5f, 0.25f}, {2.0f, 5, 0}, {2.0f, 5, 2}, {1.0f, 10, 3}};
    DaxTrack scale;
    scale.channels[6] = {{2.0f, 0, 2}};
    scale.channels[1] = {{0.25f, 0, 1}, {0.75f, 8, 1}};
    const std::vector<uint8_t> skeleton = writeSkeleton(chain);
    bool ok = writeSeed(folder + "/chain", skeleton, writeMotion(0, 10, {turn, scale, turn}));
    // The keys at frames 0 and 8 lie outside the motion's range of 2 to 4.
    ok = writeSeed(folder + "/one", writeSkeleton({DaxBoneSource()}), writeMotion(2, 4, {scale})) && ok;
    // Without tracks the motion is just its 12-byte header.
    ok = writeSeed(folder + "/empty", skeleton, writeMotion(0, 0, {})) && ok;
    return ok ? 0 : 1;
}
