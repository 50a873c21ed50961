/*
 * Runs one visual effect at a time. The play method spawns a node under the root and, by kind,
 * installs member functions: a behaviour that step calls, sometimes a second stage, and sometimes
 * a release routine through which the caller winds the effect down. A result of 0 from step means
 * the effect is over or none is installed. Following effects keep a pointer to the caller's
 * position vector, so that vector must stay alive until the effect is stopped or replaced.
 */
#include "game/play/CTovEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RMatrix34.h"
#include "engine/scene/RNodeUtil.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "engine/scene/RSceneNode.h"
#include "game/app/EffectLoader.h"
#include "game/play/TovMathUtil.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kPi = 3.14159265f;
// Dust sits this far below the position it follows.
constexpr float kDustOffsetY = -0.75f;
// Fills the fade in 15 steps. The value below empties a full fade in 8, and the step after that
// ends the effect.
constexpr float kPiyoFadeIn = 0.0666667f;
constexpr float kPiyoFadeOut = 0.125f;
constexpr float kPiyoSpinDegrees = 10.0f;
// Steps of the timed shots after their release: two a step off the counter.
constexpr int32_t kFireLife = 240;
constexpr int32_t kAnkoLife = 10;
constexpr int16_t kLoopFadeCounter = 60;

RSceneNode* sceneOf(const rs_ptr<RNode>& node)
{
    return node && node->getNodeKind() == RNodeKind::kScene ? static_cast<RSceneNode*>(node.get()) : nullptr;
}

}

int32_t CTovEffect::play(RNode* root, EffectLoader* loader, const RVector3& position, bool facingLeft,
                         int32_t kind, float scale, const TovEffectHit& hit)
{
    // Clears the previous effect's follow pointer and routines, because the cases below set just
    // those their kind needs.
    stop();
    ++m_playSerial;
    m_root = root;
    m_scale = scale;
    m_kind = kind;
    m_hit = hit;
    m_counter = 0;
    m_offset = RVector3();
    m_life = 0;
    TovMathUtil::setIdentity(m_local);

    // The range test guards the table lookup. Without a node play still returns 1, except for kind
    // 31.
    if (loader && root && kind >= 0 && kind < EffectLoader::kSlotCount) {
        RMatrix34 start;
        start.setTranslation(position);
        m_node = loader->spawnEffect(kind, root, EffectLoader::effectTable()[size_t(kind)].life, start);
    }
    if (m_node)
        m_node->setUniformScale(scale);

    switch (kind) {
    case 1:
    case 11:
    case 12:
        m_behaviour = &CTovEffect::behaveGround;
        break;
    case 3:
    case 5:
    case 6:
        m_offset.y = kind == 5 ? 0.0f : kDustOffsetY;
        placeNode(position + m_offset);
        m_behaviour = &CTovEffect::behaveTimedDust;
        setLocalPosition(position);
        break;
    case 4:
        m_follow = &position;
        m_offset.y = kDustOffsetY;
        placeNode(position + m_offset);
        m_behaviour = &CTovEffect::behaveTimedDust;
        m_release = &CTovEffect::releaseLoop;
        break;
    case 10: {
        m_facingLeft = facingLeft;
        const float sign = facingLeft ? 1.0f : -1.0f;
        if (m_node)
            m_node->setRotationXYZ(sign * 16.0f * kDegreesToRadians, 0.0f, sign * 25.0f * kDegreesToRadians);
        placeNode(position);
        m_follow = &position;
        m_fade = 0.0f;
        m_spin = 0.0f;
        // Here the counter is a flag rather than a countdown: negative until released, then 1
        // while fading out.
        m_counter = -1;
        m_behaviour = &CTovEffect::behavePiyo;
        m_second = &CTovEffect::spinPiyo;
        m_release = &CTovEffect::releasePiyo;
        break;
    }
    case 13:
    case 14:
    case 15:
    case 32:
        m_behaviour = &CTovEffect::behaveOneShot;
        break;
    case 20:
        m_follow = &position;
        m_behaviour = &CTovEffect::behaveTrack;
        setLocalPosition(position);
        break;
    case 21:
    case 23:
    case 30:
    case 47:
        setupFacing(position, facingLeft);
        if (facingLeft && m_node)
            m_node->setRotationXYZ(0.0f, 0.0f, kPi);
        break;
    case 24:
    case 25:
        // Takes effect at the release: 240 at 2 a step leaves 120 steps, and the 10 of kind 33
        // leaves 5.
        m_life = kFireLife;
        setupTimed(position);
        break;
    case 29:
    case 50:
        m_follow = &position;
        m_behaviour = &CTovEffect::behaveFollow;
        setLocalPosition(position);
        break;
    case 31:
        if (!m_node)
            return 0;
        m_follow = &position;
        placeNode(position);
        m_behaviour = &CTovEffect::behaveFollowTimed;
        m_release = &CTovEffect::releaseLoop;
        break;
    case 33:
        m_life = kAnkoLife;
        setupTimed(position);
        break;
    case 34:
        placeNode(position + RVector3(0.3f, 1.2f, 0.0f));
        if (RSceneNode* scene = sceneOf(m_node)) {
            const rs_ptr<RNode> emitter = scene->findNode(u"change");
            if (emitter && emitter->getNodeKind() == RNodeKind::kParticleEmitter)
                m_emitter = emitter;
        }
        m_behaviour = &CTovEffect::behaveOneShot;
        break;
    default:
        m_behaviour = &CTovEffect::behaveOneShot;
        setLocalPosition(position);
        break;
    }
    return 1;
}

