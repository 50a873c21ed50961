#pragma once

#include <cstdint>

#include "engine/core/RVector3.h"
#include "engine/core/rs_ptr.h"
#include "engine/scene/RLightNode.h"

// The process-wide lighting record that the draw core reads: the global
// light direction, colours and eight light slots.
class RLightEnvironment {
public:
    static constexpr int32_t kLightSlots = 8;
    static constexpr RVector3 kDefaultAngles{-0.3490658f, 0.0f, 0.0f};

    // Made on first use and kept until the process ends.
    static RLightEnvironment& getInstance();

    // Empty slots, the default direction and a white light colour.
    void reset();
    // Null for an empty slot or an index outside 0..7.
    rs_ptr<RLightNode> getLight(int32_t index) const;
    // lightDirection = +z turned by the Euler angles.
    void setDirectionFromAngles(const RVector3& angles);

    RVector3 lightDirection;
    RVector3 secondDirection;
    uint32_t lightingEnabled = 1;
    RVector3 colorA{1.0f, 1.0f, 1.0f};
    RVector3 colorB{0.95f, 0.5f, 0.25f};
    RVector3 colorC{0.0f, 0.1f, 0.0f};
    RVector3 colorD{0.05f, 0.15f, 0.05f};
    RVector3 lightColor{1.0f, 1.0f, 1.0f};

private:
    RLightEnvironment() = default;

    rs_ptr<RLightNode> m_lights[kLightSlots];
};
