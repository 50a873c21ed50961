#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/RObjectPool.h"
#include "engine/core/RWeakPtr.h"
#include "engine/core/rs_ptr.h"
#include "engine/scene/RAnimaPrototype.h"
#include "engine/scene/RNode.h"
#include "engine/scene/RNodeNameTable.h"
#include "engine/scene/RXSceneData.h"

class RBone;

// The root of a scene built from an rxscene document: a weak table of the
// nodes built from its descriptions, their names indexed by CRC-16, a clock
// in ticks of 1/60 second that drives one node animation, and an optional
// skeleton bound to the nodes by name. The scene owns its nodes only
// through the tree.
class RSceneNode : public RNode {
public:
    // The clock's range in ticks: two minutes.
    static constexpr float kClockEnd = 7200.0f;

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    // "RSceneNode" once the game's set-up initialises it.
    static constinit RObjectPool s_pool;

    RSceneNode();
    // Only the node part is copied: names, nodes, animation and bone come
    // through cloneTree's map.
    RSceneNode(const RSceneNode& other);
    ~RSceneNode() override;

    rs_ptr<RNode> clone() const override;
    bool makeCloneMap(RNodeCloneMap& map) const override;
    void applyCloneMap(const RNodeCloneMap& map, RNode& copy) const override;
    void updateAnimation() override;

    // The nodes built from the descriptions below root, in pre-order, with
    // their alias names; once, on a new scene.
    void buildNodeTable(const rs_ptr<RXSceneData::NodeDesc>& root);
    // Emitters whose name begins with "-c-" follow their emitter; the
    // others do not. The descriptions are not needed.
    void applyEmitterFollowFlags(const rs_ptr<RXSceneData::NodeDesc>& root);

    // The node of the first entry of that exact name; null when there is
    // none or that entry's node is gone.
    rs_ptr<RNode> findNode(std::u16string_view name) const;
    // One element per entry of that name, null where the node is gone.
    std::vector<rs_ptr<RNode>> findNodes(std::u16string_view name) const;
    // The name of the first entry holding node; empty when none does.
    std::u16string getNodeName(const rs_ptr<RNode>& node) const;
    std::vector<rs_ptr<RNode>> getNodes() const;
    void setRenderGroupAll();
    // Flag 0x80 on the mesh, model and emitter nodes of every tabled subtree.
    void setMeshFlagAll(bool on);

    void playClock(float time, float speed);
    // Clamps t into the clock's range and shows its frame; t unchanged
    // without an animation.
    float setClockTime(float t);
    bool isClockFinished() const;
    // Runs the clock and restarts every bone model at its motion's first
    // frame and every emitter.
    void startAnimation();
    // Stops the clock, holds every bone model at its motion's last frame
    // and stops every emitter's emission.
    void stopAnimation();
    // True once the clock is finished, every emitter is empty and every
    // bone model is held at an end; at once without live nodes.
    bool isAnimationFinished() const;
    // Binds the prototype to this scene's nodes; stops the clock.
    void attachAnimation(const rs_ptr<RNodeUtil::RAnimaPrototype>& prototype);
    // Resolves the bone names and skins every skinned mesh of the scene with it.
    void attachBone(const rs_ptr<RBone>& bone);

    RNodeNameTable nameTable;
    rs_ptr<RMemBlock> nameBlock;
    std::vector<RWeakPtr<RNode>> nodeTable;
    rs_ptr<RNodeUtil::RAnimaPrototype> animaPrototype;
    rs_ptr<RNodeUtil::RAnimaPrototype::Anima> animaInstance;
    float clockTime = 0.0f;
    float clockSpeed = 0.0f;
    bool clockLoop = false;
    bool reachedEnd = false;
    bool clockEnded = false;
    rs_ptr<RBone> bone;

private:
    // The name of entry i of the node table.
    const char16_t* nameAt(uint32_t i) const;
};
