#pragma once

#include <cstdint>

#include "engine/core/RMatrix44.h"
#include "engine/core/RVector4.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"
#include "engine/render/ShaderParamEx.h"

class R2dBatch;
class RCameraNode;
class RShader;

// The GL state of one 2D draw: what a sprite asks for (the request) and what
// the open draw holds (the pending state). diff compares the two, so that
// neighbouring sprites of equal state share one glDrawElements and only the
// changed groups are sent. Main thread, inside a screen's draw.
struct R2dDrawState {
    // Change-mask bits.
    static constexpr int32_t kEndDraw = 0x04;
    static constexpr int32_t kBlend = 0x08;
    static constexpr int32_t kColour = 0x10;
    static constexpr int32_t kTextureChanged = 0x20;
    static constexpr int32_t kTexturePresence = 0x40;
    static constexpr int32_t kShader = 0x80;
    static constexpr int32_t kDepth = 0x200;
    static constexpr int32_t kAngle = 0x400;
    // Every group from kBlend to kAngle.
    static constexpr int32_t kAllGroups = 0x7F8;
    static constexpr int32_t kUnknown = static_cast<int32_t>(0x800007FCu);
    // Colour operations.
    static constexpr int32_t kOpAdd = 2;
    static constexpr int32_t kOpSubtract = 3;
    static constexpr int32_t kOpMultiply = 4;

    R2dDrawState() { reset(); }
    R2dDrawState(const R2dDrawState&) = default;
    R2dDrawState& operator=(const R2dDrawState&) = default;

    // Releases the textures and puts the reset values; the parameter block stays.
    void reset();
    void setShader(const rs_ptr<RShader>& s);
    // Writes request's change mask and, when nothing but the range differs,
    // merges pending's touching range into it.
    static void diff(R2dDrawState& request, R2dDrawState& pending);
    // A screen's start of pass: the 2D defaults of the context's records and
    // the camera's matrices.
    void beginScreen(const rs_ptr<RShader>& s, const rs_ptr<RCameraNode>& camera);
    bool uploadMatrices(const RMatrix44& projection, const RMatrix44& view);
    bool applyTransform();
    bool applyMaterial();

    ShaderParamExSet params;
    int32_t changeMask = kUnknown;
    float angle = 0.0f;
    R2dBatch* batch = nullptr;
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    int32_t indexStart = 0;
    int32_t indexCount = 0;
    // Kept alive by the shader table.
    RShader* shader = nullptr;
    int32_t blendMode = 0;
    // A channel of 0 to 1 multiplies, 1 to 2 brightens, below 0 darkens.
    RVector4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    uint8_t alphaAdd = 0;
    uint8_t depthFlag = 1;
    rs_ptr<RTexture> textures[3];
    int32_t colourOperation = 0;
    RVector4 operationColour{1.0f, 1.0f, 1.0f, 1.0f};

private:
    void applyFixedFunctionColour(const RVector4& mul, const RVector4& bright, const RVector4& dark);
};
