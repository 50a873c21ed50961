/*
 * Keeps the state shared by all layers, the global list they stand in and the stack of view masks.
 * A setter stores its value and calls the matching hook only on a real change, so hooks may do
 * costly work. World values are not cached: each getter climbs the parent chain when asked. The
 * list and the masks are plain shared state without locks.
 */
#include "layout/LLayer.h"

#include <algorithm>

#include "engine/scene/RNode.h"

namespace {

std::vector<uint32_t>& savedMasks()
{
    static std::vector<uint32_t> masks;
    return masks;
}

// Answers whether the field changed. A NaN never equals itself, so storing one counts as a change
// every time.
template <class T>
bool store(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

// Head and tail both hold the end marker, 1, while the list is empty.
constinit uintptr_t LLayer::s_head = 1;
constinit uintptr_t LLayer::s_tail = 1;
constinit int32_t LLayer::s_count = 0;
constinit uint64_t LLayer::s_listVersion = 0;

// m_previous reads the old tail, so s_tail may move to this layer only after the links are set.
LLayer::LLayer(uint16_t viewId, int32_t priority) : m_viewId(viewId), m_next(endMarker()), m_previous(tail()),
    m_priority(priority)
{
    if (tail() != endMarker())
        tail()->m_next = this;
    else
        s_head = reinterpret_cast<uintptr_t>(this);
    s_tail = reinterpret_cast<uintptr_t>(this);
    ++s_count;
    ++s_listVersion;
}

LLayer::~LLayer()
{
    // Leaves the parent first, while this layer's members are still intact.
    unlinkFromParent();
    --s_count;
    ++s_listVersion;
    if (m_previous != endMarker() && m_previous != nullptr)
        m_previous->m_next = m_next;
    if (m_next != endMarker() && m_next != nullptr)
        m_next->m_previous = m_previous;
    // Head and tail move to the neighbours. For the only layer both neighbours are the end marker,
    // so both return to 1 and the list is empty again.
    if (head() == this)
        s_head = reinterpret_cast<uintptr_t>(m_next);
    if (tail() == this)
        s_tail = reinterpret_cast<uintptr_t>(m_previous);
    m_next = nullptr;
    m_previous = nullptr;
}

void LLayer::unlinkFromParent()
{
    // The strong reference keeps the parent, and with it the list being edited, alive until the
    // end of this function.
    const rs_ptr<LLayer> parent = m_parent.lock();
    if (!parent)
        return;
    auto& children = parent->m_children;
    const auto found = std::find_if(children.begin(), children.end(),
                                    [this](const rs_ptr<LLayer>& child) { return child.get() == this; });
    if (found != children.end()) {
        // The child's reference is the one being dropped: take it out without releasing.
        found->detach();
        children.erase(found);
    }
    m_parent = RWeakPtr<LLayer>();
}

void LLayer::setVisible(bool visible)
{
    if (store(m_visible, visible))
        onVisibleChanged(visible);
}

void LLayer::setPosition(float x, float y, float z)
{
    bool changed = store(m_x, x);
    // |= always evaluates its right side. A short-circuiting || would skip storing y and z once x
    // had changed.
    changed |= store(m_y, y);
    changed |= store(m_z, z);
    if (changed)
        onPositionChanged(m_x, m_y, m_z);
}

void LLayer::setPosition(float x, float y)
{
    bool changed = store(m_x, x);
    changed |= store(m_y, y);
    // z is left alone, but the hook still receives the full position.
    if (changed)
        onPositionChanged(m_x, m_y, m_z);
}

void LLayer::setPositionZ(float z)
{
    if (store(m_z, z))
        onPositionChanged(m_x, m_y, m_z);
}

void LLayer::setScale(float sx, float sy)
{
    bool changed = store(m_scaleX, sx);
    changed |= store(m_scaleY, sy);
    if (changed)
        onScaleChanged(sx, sy);
}

void LLayer::setRotation(float r)
{
    if (store(m_rotation, r))
        onRotationChanged(r);
}

void LLayer::setOffset(float x, float y, float z)
{
    bool changed = store(m_offsetX, x);
    changed |= store(m_offsetY, y);
    changed |= store(m_offsetZ, z);
    if (changed)
        onOffsetChanged(x, y, z);
}

void LLayer::setPriority(int32_t p)
{
    if (store(m_priority, p))
        onPriorityChanged(p);
}

void LLayer::setRenderingId(int32_t id)
{
    if (store(m_renderingId, id))
        onRenderingIdChanged(id);
}

void LLayer::setRenderGroup(int32_t g)
{
    if (store(m_renderGroup, g))
        onRenderGroupChanged(g);
}

void LLayer::setFlags(uint32_t bits)
{
    if (store(m_flags, bits))
        onFlagsChanged(bits);
}

void LLayer::setColorRGBA(float r, float g, float b, float a)
{
    if (m_color.r == r && m_color.g == g && m_color.b == b && m_color.a == a)
        return;
    // The new colour is stored before the hook runs, so color() already answers it there.
    m_color = {r, g, b, a};
    onColorChanged(r, g, b, a);
}

void LLayer::setSubColorRGBA(float r, float g, float b, float a)
{
    if (m_subColor.r == r && m_subColor.g == g && m_subColor.b == b && m_subColor.a == a)
        return;
    m_subColor = {r, g, b, a};
    onSubColorChanged(r, g, b, a);
}

float LLayer::getWorldX() const
{
    const rs_ptr<LLayer> parent = m_parent.lock();
    // The offset is multiplied by this layer's own scale, the position is not, and a parent adds
    // only its world position. With a parent at 10, x = 100, an offset of 5 and a scale of 2, the
    // result is 10 + (2 * 5 + 100) = 120.
    return (parent ? parent->getWorldX() : 0.0f) + (m_scaleX * m_offsetX + m_x);
}

float LLayer::getWorldY() const
{
    const rs_ptr<LLayer> parent = m_parent.lock();
    return (parent ? parent->getWorldY() : 0.0f) + (m_scaleY * m_offsetY + m_y);
}

float LLayer::getWorldZ() const
{
    const rs_ptr<LLayer> parent = m_parent.lock();
    // Depth has no scale, so offset and position simply add up.
    return (parent ? parent->getWorldZ() : 0.0f) + (m_offsetZ + m_z);
}

float LLayer::getWorldScaleX() const
{
    const rs_ptr<LLayer> parent = m_parent.lock();
    // Scales multiply down the chain, starting from 1: a parent of 2 and a child of 0.5 give 1.
    return (parent ? parent->getWorldScaleX() : 1.0f) * m_scaleX;
}

float LLayer::getWorldScaleY() const
{
    const rs_ptr<LLayer> parent = m_parent.lock();
    return (parent ? parent->getWorldScaleY() : 1.0f) * m_scaleY;
}

float LLayer::getWorldRotation() const
{
    const rs_ptr<LLayer> parent = m_parent.lock();
    return (parent ? parent->getWorldRotation() : 0.0f) + m_rotation;
}

bool LLayer::isVisibleInHierarchy() const
{
    // Tests view masks only, on this layer and each ancestor; m_visible plays no part. One
    // ancestor outside the active mask hides the whole branch.
    if (!isViewSelected(viewMask))
        return false;
    const rs_ptr<LLayer> parent = m_parent.lock();
    return !parent || parent->isVisibleInHierarchy();
}

void pushViewMask(uint32_t mask)
{
    // The old mask is saved before it is replaced, so nested pushes unwind in reverse order. Each
    // push needs one pop.
    savedMasks().push_back(g_activeViewMask);
    g_activeViewMask = mask;
}

void popViewMask()
{
    auto& masks = savedMasks();
    if (masks.empty())
        return;
    g_activeViewMask = masks.back();
    masks.pop_back();
}

bool isViewSelected(uint32_t mask)
{
    // One shared bit is enough: 3 matches an active mask of 2, while 1 does not. A mask of 0 is
    // never selected.
    return (mask & g_activeViewMask) != 0;
}
