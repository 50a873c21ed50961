#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct RBoneAnimeState;
class RDaxMotion;

// The skeleton and curve routines of bone models.
class RDaxBoneUtil {
public:
    static constexpr size_t kBoneSourceSize = 48;

    // Builds the rest pose from a bone block of size bytes: a uint16 offset
    // to the 48-byte bone records and a uint16 count. False, with an empty
    // skeleton, for no data, no bones, records that do not fit or no memory.
    // A parent that is not built before its child counts as none.
    static bool buildSkeleton(RBoneAnimeState& state, const uint8_t* data, size_t size);
    static void freeSkeleton(RBoneAnimeState& state);
    // Skin matrices and current head and tail points at the current frame;
    // nothing without a motion or bones.
    static void computeBoneMatrices(RBoneAnimeState& state);
    // Twelve floats of bone i's skin matrix; null without a motion or bones
    // or for an index outside them.
    static const float* getSkinMatrix(const RBoneAnimeState& state, int32_t bone);
    // The curve of 8-byte keys at time; cache (may be null) keeps the key
    // position for the next call.
    static float sampleCurve(std::span<const uint8_t> keys, float time, int16_t* cache, bool forceStep);
    // Channel 1 of a value track, with the cache's second slot; 0 for a
    // track outside the motion.
    static float sampleTrack(float time, const RDaxMotion& motion, int32_t track, int16_t* cache, bool forceStep);
    // IEEE half precision, widened without special cases but signed zero.
    static float halfToFloat(uint16_t half);
};
