/*
 * Plays animation entries on a creature's model and finds named nodes in its scene. playAnimation
 * has two paths: a model with a bone node plays motions by index, and one without it plays clips
 * by name through the current animation adapter. Both answer with the same ended and wrapped bits.
 * The index or name last played is remembered in animIndex or animName, so a call with the same
 * entry carries the animation on instead of switching to it again.
 */
#include "engine/core/RByteReader.h"
#include "engine/scene/RSceneNode.h"
#include "game/enemy/CTovEnemy.h"
#include "game/play/CTovEffectManager.h"
#include "game/play/CTovFieldWorld.h"

namespace {

// Where a Dax motion block keeps its frame range and rate.
constexpr size_t kMotionLastFrameOffset = 2;
constexpr size_t kMotionRateOffset = 11;
constexpr float kGameRate = 60.0f;
// What a bone node without a motion answers.
constexpr int32_t kNoMotionStatus = 10;

// The current motion's rate and length in frames; 60 and 0 without one.
void motionRange(const RBoneMdlNode& node, float& rate, float& length)
{
    // The defaults go in first, so the early returns below leave a usable pair and the caller
    // never divides by a rate of zero.
    rate = kGameRate;
    length = 0.0f;
    const RMemBlock* motion = node.motionBlock();
    if (!motion)
        return;
    RByteReader reader(motion->data(), size_t(motion->size()));
    uint16_t first = 0, last = 0;
    uint8_t framesPerSecond = 0;
    // The two frame numbers fill bytes 0 to 3, so the second skip is 11 - 2 - 2 = 7 bytes to reach
    // the rate at 11. A block that is too short, or a rate of zero, keeps the defaults.
    if (!reader.u16(first) || !reader.skip(kMotionLastFrameOffset - 2) || !reader.u16(last) ||
        !reader.skip(kMotionRateOffset - kMotionLastFrameOffset - 2) || !reader.u8(framesPerSecond) ||
        framesPerSecond == 0)
        return;
    rate = float(framesPerSecond);
    length = float(last) - float(first);
}

} // namespace

int32_t CTovEnemy::playAnimation(const TovAnimEntry& entry)
{
    animLoop = entry.loop;
    if (!model)
        return 0;
    if (RBoneMdlNode* bone = model->boneNode.get()) {
        if (entry.motionIndex != animIndex) {
            animIndex = int16_t(entry.motionIndex);
            bone->setMotion(animIndex, false);
        }
        if (entry.frame >= 0.0f) {
            // Selecting the current motion again does not restart it.
            bone->setMotion(animIndex == 0 ? 1 : 0, false);
            bone->setMotion(animIndex, false);
            float rate, length;
            motionRange(*bone, rate, length);
            // The entry's frame is a share of the motion, turned into ticks of the 60 rate: 0.5 of
            // a 40-frame motion at 30 per second gives 0.5 * 60 / 30 * 40 = 40.
            model->setMotionTime(entry.frame * kGameRate / rate * length);
            bone->speed = 0.0f;
        } else {
            bone->speed = entry.speed;
        }
        if (!bone->motionBlock())
            return kNoMotionStatus;
        // A clamped frame is the end; a wrap counts only when not clamped.
        const uint8_t status = bone->animeState.flags;
        if (status & RBoneMdlNode::kStatusClamped)
            return kAnimEnded;
        return status & RBoneMdlNode::kStatusWrapped ? kAnimWrapped : 0;
    }
    // Kept in a variable because animName is overwritten at once, while the start time further
    // down still depends on whether the clip is new.
    const bool changed = entry.clipName != animName;
    if (changed) {
        animName = entry.clipName;
        model->playAnimationByName(entry.clipName);
        if (const rs_ptr<RNodeUtil::RAnimationAdapter> adapter = model->getCurrentAnimation())
            adapter->fadeRemaining = adapter->fadeTotal = animNoBlend ? 0 : entry.blend;
    }
    // Suppressing the blend lasts for one call on this path and is used up even when the clip did
    // not change.
    animNoBlend = 0;
    const rs_ptr<RNodeUtil::RAnimationAdapter> adapter = model->getCurrentAnimation();
    if (!adapter)
        return 0;
    adapter->loop = entry.loop;
    // A frame of zero or more freezes the clip at that time; a negative one lets it run at the
    // entry's speed.
    if (entry.frame >= 0.0f) {
        adapter->setTime(entry.frame);
        adapter->speed = 0.0f;
        animSpeed = 0.0f;
    } else {
        adapter->speed = entry.speed;
        animSpeed = entry.speed;
        // Backwards play starts from the clip's end.
        if (changed)
            adapter->setTime(entry.speed >= 0.0f ? 0.0f : 1.0f);
    }
    return (adapter->atEnd ? kAnimEnded : 0) | (adapter->wrapped ? kAnimWrapped : 0);
}

rs_ptr<RNode> CTovEnemy::getBoneNode(std::u16string_view name) const
{
    const RSceneNode* scene = model ? dynamic_cast<const RSceneNode*>(model->scene.get()) : nullptr;
    return scene ? scene->findNode(name) : nullptr;
}

void CTovEnemy::setModelBone(std::u16string_view name)
{
    // A name that is not found empties snapNode instead of keeping the earlier bone.
    if (model)
        model->snapNode = RWeakPtr<RNode>(getBoneNode(name));
}

CTovEffect* CTovEnemy::spawnEffectAtBone(int32_t kind, std::u16string_view bone, bool facing, float effectScale)
{
    CTovFieldWorld* world = getFieldWorld();
    const rs_ptr<RNode> node = world && !bone.empty() ? getBoneNode(bone) : nullptr;
    if (!node)
        return nullptr;
    // Only x and y follow the bone; the effect is put at depth 0.
    const RVector3 at = node->getWorldMatrix().getTranslation();
    return world->effects().spawn(kind, {at.x, at.y, 0.0f}, facing, effectScale);
}
