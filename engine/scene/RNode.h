#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/RMatrix34.h"
#include "engine/core/RObjectPool.h"
#include "engine/core/RVector3.h"
#include "engine/core/RVector4.h"
#include "engine/core/rs_ptr.h"
#include "engine/scene/RNodeCloneMap.h"
#include "engine/scene/RNodeKind.h"
#include "engine/scene/RRenderObject.h"
#include "engine/scene/RShaderUniformServer.h"

class RWorldNode;

// The views that take part now; a node or layer whose view mask shares no
// bit with it is left out. Screens replace it while they are open.
extern uint32_t g_activeViewMask;

// Every 3D object: a pooled, reference-counted scene-graph node with a local
// transform, a cached world matrix, a box, a blend colour and a render key.
// A parent owns its first child and every child owns its next sibling;
// parent and previous-sibling links hold no reference. Children are listed
// newest first.
class RNode : public RRenderObject, public RShaderUniformServer {
public:
    static constexpr uint32_t kFlagKindSpecific = 0x1;
    static constexpr uint32_t kFlagNoPropagation = 0x2;
    static constexpr uint32_t kFlagDirty = 0x4;
    static constexpr uint32_t kFlagNoScaleInherit = 0x8;
    static constexpr uint32_t kFlagBounds = 0x10;
    static constexpr uint32_t kFlagPickable = 0x20;
    static constexpr uint32_t kFlagBillboardX = 0x100;
    static constexpr uint32_t kFlagBillboardY = 0x200;
    static constexpr uint32_t kFlagBillboardZ = 0x400;
    static constexpr uint32_t kFlagBillboard = kFlagBillboardX | kFlagBillboardY | kFlagBillboardZ;
    static constexpr uint32_t kFlagGroupLocked = 0x800;
    static constexpr uint32_t kFlagCameraAttached = 0x1000;
    static constexpr uint32_t kFlagDepthFromHeight = 0x40000;
    static constexpr int kPassMaskShift = 24;
    static constexpr uint32_t kPassMaskBits = 0x0F000000;
    static constexpr int kDrawModeShift = 29;
    static constexpr uint32_t kDrawModeBits = 0xE0000000;
    static constexpr uint32_t kDefaultFlags = 0x01000004;

    RNode();
    RNode(const RNode& other);
    RNode& operator=(const RNode&) = delete;
    ~RNode() override;

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    // Drawing (the world pass).
    void prepareRender(RCameraNode* camera, const RVector3& cameraPosition, float range, float invRange,
                       int32_t depthMode) override;
    // A new node of the same kind copied from this one, or null for kinds
    // that cannot be copied.
    virtual rs_ptr<RNode> clone() const;

    // Render key and flags.
    virtual void setVisible(bool visible);
    // previousMode 255 when there is none.
    virtual void setBlendMode(int32_t mode, int32_t previousMode);
    virtual void setCullMode(int32_t mode);
    virtual void setRenderingId(int32_t id);
    virtual void setRenderGroup(int32_t group);
    virtual void setRenderPriority(int32_t priority);
    virtual void setRenderOrder(int32_t order);
    virtual void setDrawMode(int32_t mode);
    virtual void setPassMask(uint32_t mask);
    virtual void setBlendColorMode(int32_t mode);
    virtual int32_t getBlendColorMode() const;
    virtual void setBlendColor(float r, float g, float b, float a);
    virtual RVector4 getBlendColor() const;
    // Three rows of four floats.
    virtual void setUvMatrix(const float* rows);
    virtual void setUvRect(float uMin, float vMin, float uMax, float vMax);
    virtual void lockRenderGroup(bool locked);

    // The segment from .. to against the box of a pickable node; t gets the
    // hit parameter.
    virtual bool rayHit(float& t, const RVector3& from, const RVector3& to);
    // Scene nodes fill the map of their node table; false when there is none.
    virtual bool makeCloneMap(RNodeCloneMap& map) const;
    virtual void applyCloneMap(const RNodeCloneMap& map, RNode& copy) const;

    // Per-frame walks.
    virtual void updateAnimation();
    virtual void updateGeometry(float time);
    virtual void collectVisible(RWorldNode& world);
    // Recomputes the world matrix from the parent's; the camera (may be
    // null) places billboards and camera-attached nodes.
    virtual void updateTransform(bool withBounds, RCameraNode* camera);
    virtual void computeBounds();

