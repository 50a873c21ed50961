#pragma once

#include "engine/core/RMatrix34.h"
#include "engine/core/RMatrix44.h"
#include "engine/core/RWeakPtr.h"
#include "engine/scene/RNode.h"

// The node a world is seen through: its world position is the eye; it looks
// at a target point, or at a target node whose world position it copies.
// Projection, view and their product are recomputed lazily.
//
// The projection parameters are public. Whoever changes one sets
// kStateDirty in cameraState when the value differs, keeps aspect and
// invAspect with the viewport size and invZoom with zoom.
class RCameraNode : public RNode {
public:
    static constexpr uint16_t kStateModeMask = 0xF;
    static constexpr uint16_t kStateDirty = 0x8000;

    // Projection modes 0 and 2 perspective, 1 orthographic sized at the
    // target, 3 orthographic in viewport units.
    explicit RCameraNode(int32_t projectionMode = 0);
    RCameraNode(const RCameraNode& other);
    ~RCameraNode() override = default;

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    rs_ptr<RNode> clone() const override;
    void updateTransform(bool withBounds, RCameraNode* camera) override;
    // Follows a live target node; the game calls it once per fixed step.
    virtual void updateTargetFromNode();
    // Called once per frame; the matrices need nothing from it.
    virtual void markMatricesDirty(float time);

    void setTargetNode(const rs_ptr<RNode>& node);
    // Ignored while a live target node is set.
    void setTargetPosition(float x, float y, float z);
    // Turns the up vector about z.
    void setRoll(float angle);
    const RVector3& getTargetPoint() const { return m_targetPoint; }
    rs_ptr<RNode> getTargetNode() const { return m_targetNode.lock(); }
    const RVector3& getUpVector() const { return m_upVector; }

    const RMatrix44& getProjectionMatrix();
    const RMatrix34& getViewMatrix();
    const RMatrix44& getViewProjectionMatrix();
    // The matrix that projects points to the screen.
    const RMatrix44& getActiveViewProjectionMatrix();
    void updateMatrices();
    // The view's size at a distance (the target's distance in the
    // orthographic modes); other modes write nothing.
    void getViewSizeAt(float distance, float& width, float& height);

    uint16_t cameraState;
    int32_t viewportWidth = 320;
    int32_t viewportHeight = 240;
    float nearDistance = 1.0f;
    float farDistance = 1000.0f;
    float fieldOfView = 0.5235988f;
    float zoom = 1.0f;
    float invZoom = 1.0f;
    float aspect = 1.3333334f;
    float invAspect = 0.75f;

private:
    int32_t mode() const { return cameraState & kStateModeMask; }
    // fieldOfView * invZoom within 0.0001 .. pi.
    float effectiveFieldOfView() const;
    void refreshWhenDirty();

    RWeakPtr<RNode> m_targetNode;
    RVector3 m_targetPoint;
    RVector3 m_upVector{0.0f, 1.0f, 0.0f};
    RMatrix44 m_projectionMatrix;
    RMatrix34 m_viewMatrix;
    RMatrix44 m_viewProjectionMatrix;
};
