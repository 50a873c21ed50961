#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/scene/RCameraNode.h"
#include "game/debug/LOrbitCamera.h"
#include "layout/LGameMode.h"

// The frame of the orbit-camera render tests: its own camera circling the
// origin of the 3D world in place of the world's camera, the fades, B back
// to the stage menu, and the test's own key and objects.
class LOrbitTestMode : public LGameMode {
public:
    struct Settings {
        float yaw;
        float pitch;
        float distance;
        // Negative: the preset's clip distances stay.
        float nearDistance;
        float farDistance;
        // 0: no distance keys.
        float distanceStep;
        int32_t fadeInScreen;
    };

    explicit LOrbitTestMode(const Settings& settings) : m_settings(settings) {}

    void enter() override;
    void exit() override;
    int32_t update() override;

    int32_t step() const { return m_step; }
    const LOrbitCamera& orbit() const { return m_orbit; }
    const rs_ptr<RCameraNode>& camera() const { return m_camera; }

protected:
    // The test's objects, after the camera.
    virtual void enterObjects() {}
    virtual void exitObjects() {}
    // The test's key went down: true ends the update.
    virtual bool trigger(int32_t /*player*/) { return false; }
    // The end of step 100 in an update that reached it.
    virtual void afterSteer() {}

private:
    Settings m_settings;
    int32_t m_step = 0;
    GameModeId m_nextMode = kGameModeNone;
    rs_ptr<RCameraNode> m_defaultCamera;
    rs_ptr<RCameraNode> m_camera;
    LOrbitCamera m_orbit;
};
