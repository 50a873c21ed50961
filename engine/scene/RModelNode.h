#pragma once

#include "engine/scene/RNode.h"

class RMaterial;

// One instance of a loaded model in a tree: it owns the model's root node,
// hangs it under itself behind the no-propagation flag, and passes its own
// render settings on to the model's tree, so that callers treat the model
// as one node.
class RModelNode : public RNode {
public:
    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    // "RModelNode", once the game's set-up initialises it.
    static constinit RObjectPool s_pool;

    explicit RModelNode(const rs_ptr<RNode>& modelRoot);
    ~RModelNode() override;

    // Every mesh node of the model draws with this material.
    void setMaterialAll(const rs_ptr<RMaterial>& material);
    // The forEachNode callback behind setUvMatrix: a mesh node takes the
    // three rows given as user data; other nodes are left alone.
    static int32_t applyToChildModel(RNode* node, void* rows);

    // A model node over a copy of the model's tree.
    rs_ptr<RNode> clone() const override;
    void setVisible(bool visible) override;
    void setBlendMode(int32_t mode, int32_t previousMode) override;
    void setRenderingId(int32_t id) override;
    void setRenderGroup(int32_t group) override;
    void setRenderPriority(int32_t priority) override;
    void setRenderOrder(int32_t order) override;
    void setDrawMode(int32_t mode) override;
    void setBlendColorMode(int32_t mode) override;
    void setBlendColor(float r, float g, float b, float a) override;
    void setUvMatrix(const float* rows) override;
    void setUvRect(float uMin, float vMin, float uMax, float vMax) override;
    void lockRenderGroup(bool locked) override;
    // The nearest hit among the model's meshes; t is left alone without one.
    bool rayHit(float& t, const RVector3& from, const RVector3& to) override;

    const rs_ptr<RNode>& getModelRoot() const { return m_modelRoot; }

private:
    RModelNode(const RModelNode& other);
    // Hangs the root under this node behind the no-propagation flag.
    void adoptRoot(const rs_ptr<RNode>& modelRoot);

    rs_ptr<RNode> m_modelRoot;
};
