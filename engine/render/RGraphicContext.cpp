/*
 * Holds the set-up of the screens and the cached render state that draws start from. initScreens
 * has to run first: it turns window rectangles into viewports, matrices and a draw order.
 * beginScreen then selects a screen, resets the caches, draws the background, sets the fog and
 * merges in the state for 3D drawing. The cache tracks what GL still has to be told through its
 * dirty bits, so code here that calls GL behind it marks everything dirty.
 */
#include <GL/glew.h>

#include "engine/render/RGraphicContext.h"

#include "engine/core/RSystem.h"
#include "engine/render/RFog.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RTexture.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RBone.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RLightNode.h"
#include "engine/scene/RMeshNode.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

RGraphicContext* g_context = nullptr;

// Clip space to a w x h pixel rectangle at (x, y), y down: clip (-1, 1) is
// the top-left corner, (1, -1) the bottom-right one.
void setPixelMatrix(RMatrix44& m, RPointT<int32_t> size, RPointT<int32_t> offset)
{
    const float hw = static_cast<float>(size.x) * 0.5f;
    const float hh = static_cast<float>(size.y) * 0.5f;
    m.setIdentity();
    // For 800 x 600 at (100, 50) the scales are 400 and -300 and the shifts 500 and 350. Clip x -1
    // to 1 becomes 100 to 900, and clip y 1 to -1 becomes 50 to 650.
    m.m[0] = hw;
    m.m[3] = hw + static_cast<float>(offset.x);
    m.m[5] = -hh;
    m.m[7] = hh + static_cast<float>(offset.y);
}

// Blend row 0 with the depth test on and its function less-equal.
void setOpaqueLessEqual(RRenderState& s, uint8_t alphaTest, uint8_t depthWriteOff)
{
    s.alphaTest = alphaTest;
    s.alphaReference = RRenderState::kAlphaReference;
    s.blendMode = 0;
    s.depthTest = 1;
    s.depthWriteOff = depthWriteOff;
    s.depthFunctionOn = 1;
    s.depthFunction = 5;
}

} // namespace

RGraphicContext::RGraphicContext()
{
    m_renderState.setDefaults();
    m_startTime = RSystem::getMicroseconds();
    g_context = this;
    RAppRenderer::install(this);
}

RGraphicContext::~RGraphicContext()
{
    // Each registration is withdrawn just when it still names this context, as a later one may
    // have taken its place.
    if (RAppRenderer::get() == this)
        RAppRenderer::install(nullptr);
    if (g_context == this)
        g_context = nullptr;
    m_stages.releaseTextures();
    m_shaderDefinitions.release();
}

RGraphicContext* RGraphicContext::instance()
{
    return g_context;
}

void RGraphicContext::initScreens(std::span<const RAppRect> rects)
{
    // Rectangles past kMaxScreens are ignored.
    m_screenCount = static_cast<int32_t>(std::min<size_t>(rects.size(), kMaxScreens));
    m_unionBounds = {};
    for (RGraphicContextScreen& s : m_screens)
        s.disabled = false;
    // Places without a screen hold -1, the same answer drawOrderScreen gives for a position out of
    // range.
    m_drawOrder.fill(-1);
    for (int32_t i = 0; i < m_screenCount; ++i) {
        RGraphicContextScreen& s = screen(i);
        m_drawOrder[static_cast<size_t>(i)] = i;
        s.record = {};
        RAppRect r = rects[static_cast<size_t>(i)];
        // Corners given in reverse are swapped, so width and height cannot be negative: x from
        // 1280 to 0 becomes 0 to 1280.
        if (r.x1 < r.x0)
            std::swap(r.x0, r.x1);
        if (r.y1 < r.y0)
            std::swap(r.y0, r.y1);
        s.rect = r;
        if (!(s.record.flags & 8u)) {
            m_unionBounds.x0 = std::min(m_unionBounds.x0, r.x0);
            m_unionBounds.y0 = std::min(m_unionBounds.y0, r.y0);
            m_unionBounds.x1 = std::max(m_unionBounds.x1, r.x1);
            m_unionBounds.y1 = std::max(m_unionBounds.y1, r.y1);
        }
        s.viewportOffset = {r.x0, r.y0};
        s.viewportSize = {r.x1 - r.x0, r.y1 - r.y0};
        // Needs the viewport offset and size stored just above, as the logical matrix below needs
        // the size.
        updateScreenMatrix(i);
        s.size = s.viewportSize;
        s.aspect = static_cast<float>(s.size.x) / static_cast<float>(s.size.y);
        updateLogicalScreenMatrix(i);
    }
    sortDrawOrder();
    m_initialised = true;
}

void RGraphicContext::sortDrawOrder()
{
    // Sorts the used places alone, so the -1 entries never reach screen(). Being stable, it keeps
    // screens with equal keys in index order, which is the order right after initScreens, where
    // the records have just been reset.
    std::stable_sort(m_drawOrder.begin(), m_drawOrder.begin() + m_screenCount, [this](int32_t a, int32_t b) {
        return screen(a).record.orderKey < screen(b).record.orderKey;
    });
}

