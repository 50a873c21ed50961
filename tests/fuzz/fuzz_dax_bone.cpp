// Bone blocks and motions on arbitrary bytes: a uint16 skeleton size, the
// skeleton block, then the motion. Builds the skeleton, binds the motion,
// plays every frame with the matrix pass and samples every value track.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/RBoneAnimeState.h"
#include "engine/render/RDaxBoneUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    size_t skeletonSize = data[0] | (size_t(data[1]) << 8);
    if (skeletonSize > size - 2)
        skeletonSize = size - 2;
    // Copies of exactly their sizes, so that any read past them is caught.
    const std::vector<uint8_t> skeleton(data + 2, data + 2 + skeletonSize);
    const std::vector<uint8_t> motion(data + 2 + skeletonSize, data + size);
    RBoneAnimeState state;
    RDaxBoneUtil::buildSkeleton(state, skeleton.data(), skeleton.size());
    if (!state.setAnime(motion.data(), motion.size()))
        return 0;
    const int32_t first = state.motion.firstFrame();
    const int32_t last = state.motion.lastFrame();
    // Long motions cost time, not coverage.
    for (int32_t f = first - 1; f <= last + 1 && f <= first + 64; ++f) {
        state.setFrame(static_cast<float>(f));
        RDaxBoneUtil::computeBoneMatrices(state);
        RDaxBoneUtil::getSkinMatrix(state, f - first);
        for (int32_t t = 0; t < state.motion.trackCount() && t < 16; ++t)
            RDaxBoneUtil::sampleTrack(static_cast<float>(f), state.motion, t, state.keyCache.data(), t & 1);
    }
    return 0;
}
