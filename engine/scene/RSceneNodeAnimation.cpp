/*
 * Runs the scene's clock and everything that starts, stops or ends with it. playClock sets time
 * and speed, each updateAnimation adds the speed to the time, and setClockTime turns the result
 * into a frame of the animation instance. Bone models and emitters run on their own; the start,
 * stop and finished methods reach them through the node table. attachAnimation and attachBone bind
 * to the scene's nodes, so the table has to be filled first.
 */
#include <algorithm>

#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RTexture.h"
#include "engine/render/RVertexBuffer.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RBone.h"
#include "engine/scene/RBoneMdlNode.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RNodeUtil.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "engine/scene/RSceneNode.h"

namespace {

float clampToClock(float t)
{
    // NaN, which no comparison passes, counts as the start.
    return t > 0.0f ? std::min(t, RSceneNode::kClockEnd) : 0.0f;
}

// Sets the bone model's motion to a frame and has its pose follow, which a
// paused model would otherwise never recompute.
void showMotionFrame(RBoneMdlNode& model, uint16_t frame)
{
    model.animeState.setFrame(float(frame));
    model.control |= RBoneMdlNode::kPoseDirty;
}

bool isSkinned(const RMeshNode& mesh)
{
    const rs_ptr<RMesh> m = mesh.getMesh();
    // A mesh counts as skinned when its vertices carry blend weights; one without a mesh or vertex
    // buffer does not.
    return m && m->vertexBuffer && m->vertexBuffer->array().has(RVertexFormat::kSemanticBlendWeight);
}

// Skins the skinned meshes of a tree with the bone (user data); a model's
// own tree hangs below it behind the no-propagation flag.
int32_t skinWithBone(RNode* node, void* user)
{
    const rs_ptr<RBone>& bone = *static_cast<const rs_ptr<RBone>*>(user);
    if (node->getNodeKind() == RNodeKind::kMesh) {
        RMeshNode& mesh = static_cast<RMeshNode&>(*node);
        if (isSkinned(mesh))
            mesh.setBone(bone);
    } else if (node->getNodeKind() == RNodeKind::kModel) {
        for (RNode* child = node->getFirstChild(); child; child = child->getNextSibling()) {
            if (child->flags & RNode::kFlagNoPropagation)
                child->forEachNode(skinWithBone, user);
        }
    }
    return 0;
}

}

void RSceneNode::playClock(float time, float speed)
{
    // Playing always loops. Without an animation the clock stands at 0 and reports its end at
    // once, so nobody waits for it.
    if (animaInstance) {
        clockSpeed = speed;
        clockTime = clampToClock(time);
        clockLoop = true;
        reachedEnd = clockEnded = false;
    } else {
        clockSpeed = 0.0f;
        clockTime = 0.0f;
        reachedEnd = clockEnded = true;
    }
}

float RSceneNode::setClockTime(float t)
{
    if (!animaInstance)
        return t;
    t = clampToClock(t);
    // Ticks are sixtieths of a second: at 30 frames per second, t = 90 gives 30 * 90 / 60 = 45,
    // which frameAt then turns into a frame.
    animaInstance->setFrame(RNodeUtil::RAnimaPrototype::Anima::frameAt(animaInstance->getFrameRate() * t / 60.0f));
    return t;
}

void RSceneNode::updateAnimation()
{
    // reachedEnd holds for a single update, while clockEnded stays set until the clock is played
    // again.
    reachedEnd = false;
    if (animaInstance && clockSpeed != 0.0f) {
        const float frameRate = animaInstance->getFrameRate();
        // The length in ticks: 60 frames at 30 per second last 60 * 60 / 30 = 120. A frame rate of
        // 0 gives length 0 instead of a division by zero.
        const float duration = frameRate > 0.0f ? float(animaInstance->frameCount) * 60.0f / frameRate : 0.0f;
        const float end = std::min(kClockEnd, duration);
        clockTime += clockSpeed;
        if (clockLoop) {
            if (clockTime > end) {
                // Keeps the overshoot so the loop runs evenly: with end 120 and speed 1, a time of
                // 119.5 becomes 120.5 and wraps to 0.5. This comes before setClockTime, whose
                // clamp would cut the overshoot off at the clock's limit.
                clockTime -= end;
                reachedEnd = clockEnded = true;
            }
            clockTime = setClockTime(clockTime);
        } else {
            clockTime = setClockTime(clockTime);
            if (clockTime >= end) {
                reachedEnd = clockEnded = true;
                clockTime = end;
            }
        }
    }
    // Runs after the animation has set its frame, so the skeleton follows this update's nodes, and
    // it runs even while the clock stands still.
    if (bone)
        bone->update();
}

