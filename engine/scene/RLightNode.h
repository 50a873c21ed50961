#pragma once

#include <numbers>

#include "engine/scene/RNode.h"

// A light's colours, attenuation and spot parameters, read by the draw
// core. A light never billboards or follows a camera.
class RLightNode : public RNode {
public:
    static constexpr uint16_t kStateTypeMask = 0xF;
    static constexpr uint16_t kStateChangeBits = 0xF000;
    static constexpr uint16_t kTypeSpot = 2;

    RLightNode();
    ~RLightNode() override = default;

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    // Clears the change bits.
    void updateAnimation() override;
    void updateTransform(bool withBounds, RCameraNode* camera) override;

    // direction carried by the inverse transpose of the world matrix; zero
    // for a singular world matrix.
    RVector3 transformToLocal();

    uint16_t lightState = kStateChangeBits;
    RVector3 lightParam;
    RVector4 color1{1.0f, 1.0f, 1.0f, 1.0f};
    RVector4 color2{1.0f, 1.0f, 1.0f, 1.0f};
    RVector4 color3{0.1f, 0.1f, 0.1f, 1.0f};
    RVector4 color4{0.1f, 0.1f, 0.2f, 1.0f};
    RVector3 direction;
    float lightParamW = 1.0f;
    float attenuationRange = 0.0f;
    // Constant, linear and quadratic factors.
    RVector3 attenuation{1.0f, 0.0f, 0.0f};
    float spotOuterAngle = std::numbers::pi_v<float>;
    float spotInnerAngle = std::numbers::pi_v<float>;
    float spotExponent = 0.0f;
};