void CTovEffect::stop()
{
    // The node may already have left the tree under the root, in which case there is nothing to
    // detach here.
    if (m_node && m_root && m_root->isAncestorOf(m_node.get()))
        m_node->detachFromParent();
    m_node = nullptr;
    m_follow = nullptr;
    m_counter = 0;
    m_emitter = RWeakPtr<RNode>();
    m_behaviour = nullptr;
    m_second = nullptr;
    m_release = nullptr;
}

int32_t CTovEffect::setPosition(float x, float y, float z)
{
    if (!m_node)
        return 0;
    m_node->setPositionXYZ(x, y, z);
    return 1;
}

int32_t CTovEffect::release(int32_t how)
{
    return m_release ? (this->*m_release)(how) : 0;
}

int32_t CTovEffect::step()
{
    return m_behaviour ? (this->*m_behaviour)() : 0;
}

// Facing left mirrors the local matrix along x. The node is not touched here; play turns it
// separately.
void CTovEffect::setupFacing(const RVector3& position, bool facingLeft)
{
    m_behaviour = &CTovEffect::behaveOneShot;
    m_facingLeft = facingLeft;
    TovMathUtil::setIdentity(m_local);
    if (facingLeft)
        m_local[0] = -1.0f;
    setLocalPosition(position);
}

void CTovEffect::setupTimed(const RVector3& position)
{
    m_behaviour = &CTovEffect::behaveTimed;
    m_release = &CTovEffect::releaseTimed;
    placeNode(position + m_offset);
    // Zero means no countdown, so the effect runs until releaseTimed sets the counter or the node
    // leaves the root.
    m_counter = 0;
}

void CTovEffect::setLocalPosition(const RVector3& position)
{
    m_local[12] = position.x;
    m_local[13] = position.y;
    m_local[14] = position.z;
}

void CTovEffect::placeNode(const RVector3& position)
{
    if (m_node)
        m_node->setPosition(position);
}

// Drops the reference once the node is no longer under the root. Behaviours that use m_node call
// this first, since followTarget and spinPiyo have no null test for it.
bool CTovEffect::isAlive()
{
    if (m_node && m_root && m_root->isAncestorOf(m_node.get()))
        return true;
    m_node = nullptr;
    return false;
}

// Zero sets no limit, a negative counter gives false at once, and a positive one drops by 2 and
// gives false on reaching 0: 60 does so on the 30th call. A finished countdown then reads as no
// limit, so the caller has to act on the first 0 from step.
bool CTovEffect::stepCounter()
{
    if (m_counter < 0)
        return false;
    if (m_counter > 0) {
        m_counter = int16_t(std::max(0, m_counter - 2));
        if (m_counter == 0)
            return false;
    }
    return true;
}

namespace {

// Searches the node and its descendants depth first and stops at the first particle inside the
// box. The limits are inclusive, z is ignored, and stored particle positions are compared without
// a node transform.
bool particlesWithin(RNode& node, float x, float y, float reachX, float reachY)
{
    if (const rs_ptr<RParticleEmitterNode> emitter = RNodeUtil::asParticleEmitterNode(rs_ptr<RNode>(&node))) {
        for (uint32_t i = 0; i < emitter->liveCount(); ++i) {
            const RVector3& at = emitter->live()[i]->position;
            if (std::fabs(x - at.x) <= reachX && std::fabs(y - at.y) <= reachY)
                return true;
        }
    }
    for (RNode* child = node.getFirstChild(); child; child = child->getNextSibling()) {
        if (particlesWithin(*child, x, y, reachX, reachY))
            return true;
    }
    return false;
}

} // namespace

