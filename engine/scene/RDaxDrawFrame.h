#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/RMatrix34.h"
#include "engine/core/RMatrix44.h"
#include "engine/core/RVector4.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RVertexBuffer.h"

class RDaxDrawState;

// What a bone-model node hands its model file for one pass's draw.
struct RDaxDrawFrame {
    RDaxDrawState* state = nullptr;
    // The node's own vertex-buffer copies; empty when it skins none.
    const std::vector<rs_ptr<RVertexBuffer>>* skinnedBuffers = nullptr;
    rs_ptr<RMaterial> material;
    RMatrix44 projection;
    RMatrix44 modelView;
    RMatrix34 world;
    RVector4 baseColour;
    float parameter = 0.0f;
    RVector4 blendColour{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t blendColourMode = 0;
    int32_t nodeBlend = 0;
    uint32_t nodeFlags = 0;
    bool rimLight = false;
};
