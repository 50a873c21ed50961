#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/RObject.h"
#include "engine/core/RObjectPool.h"
#include "engine/core/RWeakPtr.h"
#include "engine/core/rs_ptr.h"

struct LColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// The base of every 2D layout element a screen puts on a 2D screen. It keeps
// the logical state screens set and hands each change to its kind through a
// hook; the kind applies it to the render objects it owns. Every live layer
// stands in one global list in creation order. Main thread.
class LLayer : public RObject {
public:
    // The value of a link, head or tail that marks the end of the list.
    static LLayer* endMarker() { return reinterpret_cast<LLayer*>(uintptr_t{1}); }

    LLayer(uint16_t viewId, int32_t priority);
    ~LLayer() override;
    LLayer(const LLayer&) = delete;
    LLayer& operator=(const LLayer&) = delete;

    static LLayer* head() { return reinterpret_cast<LLayer*>(s_head); }
    static LLayer* tail() { return reinterpret_cast<LLayer*>(s_tail); }
    static int32_t count() { return s_count; }
    LLayer* next() const { return m_next; }
    LLayer* previous() const { return m_previous; }

    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return m_visible; }
    virtual void setPosition(float x, float y, float z);
    virtual void setPosition(float x, float y);
    virtual void setPositionZ(float z);
    virtual bool reservedQuery() const { return false; }
    virtual void update() {}
    virtual void drawStep(float /*frameTime*/) {}
    virtual void attachToView(uint16_t /*viewId*/) {}
    virtual void onVisibleChanged(bool /*visible*/) {}
    virtual void onRenderingIdChanged(int32_t /*id*/) {}
    virtual void onRenderGroupChanged(int32_t /*group*/) {}
    virtual void onPriorityChanged(int32_t /*priority*/) {}
    virtual void onSubOrderChanged(int32_t /*subOrder*/) {}
    virtual void onPositionChanged(float /*x*/, float /*y*/, float /*z*/) {}
    virtual void onOffsetChanged(float /*x*/, float /*y*/, float /*z*/) {}
    virtual void onScaleChanged(float /*sx*/, float /*sy*/) {}
    virtual void onRotationChanged(float /*r*/) {}
    virtual void onColorChanged(float /*r*/, float /*g*/, float /*b*/, float /*a*/) {}
    virtual void onSubColorChanged(float /*r*/, float /*g*/, float /*b*/, float /*a*/) {}
    virtual void onFlagsChanged(uint32_t /*flags*/) {}
    virtual void reapplyPosition() { onPositionChanged(m_x, m_y, m_z); }
    virtual void reapplyRotation() { onRotationChanged(m_rotation); }
    virtual void reapplyScale() { onScaleChanged(m_scaleX, m_scaleY); }
    virtual void onPointerEnter(float /*x*/, float /*y*/) {}
    virtual void onPointerLeave(float /*x*/, float /*y*/) {}
    virtual bool onPointerMove(bool /*inside*/, float /*x*/, float /*y*/) { return false; }
    virtual bool onPointerDown(bool /*inside*/, float /*x*/, float /*y*/, uint32_t /*buttons*/) { return false; }
    virtual bool onPointerUp(bool /*inside*/, float /*x*/, float /*y*/, uint32_t /*buttons*/) { return false; }
    virtual bool onPointerWheel(bool /*inside*/, float /*x*/, float /*y*/, float /*delta*/) { return false; }

    void setScale(float sx, float sy);
    void setRotation(float r);
    void setOffset(float x, float y, float z);
    void setPriority(int32_t p);
    void setRenderingId(int32_t id);
    void setRenderGroup(int32_t g);
    void setFlags(uint32_t bits);
    void setColor(const LColor& rgba) { setColorRGBA(rgba.r, rgba.g, rgba.b, rgba.a); }
    void setColorRGBA(float r, float g, float b, float a);
    void setSubColor(const LColor& rgba) { setSubColorRGBA(rgba.r, rgba.g, rgba.b, rgba.a); }
    void setSubColorRGBA(float r, float g, float b, float a);

    float getWorldX() const;
    float getWorldY() const;
    float getWorldZ() const;
    float getWorldScaleX() const;
    float getWorldScaleY() const;
    float getWorldRotation() const;
    bool isVisibleInHierarchy() const;

    // Offers this step's pointer events to the layers (see LLayerPointer.cpp).
    static void dispatchPointer();

    uint16_t viewId() const { return m_viewId; }
    int32_t renderingId() const { return m_renderingId; }
    int32_t renderGroup() const { return m_renderGroup; }
    int32_t priority() const { return m_priority; }
    float x() const { return m_x; }
    float y() const { return m_y; }
    float z() const { return m_z; }
    float offsetX() const { return m_offsetX; }
    float offsetY() const { return m_offsetY; }
    float offsetZ() const { return m_offsetZ; }
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    float rotation() const { return m_rotation; }
    const LColor& color() const { return m_color; }
    const LColor& subColor() const { return m_subColor; }
    uint32_t flags() const { return m_flags; }
    const RWeakPtr<LLayer>& parent() const { return m_parent; }

    bool depthSorting = false;
    float sortDepth = 0.0f;
    uint32_t viewMask = 1;
    bool pointerEnabled = false;
    float hitOffsetX = 0.0f;
    float hitOffsetY = 0.0f;
    float hitWidth = 0.0f;
    float hitHeight = 0.0f;
    bool hitCentred = false;
    bool pointerCapture = false;
    bool pointerInside = false;
    bool pointerWasInside = false;
    float hitLeft = 0.0f;
    float hitTop = 0.0f;
    float hitRight = 0.0f;
    float hitBottom = 0.0f;

protected:
    // Strong references to the children of a composite kind; empty in every
    // other kind. The destructor takes a layer out of its parent's list.
    std::vector<rs_ptr<LLayer>> m_children;
    uint16_t m_viewId;

private:
    void unlinkFromParent();

    // Addresses, so that the end marker 1 is set before any constructor runs.
    static constinit uintptr_t s_head;
    static constinit uintptr_t s_tail;
    static constinit int32_t s_count;
    // Changes whenever a layer joins or leaves the list.
    static constinit uint64_t s_listVersion;

    LLayer* m_next;
    LLayer* m_previous;
    RWeakPtr<LLayer> m_parent;
    bool m_visible = true;
    int32_t m_renderingId = 1;
    int32_t m_renderGroup = 7;
    int32_t m_priority;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    float m_offsetZ = 0.0f;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    LColor m_color;
    LColor m_subColor;
    uint32_t m_flags = 1;
};

// The process-wide view mask selects the layers the application steps and
// draws; screens push a mask when they open and pop it when they close.
void pushViewMask(uint32_t mask);
// Nothing on an empty stack.
void popViewMask();
bool isViewSelected(uint32_t viewMask);
