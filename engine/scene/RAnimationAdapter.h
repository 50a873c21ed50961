#pragma once

#include <cstdint>
#include <string>

#include "engine/core/RObject.h"
#include "engine/core/RWeakPtr.h"
#include "engine/core/rs_ptr.h"
#include "engine/scene/RAnimaPrototype.h"

class RSceneNode;

namespace RNodeUtil {

// Plays one bound animation on a clock in seconds, with looping, direction,
// end flags and a cross-fade counter; one update per game update.
class RAnimationAdapter : public RObject {
public:
    // The prototype bound to the scene and shown at frame 0; time, speed,
    // flags and fade untouched.
    void bind(const std::u16string& name, const rs_ptr<RAnimaPrototype>& animation, const RSceneNode& scene);
    void update();
    // position 0 is the start, 1 the end; shown by the next update.
    void setTime(float position);
    float getCurrentFrame() const;
    // -1 without a bound animation.
    float getFrameCount() const;

    std::u16string aliasName;
    rs_ptr<RAnimaPrototype> prototype;
    rs_ptr<RAnimaPrototype::Anima> instance;
    float time = 0.0f;
    float speed = 1.0f;
    bool atEnd = false;
    bool wrapped = false;
    bool passedEnd = false;
    bool loop = true;
    int32_t fadeRemaining = 0;
    int32_t fadeTotal = 0;

private:
    float duration() const;
};

}
