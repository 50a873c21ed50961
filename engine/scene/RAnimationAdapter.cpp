/*
 * Drives a bound animation from a clock in seconds. bind makes the instance; update then shows the
 * frame for the current time first and advances the time afterwards, so a time set by setTime is
 * shown before the clock moves on. The frame rate and frame count give the length, against which
 * both update and setTime wrap or clamp the time. Without an instance these two do nothing.
 */
#include "engine/scene/RAnimationAdapter.h"

#include <cmath>

#include "engine/core/RMathUtil.h"
#include "engine/scene/RSceneNode.h"

namespace RNodeUtil {

namespace {

// One game update: the float of 1/60.
constexpr float kStep = 1.0f / 60.0f;
// Beyond this many lengths a time is brought in by a remainder first, so
// that no time however far out (or infinite, or NaN) wraps for ever.
constexpr float kWrapSteps = 64.0f;

// Subtracts length until time <= length.
float wrapDown(float time, float length)
{
    // Written as a negated comparison so that NaN takes this branch too.
    if (!(time < length * kWrapSteps))
        time = std::isfinite(time) ? RMathUtil::fmodf(time, length) : 0.0f;
    // A time equal to length stays: with length 2, a time of 5 becomes 1 and 4 becomes 2, not 0.
    while (time > length)
        time -= length;
    return time;
}

// Adds length until time >= 0.
float wrapUp(float time, float length)
{
    if (!(time > -length * kWrapSteps))
        time = std::isfinite(time) ? RMathUtil::fmodf(time, length) : 0.0f;
    while (time < 0.0f)
        time += length;
    return time;
}

}

void RAnimationAdapter::bind(const std::u16string& name, const rs_ptr<RAnimaPrototype>& animation,
                             const RSceneNode& scene)
{
    aliasName = name;
    prototype = animation;
    instance = prototype ? prototype->instantiate(scene) : nullptr;
    if (instance)
        instance->setFrame(0);
}

// Needs an instance, which the callers check. 60 frames at 30 per second last 2 seconds; a
// prototype that is gone gives rate 0 and so length 0.
float RAnimationAdapter::duration() const
{
    const float frameRate = instance->getFrameRate();
    return frameRate > 0.0f ? float(instance->frameCount) / frameRate : 0.0f;
}

void RAnimationAdapter::update()
{
    if (!instance)
        return;
    // The counter drops before the weight is taken: with both fade counts at 4, the updates use
    // 0.75, 0.5, 0.25 and 0, and the last one copies the keys.
    if (fadeRemaining > 0)
        --fadeRemaining;
    if (fadeTotal > 0)
        instance->weight = float(fadeRemaining) / float(fadeTotal);
    passedEnd = false;
    instance->setFrame(RAnimaPrototype::Anima::frameAt(instance->getFrameRate() * time));
    time += speed * kStep;
    const float length = duration();
    // Without a length there is nothing to wrap over: the time holds at 0.
    if (length <= 0.0f) {
        atEnd = passedEnd = true;
        time = 0.0f;
        return;
    }
    if (speed < 0.0f) {
        atEnd = time < 0.0f;
        if (time < 0.0f) {
            passedEnd = true;
            if (loop) {
                time = wrapUp(time, length);
                wrapped = true;
            } else {
                time = 0.0f;
                wrapped = false;
            }
        }
    } else {
        // The flags are taken before the time is wrapped, so a loop still reports the end in the
        // update that passes it.
        atEnd = time >= length;
        if (time >= length)
            passedEnd = true;
        if (time > length) {
            if (loop) {
                time = wrapDown(time, length);
                wrapped = true;
            } else {
                time = length;
                wrapped = false;
            }
        }
    }
}

void RAnimationAdapter::setTime(float position)
{
    if (!instance)
        return;
    const float length = duration();
    time = length * position;
    if (length <= 0.0f) {
        time = 0.0f;
        atEnd = true;
        return;
    }
    if (speed < 0.0f) {
        atEnd = time <= 0.0f;
        if (time < 0.0f)
            time = loop ? wrapUp(time, length) : 0.0f;
    } else {
        atEnd = time >= length;
        if (time > length)
            time = loop ? wrapDown(time, length) : length;
    }
}

float RAnimationAdapter::getCurrentFrame() const
{
    if (!instance)
        return 0.0f;
    const float length = duration();
    // At the end of the animation this equals the frame count, one more than the last frame
    // number.
    return length > 0.0f ? time / length * float(instance->frameCount) : 0.0f;
}

float RAnimationAdapter::getFrameCount() const
{
    return instance ? float(instance->frameCount) : -1.0f;
}

}
