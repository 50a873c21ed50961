/*
 * Builds two water surfaces above two textured planes and starts a ripple on the first one when A
 * is pressed. enterObjects creates the nodes and adds them to the world if there is one; trigger
 * works on the first surface, so it needs enterObjects to have run. exitObjects detaches the
 * nodes, releases them and then clears the ripple class's render states.
 */
#include "game/debug/LGameMode_test_tel_WaterRipple.h"

#include "engine/core/RRandomUtil.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/debug/DebugInput.h"

#include <numbers>

namespace {

// The surfaces are built as the field's ripple water builds them, 3 units
// wide and 2 deep in cells of 0.1, with a side one unit high.
constexpr uint32_t kColumns = 30;
constexpr uint32_t kRows = 20;
constexpr float kCell = 0.1f;
// The vertex format of the field's flat water plates.
constexpr uint32_t kPlaneFormat = 19;

}

const char16_t* const LGameMode_test_tel_WaterRipple::kWavePath = u"/spec_win/water/nami_32.png";

LGameMode_test_tel_WaterRipple::LGameMode_test_tel_WaterRipple()
    : LOrbitTestMode({0.0f, 45.0f, 35.0f, -1.0f, -1.0f, 0.3f, 1})
{
}

void LGameMode_test_tel_WaterRipple::enterObjects()
{
    constexpr float pi = std::numbers::pi_v<float>;
    RWorldNode* world = GameApp::world();
    m_wave = RWaterRipple::ClipAnimeWave::load(kWavePath, 128, 128, 8.0f, 8.0f, kWavePath, 20, 36, 0.49609f);
    // The surfaces are 3 units wide and their positions 3 units apart, so they meet edge to edge
    // without overlapping.
    const float surfaceX[2] = {-1.5f, 1.5f};
    for (size_t i = 0; i < m_surfaces.size(); ++i) {
        rs_ptr<RWaterRipple> surface = new RWaterRipple(camera());
        surface->createTopMeshFromFile(u"/spec_win/water/water_top.png", kColumns, kRows, kCell, kCell);
        surface->createSideMeshFromFile(u"/spec_win/water/water_01.png", 1, kCell, 1.0f);
        surface->setRotationXYZ(0.0f, pi, 0.0f);
        surface->setPositionXYZ(surfaceX[i], 0.0f, 1.5f);
        if (world)
            world->addChild(surface.get());
        m_surfaces[i] = surface;
    }
    // Loaded once and shared by both planes.
    const rs_ptr<RTexture> texture = RResourceUtil::loadTexture(u"/spec_win/", u"/spec_win/water/test.jpg");
    // The planes are 10 wide and 10 apart, so they too join without a gap.
    const float planeX[2] = {0.0f, -10.0f};
    for (size_t i = 0; i < m_planes.size(); ++i) {
        rs_ptr<RMeshNode> plane = new RMeshNode();
        plane->setMesh(RMesh::createRect(0, 10.0f, 10.0f, 0.0f, 0.0f, kPlaneFormat), true);
        plane->setTexture(texture);
        plane->setRotationXYZ(-pi / 2.0f, 0.0f, 0.0f);
        plane->setPositionXYZ(planeX[i], -10.0f, 0.0f);
        if (world)
            world->addChild(plane.get());
        m_planes[i] = plane;
    }
}

void LGameMode_test_tel_WaterRipple::exitObjects()
{
    for (rs_ptr<RWaterRipple>& surface : m_surfaces) {
        // The world was given the node as well, so it is detached before this reference is
        // dropped.
        surface->detachFromParent();
        surface = nullptr;
    }
    for (rs_ptr<RMeshNode>& plane : m_planes) {
        plane->detachFromParent();
        plane = nullptr;
    }
    m_wave = nullptr;
    // Comes after the surfaces have been let go, because it clears state held by the class rather
    // than by one surface.
    RWaterRipple::eraseRenderStateMap();
}

bool LGameMode_test_tel_WaterRipple::trigger(int32_t player)
{
    if (!RInputUtil::isTriggered(player, debuginput::kA))
        return false;
    RWaterRipple& first = *m_surfaces[0];
    // The column is drawn anew for each press, from a range that follows the surface's own column
    // count; the other coordinate stays 0.
    const int32_t x = RRandomUtil::range(0, surfaceWidth(first));
    // The field's ripples start with these sizes; the test's at full strength.
    first.addWave(static_cast<float>(x), 0.0f, RWaterRipple::loadWaveTable(kWavePath), 50.0f, 50.0f, 1.0f);
    return true;
}
