#pragma once

#include <array>
#include <cstdint>

#include "engine/core/RMatrix34.h"
#include "engine/core/RMatrix44.h"
#include "engine/core/RVector3.h"
#include "engine/core/RVector4.h"
#include "engine/core/rs_ptr.h"

class RMaterial;
class RShader;
class RTexture;

namespace RRender {

// Colour modes of a draw.
enum ColorMode : int32_t {
    kColorNone = 0,
    kColorAdd = 2,
    kColorMultiply = 4,
};

// What one draw is made with.
struct DrawMeshArgs {
    // Source of the per-shader parameters, shininess, colours and deferred
    // light; may be null.
    rs_ptr<RMaterial> material;
    RVector4 rimColor;
    int32_t blendMode = 0;
    RMatrix44 projection;
    RMatrix44 modelView;
    RMatrix34 world;
    RMatrix44 textureMatrix;
    std::array<rs_ptr<RTexture>, 3> textures;
    RVector4 color{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t colorMode = kColorNone;
    // Fixed-function only: modulate by the vertex colour.
    bool vertexColor = false;
    bool depthAlways = false;
    bool depthFog = false;
    bool planeFog = false;
    // The default light's values are used.
    bool lighting = false;
};

// Prepares one draw with the shader: binds it, fills the texture stages,
// sets blend and depth function in the cached state, and uploads the
// uniforms (GLSL) or loads the matrices and sets the combiner (fixed
// function). The caller follows it with submitDraw.
void drawMesh(RShader& shader, float rimPower, const DrawMeshArgs& args);

// The default box mesh between two corners, with the default material and
// the current camera.
void drawBox(const RVector3& a, const RVector3& b);

// Added to every rim colour; zero until someone writes it.
RVector3& rimColorOffset();

} // namespace RRender