    virtual int32_t getVertexCount() const;
    virtual int32_t getPolygonCount() const;
    virtual int32_t getMeshCount() const;

    // Tree. addChild takes a reference and refuses the node itself and its
    // ancestors; removeChild drops it, which may destroy the child.
    void addChild(RNode* child);
    void removeChild(RNode* child);
    void removeAllChildren();
    void setParent(RNode* parent);
    void detachFromParent();
    // True when this node is node's parent, grand-parent and so on.
    bool isAncestorOf(const RNode* node) const;
    RNode* getParent() const { return m_parent; }
    RNode* getFirstChild() const { return m_firstChild.get(); }
    RNode* getNextSibling() const { return m_nextSibling.get(); }
    RNode* getPrevSibling() const { return m_prevSibling; }
    uint16_t getChildCount() const { return m_childCount; }
    RNodeKind getNodeKind() const { return nodeKind; }

    // Transform setters mark the node dirty only on a change.
    void setPosition(const RVector3& value);
    void setRotation(const RVector3& value);
    void setScale(const RVector3& value);
    void setPositionXYZ(float x, float y, float z);
    void setRotationXYZ(float x, float y, float z);
    void setUniformScale(float value);
    // True when this node or an ancestor has the dirty flag.
    bool isTransformDirty() const;
    const RMatrix34& getWorldMatrix();
    const RMatrix34& getWorldMatrixWithoutBounds();
    RVector3 getWorldPosition();

    // The copy carries no other reference than the returned one; null when
    // a node of the subtree's top cannot be copied or a scene gives no map.
    rs_ptr<RNode> cloneTree(RNodeCloneMap* map) const;

    // The node, then its children in list order; children with the
    // no-propagation flag are skipped with their subtrees except by the
    // render-group setters.
    void setVisibleRecursive(bool visible);
    void setBlendModeRecursive(int32_t mode, int32_t previousMode);
    void setRenderingIdRecursive(int32_t id);
    void setRenderGroupRecursive(int32_t group);
    void setRenderPriorityRecursive(int32_t priority);
    void setRenderOrderRecursive(int32_t order);
    void setDrawModeRecursive(int32_t mode);
    void setBlendColorModeRecursive(int32_t mode);
    void setBlendColorRecursive(float r, float g, float b, float a);
    void lockRenderGroupRecursive(bool locked);

    // Pre-order over the node and every descendant not behind the
    // no-propagation flag; the result of the last call.
    using Visitor = int32_t (*)(RNode* node, void* user);
    int32_t forEachNode(Visitor visitor, void* user);
    // The node and its subtree when it is in the active views.
    void updateAnimationRecursive();
    void updateGeometryRecursive(float time);

    // True for null, or when the node and every ancestor share a view bit
    // with g_activeViewMask.
    static bool isVisibleInActiveLayers(const RNode* node);

    uint32_t flags = kDefaultFlags;
    uint8_t blendMode = 0;
    uint32_t viewMask = 1;
    RVector3 position;
    RVector3 offsetPosition;
    RVector3 rotation;
    RVector3 scale{1.0f, 1.0f, 1.0f};
    RVector3 pivot;
    RVector3 preRotation;
    RMatrix34 worldMatrix;
    RVector3 boundsMin{1e37f, 1e37f, 1e37f};
    RVector3 boundsMax{-1e37f, -1e37f, -1e37f};
    RVector4 blendColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t blendColorMode = 0;

protected:
    RNodeKind nodeKind = RNodeKind::kNull;

private:
    // Unlinks every child, each held until its links are cleared.
    void unlinkAllChildren();
    // Tells the world at the root, when there is one, that its list is stale.
    void markTreeChanged();
    // rotationOf(rotation), turned first by preRotation when that is set.
    const RMatrix34& localRotation();

    // The last localRotation and the angles, bit for bit, it was made from:
    // the sines are taken again only after a turn.
    RMatrix34 m_localRotation;
    RVector3 m_localRotationOf;
    RVector3 m_localPreRotationOf;
    bool m_localRotationMade = false;
    uint16_t m_childCount = 0;
    RNode* m_parent = nullptr;
    RNode* m_prevSibling = nullptr;
    rs_ptr<RNode> m_nextSibling;
    rs_ptr<RNode> m_firstChild;
};
