/*
 * Keeps the one 3D world, its camera and three 2D screens in file-level pointers that
 * createUiWorlds fills and releaseWorlds empties. The per-frame functions test these pointers, so
 * they may run before set-up or after release. stepWorld advances the camera target and the
 * animation, updateWorldGeometry refreshes the geometry and the list of visible nodes, and draw
 * puts the layers on the picture from back to front.
 */
#include "game/app/GameApp.h"

#include "engine/fs/RFileLoader.h"
#include "engine/movie/RMovie.h"
#include "engine/render/RFrameBuffer.h"
#include "engine/scene/RRenderTargetSprite.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RScreenCompositor.h"

#include <algorithm>
#include <array>
#include <numbers>

namespace {

struct CameraPreset {
    const char* name;
    float fieldOfView;
    float nearDistance;
    float farDistance;
    float distance;
    float rotationX;
    float rotationY;
    float rotationZ;
};

// Angles are in degrees here; applyCameraPreset converts them when it uses a row.
constexpr std::array<CameraPreset, 3> kCameraPresets = {{
    {"-", 30.0f, 1.0f, 200.0f, 14.0f, -45.0f, 45.0f, 0.0f},
    {"-", 30.0f, 1.0f, 1000.0f, 400.0f, -40.0f, 0.0f, 0.0f},
    {"-", 30.0f, 1.0f, 1000.0f, 400.0f, -40.0f, 0.0f, 0.0f},
}};

constexpr float radians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

rs_ptr<RWorldNode> g_world;
rs_ptr<RCameraNode> g_camera;
rs_ptr<R2dScreen> g_bgScreen;
rs_ptr<R2dScreen> g_fgScreen;
rs_ptr<R2dScreen> g_uiScreen;

}

RWorldNode* GameApp::world()
{
    return g_world.get();
}

RCameraNode* GameApp::worldCamera()
{
    return g_camera.get();
}

R2dScreen* GameApp::uiScreen(uint16_t id)
{
    // The ids match the first constructor argument given in createUiWorlds.
    switch (id) {
    case 0:
        return g_uiScreen.get();
    case 1:
        return g_bgScreen.get();
    case 2:
        return g_fgScreen.get();
    default:
        return nullptr;
    }
}

void GameApp::createUiWorlds()
{
    g_world = new RWorldNode;
    g_camera = new RCameraNode;
    // Without a pivot the row's rotation goes unused: the camera sits unrotated at (0, 0, 14).
    applyCameraPreset(g_world.get(), g_camera.get(), 0, nullptr);
    g_bgScreen = new R2dScreen(1, 512, "uiWorld0_bg");
    g_fgScreen = new R2dScreen(2, 512, "uiWorld0_fg");
    g_uiScreen = new R2dScreen(0, 2048, "uiWorld0");
}

// A null world or camera or an index outside the table answers false before anything is changed.
// With a pivot the camera becomes its child, so turning the pivot swings the camera around it at
// the row's distance; otherwise it hangs directly under the world.
bool GameApp::applyCameraPreset(RWorldNode* world, RCameraNode* camera, int32_t preset, RNode* pivot)
{
    // Developer modes pass indexes too: the table has three rows.
    if (!world || !camera || preset < 0 || preset >= static_cast<int32_t>(kCameraPresets.size()))
        return false;
    const CameraPreset& row = kCameraPresets[static_cast<size_t>(preset)];
    camera->setTargetNode(nullptr);
    const RVector3& target = camera->getTargetPoint();
    if (target.x != 0.0f || target.y != 0.0f || target.z != 0.0f)
        camera->setTargetPosition(0.0f, 0.0f, 0.0f);
    camera->setPositionXYZ(0.0f, 0.0f, row.distance);
    camera->setRotationXYZ(0.0f, 0.0f, 0.0f);
    camera->setRoll(0.0f);
    if (const RGraphicContext* context = RGraphicContext::instance(); context && context->screenCount() > 0) {
        const RPointT<int32_t> size = context->screenAt(0).size;
        camera->viewportWidth = size.x;
        camera->viewportHeight = size.y;
        // A zero size would divide by zero, so the old aspect stays. 1280 by 720 gives about 1.778
        // and the inverse 0.5625.
        if (size.x > 0 && size.y > 0) {
            camera->aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
            camera->invAspect = 1.0f / camera->aspect;
        }
    }
    camera->nearDistance = row.nearDistance;
    camera->farDistance = row.farDistance;
    camera->fieldOfView = std::clamp(radians(row.fieldOfView), 0.0001f, std::numbers::pi_v<float>);
    camera->zoom = 1.0f;
    camera->invZoom = 1.0f;
    camera->cameraState |= RCameraNode::kStateDirty;
    // Holds a reference across the move, since removing the camera from its parent may drop the
    // last other one.
    rs_ptr<RCameraNode> held(camera);
    if (RNode* parent = camera->getParent())
        parent->removeChild(camera);
    if (pivot) {
        pivot->setPositionXYZ(0.0f, 0.0f, 0.0f);
        pivot->setRotationXYZ(radians(row.rotationX), radians(row.rotationY), radians(row.rotationZ));
        pivot->addChild(camera);
        camera->setTargetNode(rs_ptr<RNode>(pivot));
    } else {
        world->addChild(camera);
    }
    world->setCamera(held);
    return true;
}

void GameApp::draw(int32_t screen)
{
    if (screen != 0)
        return;
    // Binds the scene target only while compositor screen 1 has none, so an existing binding is
    // kept.
    if (!RScreenCompositor::screen(1))
        RScreenCompositor::bindTarget(1, RScreenCompositor::sceneTarget());
    if (g_bgScreen)
        g_bgScreen->draw();
    // A playing movie replaces only the 3D world; the 2D screens are still drawn.
    if (g_world && !isMoviePlaying())
        g_world->drawVisibleNodes();
    // Pending 2D work is committed here so that it lands over the world but under the UI and
    // foreground screens.
    if (RGraphicContext* context = RGraphicContext::instance())
        context->commitPending2d();
    if (g_uiScreen)
        g_uiScreen->draw();
    if (g_fgScreen)
        g_fgScreen->draw();
    m_capture.advanceFrame();
    RFrameBuffer::endAll();
}

bool GameApp::isMoviePlaying()
{
    const RMovie* movie = RMovie::instance();
    return movie && movie->playing;
}

void GameApp::stepWorld()
{
    if (g_camera)
        g_camera->updateTargetFromNode();
    if (g_world)
        g_world->updateAnimationRecursive();
}

void GameApp::updateWorldGeometry(float time)
{
    if (!g_world)
        return;
    g_world->updateGeometryRecursive(time);
    if (g_camera)
        g_camera->markMatricesDirty(time);
    // The list is rebuilt only after the tree has changed, and emptied first so that no old
    // entries remain.
    if (g_world->treeChanged) {
        g_world->clearNodeList();
        g_world->collectVisible(*g_world);
        g_world->treeChanged = false;
    }
}

void GameApp::releaseWorlds()
{
    g_camera = nullptr;
    g_world = nullptr;
    g_bgScreen = nullptr;
    g_fgScreen = nullptr;
    g_uiScreen = nullptr;
}
