/*
 * Binds a motion to a bone state and moves its current frame within the motion's range, dropping
 * cached keys on a new motion or a return to the start.
 */
#include "engine/render/RBoneAnimeState.h"

#include "engine/render/RDaxBoneUtil.h"

#include <cmath>

RBoneAnimeState::~RBoneAnimeState()
{
    RDaxBoneUtil::freeSkeleton(*this);
}

int32_t RBoneAnimeState::setAnime(const uint8_t* motionData, size_t size)
{
    motion = RDaxMotion();
    const bool fits = !motionData || motion.parse(motionData, size);
    resetKeyCache();
    currentFrame = static_cast<float>(motion.firstFrame());
    flags &= static_cast<uint8_t>(~(kLastFrameReached | kClamped));
    return fits ? 1 : 0;
}

int32_t RBoneAnimeState::setFrame(float frame)
{
    if (!motion.isValid())
        return 0;
    const float whole = std::floor(frame);
    const int32_t first = motion.firstFrame();
    const int32_t last = motion.lastFrame();
    if (whole <= static_cast<float>(first))
        resetKeyCache();
    // kLastFrameReached is left set here; setAnime clears it.
    flags &= static_cast<uint8_t>(~kClamped);
    if (whole < static_cast<float>(first)) {
        flags |= kClamped;
        currentFrame = static_cast<float>(first);
        return 1;
    }
    // The floored frame is compared but the fraction is kept: with last 10, 9.5 is stored and
    // gives 0, while 10 clamps and gives 2.
    if (whole < static_cast<float>(last)) {
        currentFrame = frame;
        return 0;
    }
    flags |= kLastFrameReached | kClamped;
    currentFrame = static_cast<float>(last);
    return 2;
}