bool CTovEffect::hitParticles(const std::u16string& name, float x, float y, float reachX, float reachY) const
{
    const rs_ptr<RSceneNode> scene = RNodeUtil::asSceneNode(m_node);
    const rs_ptr<RNode> named = scene ? scene->findNode(name) : nullptr;
    return named && particlesWithin(*named, x, y, reachX, reachY);
}

void CTovEffect::followTarget()
{
    if (m_follow)
        m_node->setPosition(*m_follow + RVector3(0.0f, m_offset.y, 0.0f));
}

int32_t CTovEffect::behaveOneShot()
{
    return isAlive() ? 1 : 0;
}

int32_t CTovEffect::behaveGround()
{
    m_local[13] = 0.0f;
    return isAlive() ? 1 : 0;
}

int32_t CTovEffect::behaveFollow()
{
    if (!isAlive())
        return 0;
    followTarget();
    return 1;
}

// Moves the local matrix, not the node, and does not check whether the node is alive, so it runs
// until stop or the next play.
int32_t CTovEffect::behaveTrack()
{
    TovMathUtil::setIdentity(m_local);
    if (m_follow)
        setLocalPosition(*m_follow);
    return 1;
}

int32_t CTovEffect::behaveTimedDust()
{
    if (!stepCounter() || !isAlive())
        return 0;
    if (m_kind == 4) {
        followTarget();
        m_node->setUniformScale(m_scale);
    }
    return 1;
}

int32_t CTovEffect::behaveFollowTimed()
{
    if (!stepCounter() || !isAlive())
        return 0;
    followTarget();
    return 1;
}

int32_t CTovEffect::behaveTimed()
{
    if (!stepCounter() || !isAlive())
        return 0;
    m_node->setUniformScale(m_scale);
    return 1;
}

int32_t CTovEffect::behavePiyo()
{
    if (!m_follow || !isAlive())
        return 0;
    m_node->setPosition(*m_follow);
    // Before the release the fade climbs to 1 and stays there. Afterwards it falls from its
    // present value, so an early release fades out sooner.
    if (m_counter < 0) {
        m_fade = std::min(1.0f, m_fade + kPiyoFadeIn);
    } else {
        m_fade -= kPiyoFadeOut;
        if (m_fade < 0.0f)
            return 0;
    }
    return m_second ? (this->*m_second)() : 1;
}

int32_t CTovEffect::spinPiyo()
{
    // Ten degrees a step makes a full turn in 36 steps. The size is twice the fade, replacing the
    // scale given to play.
    m_spin += m_facingLeft ? kPiyoSpinDegrees : -kPiyoSpinDegrees;
    m_node->setRotationXYZ(0.0f, m_spin * kDegreesToRadians, 0.0f);
    m_node->setUniformScale(2.0f * m_fade);
    return 1;
}

int32_t CTovEffect::releasePiyo(int32_t)
{
    // A repeated release leaves the counter alone, and the fade out simply goes on.
    if (m_counter < 0)
        m_counter = 1;
    return 1;
}

// A how of 0 makes the next step end the effect, 1 stops the animation and leaves 30 steps before
// the end, and 2 restarts an animation that has finished. Without a node the result is -1.
int32_t CTovEffect::releaseLoop(int32_t how)
{
    if (!m_node)
        return -1;
    RSceneNode* scene = sceneOf(m_node);
    switch (how) {
    case 0:
        m_counter = -1;
        break;
    case 1:
        if (scene)
            scene->stopAnimation();
        m_counter = kLoopFadeCounter;
        break;
    case 2:
        if (scene && scene->isAnimationFinished())
            scene->startAnimation();
        break;
    default:
        break;
    }
    return 1;
}

// A how of 0 stops the animation and starts the countdown, while 1 starts the countdown and lets
// the animation run on. Repeating either sets the full life again.
int32_t CTovEffect::releaseTimed(int32_t how)
{
    if (!m_node)
        return -1;
    if (how == 0) {
        if (RSceneNode* scene = sceneOf(m_node))
            scene->stopAnimation();
        m_counter = int16_t(m_life);
    } else if (how == 1) {
        m_counter = int16_t(m_life);
    }
    return 1;
}
