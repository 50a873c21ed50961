#pragma once

#include <array>
#include <cstdint>

#include "engine/core/rs_ptr.h"

class RShader;
class RTexture;

// The few values a shader needs beyond the common uniforms. kind is the
// shader id they are meant for (0: none); the twenty 32-bit values are
// addressed by their byte offset in the set (4 to 80), as the kinds' layouts
// name them. Main thread.
struct ShaderParamExSet {
    static constexpr int32_t kValueCount = 20;

    // Writes the values into the shader's uniforms when kind is the
    // shader's id and the shader has a GLSL program; nothing otherwise.
    void upload(rs_ptr<RShader> shader) const;

    float value(int32_t offset) const;
    void setValue(int32_t offset, float v);
    int32_t intValue(int32_t offset) const;
    void setIntValue(int32_t offset, int32_t v);
    // The n floats from offset on.
    std::array<float, 4> values(int32_t offset, int32_t n) const;

    int32_t paramKind = 0;
    std::array<uint32_t, kValueCount> words{};
};

namespace ShaderParamEx {
// A distortion set (kind 31): intensities i0 to i2 and the alpha blend. The
// textures are not kept.
void setFloat4(ShaderParamExSet& set, float i0, float i1, float i2, float alpha, rs_ptr<RTexture> first,
               rs_ptr<RTexture> second, rs_ptr<RTexture> third);
} // namespace ShaderParamEx
