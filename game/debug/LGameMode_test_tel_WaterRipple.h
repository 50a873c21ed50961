#pragma once

#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RWaterRipple.h"
#include "game/debug/LOrbitTestMode.h"

#include <array>

// Two water surfaces over two textured planes; A starts a wave on the first.
class LGameMode_test_tel_WaterRipple final : public LOrbitTestMode {
public:
    static const char16_t* const kWavePath;

    LGameMode_test_tel_WaterRipple();

    const rs_ptr<RWaterRipple>& surface(int32_t index) const { return m_surfaces[size_t(index)]; }
    // The width of a surface in wave columns.
    static int32_t surfaceWidth(const RWaterRipple& surface) { return surface.topColumns(); }

private:
    void enterObjects() override;
    void exitObjects() override;
    bool trigger(int32_t player) override;

    rs_ptr<RWaterRipple::ClipAnimeWave> m_wave;
    std::array<rs_ptr<RWaterRipple>, 2> m_surfaces;
    std::array<rs_ptr<RMeshNode>, 2> m_planes;
};
