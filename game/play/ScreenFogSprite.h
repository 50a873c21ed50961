#pragma once

#include <cstdint>

#include "engine/core/RObject.h"
#include "engine/core/rs_ptr.h"
#include "engine/scene/RSprite.h"

// A full-screen fog layer of the field camera: a hidden sprite on the 2-D
// screen that the screen-fog gimmick shows, textures and fades.
class ScreenFogSprite : public RObject {
public:
    // The sprites' blend mode.
    static constexpr int32_t kBlendMode = 4;

    ScreenFogSprite();

    // Null when the screen has no 2-D layer.
    const rs_ptr<RSprite>& sprite() const { return m_sprite; }

private:
    rs_ptr<RSprite> m_sprite;
};
