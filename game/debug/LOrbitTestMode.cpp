/*
 * Runs a render test under its own orbit camera. enter remembers the world's camera, adds a new
 * one and places it on the orbit; exit undoes this. update lets the fades go first and handles
 * keys only in step 100, in the order B, trigger, steering, afterSteer.
 */
#include "game/debug/LOrbitTestMode.h"

#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/debug/DebugFadeSteps.h"
#include "game/debug/DebugInput.h"
#include "game/debug/DebugModeIds.h"

void LOrbitTestMode::enter()
{
    m_step = 0;
    m_defaultCamera = GameApp::worldCamera();
    m_camera = new RCameraNode();
    if (RWorldNode* world = GameApp::world()) {
        world->addChild(m_camera.get());
        GameApp::applyCameraPreset(world, m_camera.get(), 0, nullptr);
    }
    if (m_settings.nearDistance >= 0.0f) {
        m_camera->nearDistance = m_settings.nearDistance;
        m_camera->farDistance = m_settings.farDistance;
    }
    m_orbit = {m_settings.yaw, m_settings.pitch, m_settings.distance};
    // Comes after the preset, so the orbit's position is the one that stays.
    m_orbit.apply(*m_camera);
    enterObjects();
}

void LOrbitTestMode::exit()
{
    exitObjects();
    // The old camera goes back in before ours is detached and dropped.
    if (RWorldNode* world = GameApp::world())
        world->setCamera(m_defaultCamera);
    if (m_camera)
        m_camera->detachFromParent();
    m_camera = nullptr;
    m_defaultCamera = nullptr;
}

int32_t LOrbitTestMode::update()
{
    if (exitRequested)
        return 1;
    int32_t finished = 0;
    if (debugfade::run(m_step, m_settings.fadeInScreen, m_nextMode, finished))
        return finished;
    if (m_step != 100)
        return 0;
    const int32_t player = RInputUtil::getActivePlayer();
    if (RInputUtil::isTriggered(player, debuginput::kB)) {
        m_nextMode = kGameModeRelease;
        m_step = debugfade::kLeave;
        return 0;
    }
    // A true result skips both steering and afterSteer in this update.
    if (trigger(player))
        return 0;
    m_orbit.steer(player, m_settings.distanceStep, *m_camera);
    afterSteer();
    return 0;
}
