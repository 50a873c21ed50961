/*
 * Holds the current camera and the per-screen cameras as shared references, and turns a point into
 * pixels of screen 0. The projection needs a filled screen table, because its last step goes
 * through that screen's logicalMatrix.
 */
#include "engine/render/RGraphicContext.h"

#include "engine/scene/RCameraNode.h"

rs_ptr<RCameraNode> RGraphicContext::getCurrentCamera() const
{
    return m_currentCamera;
}

void RGraphicContext::setCurrentCamera(const rs_ptr<RCameraNode>& camera)
{
    m_currentCamera = camera;
}

rs_ptr<RCameraNode> RGraphicContext::getScreenCamera(int32_t i) const
{
    return i >= 0 && i < kMaxScreens ? m_screenCameras[size_t(i)] : nullptr;
}

void RGraphicContext::setScreenCamera(int32_t i, const rs_ptr<RCameraNode>& camera)
{
    if (i >= 0 && i < kMaxScreens)
        m_screenCameras[size_t(i)] = camera;
}

RVector3 RGraphicContext::projectToScreen(const rs_ptr<RCameraNode>& camera, const RVector3& point) const
{
    if (!camera)
        return {0.0f, 0.0f, -1.0f};
    const RMatrix44& m = camera->getActiveViewProjectionMatrix();
    float clip[4];
    // Row r of the matrix times the column (x, y, z, 1); row 3 yields clip w.
    for (int r = 0; r < 4; ++r)
        clip[r] = m.m[4 * r] * point.x + m.m[4 * r + 1] * point.y + m.m[4 * r + 2] * point.z + m.m[4 * r + 3];
    if (clip[3] == 0.0f)
        return {0.0f, 0.0f, -1.0f};
    // The screen matrix maps x and y; z stays the clip value, not divided.
    const RMatrix44& s = screen(0).logicalMatrix;
    // Only x and y are divided: clip (2, 1, 3, 4) enters the screen matrix as (0.5, 0.25, 3).
    const float x = clip[0] / clip[3];
    const float y = clip[1] / clip[3];
    return {s.m[0] * x + s.m[1] * y + s.m[2] * clip[2] + s.m[3], s.m[4] * x + s.m[5] * y + s.m[6] * clip[2] + s.m[7],
            s.m[8] * x + s.m[9] * y + s.m[10] * clip[2] + s.m[11]};
}
