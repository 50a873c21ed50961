/*
 * Plays a model with three animation slots layered in one additive animation. Step 1 waits for the
 * fade, step 20 loads the model and step 100 reads the keys, while debugfade::run handles the
 * opening and leaving steps. In step 100 an update does one thing: leave, scrub slot 0, scrub slot
 * 1, change slot 2, or steer. The camera hangs under m_pivot, so moving or turning the pivot
 * carries the view along.
 */
#include "game/debug/LGameMode_test_tel_anima_additive.h"

#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/debug/DebugFadeSteps.h"
#include "game/debug/DebugInput.h"
#include "game/debug/DebugModeIds.h"
#include "game/debug/DebugTurnKeys.h"

#include <algorithm>

namespace {

const std::u16string kFolder = u"/spec_win/Play/Play00/";
const std::u16string kModelName = u"unit_model_01";
const std::u16string kArmSet = u"unit_model_01_play_arm";
const std::u16string kWeaponSet = u"unit_model_01_play_arm_weapon";

}

void LGameMode_test_tel_anima_additive::enter()
{
    m_step = 0;
    m_time0 = 0.0f;
    m_time1 = 0.0f;
    m_model = nullptr;
    m_additive = nullptr;
    // Remembered before the new camera is set up, so that exit can give it back to the world.
    m_defaultCamera = GameApp::worldCamera();
    m_pivot = new RNode();
    m_camera = new RCameraNode();
    if (RWorldNode* world = GameApp::world()) {
        world->addChild(m_pivot.get());
        m_pivot->addChild(m_camera.get());
        GameApp::applyCameraPreset(world, m_camera.get(), 0, m_pivot.get());
    }
    // The placement follows the camera preset so that these values are the ones that stand.
    m_pivot->setPositionXYZ(0.0f, 0.0f, 0.0f);
    m_pivot->setRotationXYZ(10.0f, -0.0872665f, 0.0f);
    m_camera->setPositionXYZ(30.0f, 30.0f, 20.0f);
}

void LGameMode_test_tel_anima_additive::exit()
{
    m_camera->detachFromParent();
    m_pivot->detachFromParent();
    m_camera = nullptr;
    m_pivot = nullptr;
    if (RWorldNode* world = GameApp::world())
        world->setCamera(m_defaultCamera);
    m_defaultCamera = nullptr;
    // The model is loaded only in step 20; a mode that ends earlier has none to detach.
    if (m_model && m_model->root)
        m_model->root->detachFromParent();
    m_additive = nullptr;
    m_model = nullptr;
}

void LGameMode_test_tel_anima_additive::loadModel()
{
    m_model = new CTovModel();
    m_model->load({kFolder, kFolder + kModelName + u".rxmodel", kFolder + kModelName + u".rxscene",
                   kFolder + kModelName + u".rxanima", kFolder + kArmSet + u".rxanima",
                   kFolder + kWeaponSet + u".rxanima"},
                  13, 0);
    if (m_model->root) {
        m_model->root->setUniformScale(1.0f);
        m_model->root->setPositionXYZ(0.0f, 0.0f, 0.0f);
        if (RWorldNode* world = GameApp::world())
            world->addChild(m_model->root.get());
    }
    m_additive = m_model->additive;
    // Without an additive animation the slots stay unset, and update then answers only to B.
    if (!m_additive)
        return;
    m_additive->setAdapter1(m_model->getSecondAnimation());
    m_slot2Index = 0;
    m_additive->setAdapter2(m_model->findAnimation(kSlot2Names[0]));
    // Must come before the next line: slot 0 takes whichever animation is current at that moment.
    m_model->playAnimationByName(u"play_run");
    m_additive->setAdapter0(m_model->getCurrentAnimation());
}

int32_t LGameMode_test_tel_anima_additive::update()
{
    using namespace debuginput;
    if (exitRequested)
        return 1;
    int32_t finished = 0;
    // Step 1 is caught ahead of debugfade::run, so that the mode goes on to load the model once
    // the fade is over.
    if (m_step == 1) {
        if (GameApp* app = GameApp::instance(); app && app->isFading(0))
            return 0;
        m_step = 20;
        return 0;
    }
    if (debugfade::run(m_step, 0, m_nextMode, finished))
        return finished;
    // Loading has an update to itself; keys are read from the following one.
    if (m_step == 20) {
        loadModel();
        m_step = 100;
        return 0;
    }
    if (m_step != 100)
        return 0;
    const int32_t player = RInputUtil::getActivePlayer();
    if (RInputUtil::isTriggered(player, kB)) {
        m_nextMode = kGameModeTitleDebug;
        m_step = debugfade::kLeave;
        return 0;
    }
    if (!m_additive)
        return 0;
    // Accept never repeats: each press of A scrubs one step.
    if (RInputUtil::isTriggered(player, kA)) {
        // Twenty-four presses add up to 1.0; three give 0.125.
        m_time0 += 1.0f / 24.0f;
        // The slot holds a weak reference, so it is locked for the time of use and may turn out to
        // be empty. m_time0 has moved on even then.
        if (rs_ptr<RNodeUtil::RAnimationAdapter> slot0 = m_additive->adapter0.lock()) {
            slot0->setTime(m_time0);
            // With speed 0 the slot stays where the scrub put it instead of running on.
            slot0->speed = 0.0f;
        }
    } else if (RInputUtil::isRepeated(player, kInfo)) {
        m_time1 += 1.0f / 30.0f;
        if (rs_ptr<RNodeUtil::RAnimationAdapter> slot1 = m_additive->getAdapter1()) {
            slot1->setTime(m_time1);
            slot1->speed = 0.0f;
        }
    } else if (RInputUtil::isRepeated(player, kPrevious)) {
        // Goes through 0, 1, 2, 3 and back to 0, matching the four names of kSlot2Names.
        m_slot2Index = (m_slot2Index + 1) % 4;
        m_additive->setAdapter2(m_model->findAnimation(kSlot2Names[m_slot2Index]));
    } else {
        steer(player);
    }
    return 0;
}

void LGameMode_test_tel_anima_additive::steer(int32_t player)
{
    using namespace debuginput;
    RVector3 position = m_pivot->position;
    if (RInputUtil::isRepeated(player, kFurther))
        position.z += 1.0f;
    if (RInputUtil::isRepeated(player, kNearer))
        position.z -= 1.0f;
    m_pivot->setPosition(position);
    RVector3 rotation = m_pivot->rotation;
    turnHeld(player, rotation);
    // Clamped after the turn, so a held key cannot tip the view past the limit on either side.
    rotation.x = std::clamp(rotation.x, -kTiltLimit, kTiltLimit);
    m_pivot->setRotation(rotation);
    // The layered animation advances only here, so an update spent on scrubbing or changing a slot
    // does not play it on. update has already returned if m_additive is null.
    m_additive->update();
}
