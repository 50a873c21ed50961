#pragma once

#include <cstdint>

#include "engine/core/RIntrusiveListNode.h"
#include "engine/core/RWeakPtr.h"
#include "engine/core/rs_ptr.h"
#include "engine/scene/RNode.h"

// The scene-node twin of the layer behaviour, in a list of its own that the
// application steps before the layer list. There is no delay.
class LNodeBehavior : public RIntrusiveListNode<LNodeBehavior, 1> {
public:
    virtual ~LNodeBehavior() = default;

    // 1: finished, the list deletes the behaviour.
    virtual int32_t step(const rs_ptr<RNode>& node) = 0;
    virtual void afterStep(const rs_ptr<RNode>& /*node*/) {}

    // Nodes hidden by the active layers keep their behaviours unstepped.
    static void stepAll();
    static void afterStepAll();

    const RWeakPtr<RNode>& node() const { return m_node; }

protected:
    explicit LNodeBehavior(const rs_ptr<RNode>& node) : m_node(node) {}

private:
    RWeakPtr<RNode> m_node;
};

// Takes the node out of its parent after frames + 1 steps, or when deleted
// before then.
class LNodeBehavior_autoRemoveFromParent : public LNodeBehavior {
public:
    LNodeBehavior_autoRemoveFromParent(const rs_ptr<RNode>& node, int32_t frames)
        : LNodeBehavior(node), m_framesLeft(frames) {}
    ~LNodeBehavior_autoRemoveFromParent() override;
    int32_t step(const rs_ptr<RNode>& node) override;

private:
    int32_t m_framesLeft;
};

// Gives a mesh node the playing movie's frame texture.
class LNodeBehavior_movieTexture : public LNodeBehavior {
public:
    explicit LNodeBehavior_movieTexture(const rs_ptr<RNode>& node) : LNodeBehavior(node) {}
    int32_t step(const rs_ptr<RNode>& node) override;
};
