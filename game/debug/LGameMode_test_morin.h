#pragma once

#include "engine/core/rs_ptr.h"
#include "game/app/CTovModel.h"
#include "layout/LGameMode.h"
#include "layout/LTextLayer.h"

// The heroine as a bone model in the 3D world; B leaves for the previous
// mode and leaves the world camera where the sample put it.
class LGameMode_test_morin final : public LGameMode {
public:
    void enter() override;
    void exit() override;
    void suspend() override;
    void resume() override;
    int32_t update() override;

    int32_t step() const { return m_step; }
    const rs_ptr<CTovModel>& model() const { return m_model; }

private:
    int32_t m_step = 0;
    rs_ptr<LTextLayer> m_text;
    rs_ptr<CTovModel> m_model;
};