bool RSceneNode::isClockFinished() const
{
    // A looping clock counts as finished only at speed 0 or without an animation, however often it
    // has wrapped.
    return !animaInstance || clockSpeed == 0.0f || (!clockLoop && clockEnded);
}

void RSceneNode::startAnimation()
{
    playClock(0.0f, 1.0f);
    for (const RWeakPtr<RNode>& entry : nodeTable) {
        const rs_ptr<RNode> node = entry.lock();
        if (const rs_ptr<RBoneMdlNode> model = RNodeUtil::asBoneModelNode(node)) {
            model->control &= static_cast<uint8_t>(~RBoneMdlNode::kPaused);
            // Keeps the motion the model already has when its source has animation data, and
            // otherwise takes motion 0. The first frame is read afterwards because it belongs to
            // the motion chosen here.
            model->setMotion(model->source().anime ? model->motionIndex() : 0, true);
            if (model->animeState.motion.isValid())
                showMotionFrame(*model, model->animeState.motion.firstFrame());
        } else if (const rs_ptr<RParticleEmitterNode> emitter = RNodeUtil::asParticleEmitterNode(node)) {
            emitter->restart();
        }
    }
}

void RSceneNode::stopAnimation()
{
    clockSpeed = 0.0f;
    for (const RWeakPtr<RNode>& entry : nodeTable) {
        const rs_ptr<RNode> node = entry.lock();
        if (const rs_ptr<RBoneMdlNode> model = RNodeUtil::asBoneModelNode(node)) {
            if (model->animeState.motion.isValid())
                showMotionFrame(*model, model->animeState.motion.lastFrame());
            // Pausing holds the model on the last frame just shown; startAnimation clears the bit
            // again.
            model->control |= RBoneMdlNode::kPaused;
        } else if (const rs_ptr<RParticleEmitterNode> emitter = RNodeUtil::asParticleEmitterNode(node)) {
            emitter->stopEmission();
        }
    }
}

bool RSceneNode::isAnimationFinished() const
{
    for (const RWeakPtr<RNode>& entry : nodeTable) {
        const rs_ptr<RNode> node = entry.lock();
        if (!node)
            continue;
        // Tested inside the loop, after the check for a live node, so a scene whose nodes are all
        // gone is finished whatever its clock does.
        if (!isClockFinished())
            return false;
        if (const rs_ptr<RBoneMdlNode> model = RNodeUtil::asBoneModelNode(node)) {
            if (model->animeState.motion.isValid() && !(model->animeState.flags & RBoneMdlNode::kStatusClamped))
                return false;
        } else if (const rs_ptr<RParticleEmitterNode> emitter = RNodeUtil::asParticleEmitterNode(node)) {
            if (!emitter->isFinished())
                return false;
        }
    }
    return true;
}

void RSceneNode::attachAnimation(const rs_ptr<RNodeUtil::RAnimaPrototype>& prototype)
{
    // The old instance must be detached from the prototype that made it, before both members are
    // replaced.
    if (animaPrototype && animaInstance)
        animaPrototype->detach(*animaInstance);
    animaPrototype = prototype;
    clockTime = 0.0f;
    clockSpeed = 0.0f;
    clockLoop = false;
    animaInstance = prototype ? prototype->instantiate(*this) : nullptr;
    // Shows the frame at time 0, so the nodes take their starting pose although the clock is not
    // running.
    if (animaInstance)
        clockTime = setClockTime(clockTime);
}

void RSceneNode::attachBone(const rs_ptr<RBone>& newBone)
{
    bone = newBone;
    if (!bone)
        return;
    // The bone names are resolved against this scene before any mesh is given the skeleton.
    bone->attachToScene(*this);
    for (const rs_ptr<RNode>& node : getNodes())
        node->forEachNode(skinWithBone, &bone);
}