int32_t RGraphicContext::drawOrderScreen(int32_t k) const
{
    return k >= 0 && k < kMaxScreens ? m_drawOrder[static_cast<size_t>(k)] : -1;
}

void RGraphicContext::updateScreenMatrix(int32_t i)
{
    RGraphicContextScreen& s = screen(i);
    setPixelMatrix(s.viewportMatrix, s.viewportSize, s.viewportOffset);
    s.viewportInverse.inverse(s.viewportMatrix);
}

void RGraphicContext::updateLogicalScreenMatrix(int32_t i)
{
    RGraphicContextScreen& s = screen(i);
    // No offset here: this matrix gives pixels from the screen's own corner, the viewport matrix
    // gives pixels in the window.
    setPixelMatrix(s.logicalMatrix, s.size, {0, 0});
    s.logicalInverse.inverse(s.logicalMatrix);
}

void RGraphicContext::setClearColor(float r, float g, float b, float a)
{
    for (int32_t i = 0; i < m_screenCount; ++i) {
        screen(i).clearColors.fill({r, g, b, a});
        const RMeshNode* node = m_backgroundNodes[static_cast<size_t>(i)].get();
        const rs_ptr<RMesh> mesh = node ? node->getMesh() : rs_ptr<RMesh>();
        // A background mesh with vertex colours takes the new colour as well, so it stays in step
        // with the clear colour; one without that vertex element is left alone.
        if (mesh && mesh->vertexBuffer && mesh->vertexBuffer->array().has(RVertexFormat::kSemanticColor))
            mesh->setVertexColor(r, g, b, a, 0, 0);
    }
}

const RVector4& RGraphicContext::clearColor(int32_t screenIndex, int32_t which) const
{
    return screen(screenIndex).clearColors[static_cast<size_t>(which)];
}

void RGraphicContext::clearBackBuffer()
{
    // The clear obeys the depth write mask that the last draw of the previous
    // frame left: a translucent draw leaves it off, and the depth buffer would
    // keep the old frame. The cache sends its whole state again afterwards, as
    // GL no longer matches it.
    glDepthMask(GL_TRUE);
    m_renderState.dirty = RRenderState::kAll;
    // The whole window is cleared to opaque black; the screens' own clear colours are not used
    // here.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RGraphicContext::setViewportAndScissor(int32_t x, int32_t y, int32_t width, int32_t height)
{
    glViewport(x, y, width, height);
    // The scissor follows the viewport because glClear ignores the viewport but is limited by an
    // enabled scissor test.
    glScissor(x, y, width, height);
}

void RGraphicContext::beginScreen(int32_t i)
{
    // For an index out of range or a disabled screen nothing changes, so the previous screen stays
    // current.
    if (i < 0 || i >= m_screenCount || screen(i).disabled)
        return;
    m_currentScreen = i;
    m_currentCamera = nullptr;
    resetRenderState();
    m_combiner.reset();
    m_stages.reset();
    drawBackground(i);
    // GL keeps its fog from screen to screen, so without a default fog it has to be turned off
    // explicitly.
    if (m_defaultFog)
        m_defaultFog->applyGlFog();
    else
        glDisable(GL_FOG);

    // 3D drawing: no alpha test, depth tested but not written.
    RRenderState request = m_renderState;
    request.dirty = 0;
    setOpaqueLessEqual(request, 0, 1);
    m_renderState.merge(request);
}

void RGraphicContext::resetRenderState()
{
    // Forgets the current program along with the state, so neither is taken as already set in GL.
    m_currentProgram = kNoProgram;
    setOpaqueLessEqual(m_renderState, 1, 0);
    m_renderState.dirty = RRenderState::kAll;
}

RRenderState RGraphicContext::overwriteRequest(uint8_t depthFunctionOn, uint8_t depthFunction) const
{
    // Starting from a copy keeps the fields not set below at their current values.
    RRenderState request = m_renderState;
    request.dirty = 0;
    setOpaqueLessEqual(request, 0, 0);
    // Must come after setOpaqueLessEqual, which writes both fields itself and would undo the
    // caller's choice.
    request.depthFunctionOn = depthFunctionOn;
    request.depthFunction = depthFunction;
    return request;
}

bool RGraphicContext::setBlendMode(int32_t mode)
{
    m_renderState.setBlendMode(mode);
    return true;
}

int32_t RGraphicContext::currentKeepAliveFrames()
{
    const RGraphicContext* context = instance();
    return context ? context->keepAliveFrames() : 0;
}

rs_ptr<RFog> RGraphicContext::getDefaultFog() const
{
    return m_defaultFog;
}

void RGraphicContext::setDefaultFog(const rs_ptr<RFog>& fog)
{
    m_defaultFog = fog;
}

void RGraphicContext::countDraw()
{
    // Stops at 4294967295 instead of wrapping to 0.
    if (m_drawCount != std::numeric_limits<uint32_t>::max())
        ++m_drawCount;
}

void RGraphicContext::commitPending2d()
{
    if (!m_pending2d)
        return;
    // The pending mark moves into the pass flags once; further calls do nothing until it is set
    // again.
    m_passFlags |= kPassFlag2d;
    m_pending2d = false;
}
