#include "engine/scene/RWorldNode.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/render/RGraphicContext.h"
#include "engine/scene/RMergeSort.h"

using namespace RRenderKeyLayout;

namespace {

// The first keys of queues 1, 2 and 3.
constexpr RRenderKey kQueue1 = uint64_t(1) << kQueueShift;
constexpr RRenderKey kQueue2 = uint64_t(2) << kQueueShift;
constexpr RRenderKey kQueue3 = uint64_t(3) << kQueueShift;

// A list entry with its key beside it, so that comparisons stay in the
// scratch array instead of reaching into every node.
struct SortEntry {
    RRenderKey key;
    RNode* node;
};

bool sortsBefore(const SortEntry& a, const SortEntry& b)
{
    if (a.key != b.key)
        return a.key < b.key;
    return reinterpret_cast<uintptr_t>(a.node) < reinterpret_cast<uintptr_t>(b.node);
}

// By key, then address.
void sortByKey(RNode** list, uint32_t count)
{
    if (count < 2)
        return;
    const std::unique_ptr<SortEntry[]> scratch(new SortEntry[2 * size_t(count)]);
    for (uint32_t i = 0; i < count; ++i)
        scratch[i] = {list[i]->renderKey, list[i]};
    const SortEntry* sorted = RMergeSort::sort(scratch.get(), count, sortsBefore);
    for (uint32_t i = 0; i < count; ++i)
        list[i] = sorted[i].node;
}

void setDepthTest(RRenderState& state, bool on)
{
    const uint8_t value = on ? 1 : 0;
    if (state.depthTest != value) {
        state.depthTest = value;
        state.dirty |= RRenderState::kDepth;
    }
}

bool isHidden(const RNode* node)
{
    return (node->renderKey & kHidden) != 0;
}

}

uint32_t RWorldNode::currentPassMask()
{
    RGraphicContext* context = RGraphicContext::instance();
    return context ? context->planarShadow().passMask : 0;
}

void RWorldNode::drawVisibleNodes()
{
    m_drawnCount = 0;
    RGraphicContext* context = RGraphicContext::instance();
    const rs_ptr<RCameraNode> camera = m_camera.lock();
    if (!camera || !context)
        return;

    // A hook, a draw or a kind's preparation that changes the tree may
    // destroy a listed node: from then on the list is not touched again.
    RNode** const list = m_nodeList.get();
    const auto listUsable = [this] { return !treeChanged; };

    context->setCurrentProgram(RGraphicContext::kNoProgram);
    const RVector3 eye = camera->getWorldPosition();
    const float range = camera->farDistance - camera->nearDistance;
    const float invRange = 1.0f / range;
    for (uint32_t i = 0; i < m_nodeCount && listUsable(); ++i)
        if (!isHidden(list[i]))
            list[i]->prepareRender(camera.get(), eye, range, invRange, depthMode);
    if (listUsable())
        sortByKey(list, m_nodeCount);

    context->setCurrentCamera(camera);
    context->resetRenderState();
    RRenderState& state = context->renderState();

    const auto draw = [this, &listUsable](RNode& node) {
        if (node.preRenderHook) {
            // A copy, as the hook may drop the node and the hook with it.
            const RRenderObject::Hook hook = node.preRenderHook;
            hook();
            if (!listUsable())
                return;
        }
        const bool drew = node.render();
        if (!listUsable()) {
            // The node drew, even if the rest of the list is gone.
            if (drew)
                ++m_drawnCount;
            return;
        }
        node.rendered = drew;
        if (node.postRenderHook) {
            const RRenderObject::Hook hook = node.postRenderHook;
            hook();
        }
        if (drew)
            ++m_drawnCount;
    };
    // Sorted, each queue's run ends at the first key of the next queue.
    uint32_t cursor = 0;
    const auto drawRun = [&](RRenderKey end, bool skipLateOnly) {
        for (; cursor < m_nodeCount && listUsable() && list[cursor]->renderKey < end; ++cursor)
            if (!skipLateOnly || cullModeOf(list[cursor]->renderKey) != 1)
                draw(*list[cursor]);
    };

    setDepthTest(state, false);
    drawRun(kQueue1, false);
    setDepthTest(state, true);
    drawRun(kQueue2, true);
    setDepthTest(state, false);
    drawRun(kQueue3, true);
    // Cull modes 1 and 2 of queues 0 to 2 again, depth tested.
    setDepthTest(state, true);
    for (uint32_t i = 0; i < cursor && listUsable(); ++i) {
        const uint32_t cull = cullModeOf(list[i]->renderKey);
        if (cull == 1 || cull == 2)
            draw(*list[i]);
    }
    context->resetRenderState();
    setDepthTest(state, true);
    drawRun(kHidden, false);

    state.alphaTest = 0;
    state.blendMode = 0;
    state.depthTest = 1;
    state.depthWriteOff = 1;
    state.dirty = RRenderState::kAll;

    for (uint32_t i = 0; i < m_nodeCount && listUsable(); ++i)
        if (!isHidden(list[i]))
            list[i]->afterRender();

    context->setCurrentCamera(nullptr);
}
