#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/scene/RAnimationAdditive.h"
#include "engine/scene/RCameraNode.h"
#include "game/app/CTovModel.h"
#include "layout/LGameMode.h"

// The heroine's model with three animations layered through its additive
// animation: slots 0 and 1 scrubbed by hand, slot 2 one of four by name.
class LGameMode_test_tel_anima_additive final : public LGameMode {
public:
    static constexpr const char16_t* kSlot2Names[4] = {u"play_top", u"play_under", u"play_front", u"play_back"};

    void enter() override;
    void exit() override;
    int32_t update() override;

    int32_t step() const { return m_step; }
    int32_t slot2Index() const { return m_slot2Index; }
    float slot0Time() const { return m_time0; }
    float slot1Time() const { return m_time1; }
    const rs_ptr<CTovModel>& model() const { return m_model; }
    const rs_ptr<RNodeUtil::RAnimationAdditive>& additive() const { return m_additive; }
    const rs_ptr<RNode>& pivot() const { return m_pivot; }

private:
    void loadModel();
    // The last case of step 100: move and turn the view, then play on.
    void steer(int32_t player);

    int32_t m_step = 0;
    int32_t m_slot2Index = 0;
    float m_time0 = 0.0f;
    float m_time1 = 0.0f;
    GameModeId m_nextMode = kGameModeNone;
    rs_ptr<CTovModel> m_model;
    rs_ptr<RCameraNode> m_camera;
    rs_ptr<RNode> m_pivot;
    rs_ptr<RCameraNode> m_defaultCamera;
    rs_ptr<RNodeUtil::RAnimationAdditive> m_additive;
};
