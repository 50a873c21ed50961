#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/RMatrix34.h"
#include "engine/core/RVector3.h"
#include "engine/render/RDaxMotion.h"

// One bone of a built skeleton.
struct RDaxBone {
    int16_t boneNumber = 0;
    int16_t parent = -1;
    RMatrix34 restLocal;
    RMatrix34 restWorld;
    RMatrix34 inverseRestWorld;
    RMatrix34 animatedLocal;
    // The palette entry the shaders receive.
    RMatrix34 skin;
    // The source's head point, and the rest tail.
    RVector3 restHead;
    RVector3 restTail;
    RVector3 head;
    RVector3 tail;
};

// The skeleton of one bone-model instance and its animation cursor. The
// model's bone block and the motion are not owned and must outlive it.
struct RBoneAnimeState {
    static constexpr int32_t kKeyCacheSlots = 108;
    static constexpr uint8_t kLastFrameReached = 0x01;
    static constexpr uint8_t kClamped = 0x06;

    RBoneAnimeState() { keyCache.fill(-1); }
    ~RBoneAnimeState();
    RBoneAnimeState(const RBoneAnimeState&) = delete;
    RBoneAnimeState& operator=(const RBoneAnimeState&) = delete;

    // Binds a motion (null: none) and rewinds to its first frame; 1, or 0
    // when the motion does not fit in its size (nothing is bound then).
    int32_t setAnime(const uint8_t* motionData, size_t size);
    // 0 within the motion (or without one), 1 clamped to the first frame,
    // 2 at or past the last frame.
    int32_t setFrame(float frame);
    void resetKeyCache() { keyCache.fill(-1); }

    const uint8_t* modelData = nullptr;
    size_t modelSize = 0;
    int32_t boneCount = 0;
    RDaxBone* bones = nullptr;
    RDaxMotion motion;
    float currentFrame = 0.0f;
    uint8_t flags = 0;
    int16_t rootBone = 0;
    // Search hints of the curve sampler, -1 for none.
    std::array<int16_t, kKeyCacheSlots> keyCache{};
};
