#pragma once

#include <cstdint>
#include <string>

#include "engine/core/RVector3.h"
#include "engine/core/RWeakPtr.h"
#include "engine/core/rs_ptr.h"
#include "engine/scene/RNode.h"

class CTovPlayer;
class EffectLoader;

// What an effect does to the heroine it touches, as its spawner asks.
struct TovEffectHit {
    int32_t enabled = 0;
    // Added to the heroine's half width and half height.
    float width = 0.0f;
    float height = 0.0f;
    // Steps before the test starts, then steps it runs for.
    int32_t delay = 0;
    int32_t steps = 0;
    int32_t damage = 0;
    // The heroine it hurts; without one nothing is tested.
    CTovPlayer* heroine = nullptr;
    // Set by the effect's user after the spawn: the scene node whose
    // particles hit (empty: the effect's own node), the damage type, and
    // whether a hit also ends her item buff.
    std::u16string nodeName;
    int32_t damageType = 0;
    int32_t stealsBuff = 0;
};

// One short visual effect of play: a copy of its kind's scene under the
// world's 3-D root, with a behaviour by kind run once per step. Effects are
// pooled by kind; the manager links them into its lists.
class CTovEffect {
public:
    using Behaviour = int32_t (CTovEffect::*)();
    using Release = int32_t (CTovEffect::*)(int32_t how);

    // Starts the effect at position. The following kinds (4, 10, 20, 29, 31,
    // 50) keep a pointer to it, so their spawner keeps the record alive while
    // the effect plays; the others read it only here, so a temporary serves.
    // 0 only when kind 31 gets no node.
    int32_t play(RNode* root, EffectLoader* loader, const RVector3& position, bool facingLeft, int32_t kind,
                 float scale, const TovEffectHit& hit);
    // Takes the node out of the root, drops it and every callback; the next
    // step returns the effect to its pool.
    void stop();
    // 0 without a node.
    int32_t setPosition(float x, float y, float z);
    // The release callback with how, or 0 when the kind has none.
    int32_t release(int32_t how);
    // The behaviour's step; 0 when finished or without a behaviour.
    int32_t step();
    // Whether a live particle of the named node of its scene, or of any of
    // that node's descendants, lies within (reachX, reachY) of (x, y).
    bool hitParticles(const std::u16string& name, float x, float y, float reachX, float reachY) const;

    int32_t kind() const { return m_kind; }
    int16_t counter() const { return m_counter; }
    bool facingLeft() const { return m_facingLeft; }
    float fade() const { return m_fade; }
    float spin() const { return m_spin; }
    const rs_ptr<RNode>& node() const { return m_node; }
    const float* localTransform() const { return m_local; }
    TovEffectHit& hit() { return m_hit; }
    // The serial of the current play, so that a holder can tell a reuse of
    // the pooled effect from its own play.
    uint32_t playSerial() const { return m_playSerial; }

    CTovEffect* next = nullptr;

private:
    void setupFacing(const RVector3& position, bool facingLeft);
    void setupTimed(const RVector3& position);
    void setLocalPosition(const RVector3& position);
    void placeNode(const RVector3& position);
    // False, dropping the node, once it left the root.
    bool isAlive();
    // The dust and loop counter rule: false when the effect ends.
    bool stepCounter();
    void followTarget();

    int32_t behaveOneShot();
    int32_t behaveGround();
    int32_t behaveFollow();
    int32_t behaveTrack();
    int32_t behaveTimedDust();
    int32_t behaveFollowTimed();
    int32_t behaveTimed();
    int32_t behavePiyo();
    int32_t spinPiyo();
    int32_t releasePiyo(int32_t how);
    int32_t releaseLoop(int32_t how);
    int32_t releaseTimed(int32_t how);

    int32_t m_kind = 0;
    int16_t m_counter = 0;
    float m_scale = 1.0f;
    bool m_facingLeft = false;
    rs_ptr<RNode> m_node;
    RNode* m_root = nullptr;
    const RVector3* m_follow = nullptr;
    RVector3 m_offset;
    float m_local[16] = {};
    float m_fade = 0.0f;
    float m_spin = 0.0f;
    RWeakPtr<RNode> m_emitter;
    TovEffectHit m_hit;
    int32_t m_life = 0;
    Behaviour m_behaviour = nullptr;
    Behaviour m_second = nullptr;
    Release m_release = nullptr;
    uint32_t m_playSerial = 0;
};
