/*
 * Points her arm by choosing a moment of the arm clip, where one full turn of angle spans the time
 * from 0 to 1. updateArm layers that pose over the current body clip and sets armPointed, which
 * draw reads to advance the layered animation instead of the plain one. The angle comes from the
 * gun for character 4, from the reel's progress during a catch, and otherwise from the direction
 * of the line.
 */
#include <algorithm>
#include <cmath>

#include "engine/scene/RNodeUtil.h"
#include "engine/scene/RSceneNode.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

constexpr float kDegrees = 57.29578f;

constexpr const char16_t* kStretchClips[] = {u"play_stretch01", u"play_stretch02_L", u"play_stretch02_R",
                                             u"play_stretch03_L", u"play_stretch03_R"};

// The z angle, in degrees, of the world matrix of the bone's parent; 0 when
// either is missing.
float parentZ(const CTovPlayer& player, const char16_t* name)
{
    const rs_ptr<RNode> bone = player.findBone(name);
    RNode* parent = bone ? bone->getParent() : nullptr;
    return parent ? parent->getWorldMatrix().getEulerAngles().z * kDegrees : 0.0f;
}

// fmod keeps the sign, so negatives need the extra turn: -90 degrees gives -0.25 and then 0.75,
// while 450 gives 0.25.
float wrapTurn(float degrees)
{
    const float t = std::fmod(degrees / 360.0f, 1.0f);
    return t < 0.0f ? t + 1.0f : t;
}

} // namespace

rs_ptr<RNode> CTovPlayer::findBone(const char16_t* name) const
{
    const rs_ptr<RSceneNode> scene = model ? RNodeUtil::asSceneNode(model->scene) : nullptr;
    return scene ? scene->findNode(name) : nullptr;
}

bool CTovPlayer::isStretchClip() const
{
    for (const char16_t* clip : kStretchClips) {
        if (currentClip == clip)
            return true;
    }
    return false;
}

void CTovPlayer::updateArm()
{
    armPointed = 0;
    if (!model || !model->additive)
        return;
    RNodeUtil::RAnimationAdditive& arm = *model->additive;
    const bool lineOut = line.state != CTovLure::kIdle;
    if (character == 4) {
        arm.setAdapter0(model->getCurrentAnimation());
        arm.setAdapter1Time(wrapTurn(gunAngle + parentZ(*this, u"B:arm_L_01")));
        arm.setAdapter1(lineOut ? model->getSecondAnimation() : nullptr);
        armPointed = 1;
        return;
    }
    if (state & kReeling) {
        arm.setAdapter0(model->getCurrentAnimation());
        // The reel swings the arm half a turn, from 0.25 at progress 0 to 0.75 at progress 1.
        arm.setAdapter1Time((captureProgress * 180.0f + 90.0f) / 360.0f);
        armPointed = 1;
        return;
    }
    if (!lineOut)
        return;
    arm.setAdapter0(model->getCurrentAnimation());
    wigglePhase = line.reelDirection != 0 ? uint16_t((wigglePhase + 1) % 8) : 0;
    const float dx = line.x - drawX, dy = line.y - drawY;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float facing = facingLeft() ? -1.0f : 1.0f;
    // The angle is measured from the way she faces, so both sides share one clip. The clamp keeps
    // rounding from handing acos a value outside its range, which would give NaN.
    float angle = length > 0.0f ? std::acos(std::clamp(facing * dx / length, -1.0f, 1.0f)) * kDegrees : 0.0f;
    if (dy < 0.0f)
        angle = 360.0f - angle;
    angle += 90.0f + parentZ(*this, u"B:arm_R_01");
    // While the line is reeled the arm shakes by up to 0.12 radians, about 7 degrees, over eight
    // calls. Phase 0 gives a sine of practically 0, so a resting reel leaves the arm still.
    angle += std::sin((wigglePhase * 45.0f - 180.0f) / kDegrees) * 0.12f * kDegrees;
    arm.setAdapter1Time(wrapTurn(angle));
    armPointed = 1;
    // The line leaves the rod at its tip.
    if (const rs_ptr<RNode> tip = findBone(u"B:arm_R_03")) {
        const RVector3 at = tip->getWorldMatrix().getTranslation();
        line.rope.endX = at.x;
        line.rope.endY = at.y;
        line.rope.endZ = at.z;
    }
}
