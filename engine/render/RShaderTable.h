#pragma once

#include <cstdint>
#include <span>

#include "engine/render/RVertexFormat.h"

// The PC shader ids; ids 38 to 150 belong to other platforms and always draw
// fixed-function.
enum RShaderId : int32_t {
    RSHADER_NONE = 0,
    SPRITE_PC,
    SIMPLE_PC,
    SIMPLE_UVANIM_PC,
    RIMLIGHT_PC,
    DAX_BONE_PC,
    DAX_BONE_RIM_PC,
    BONE_PC,
    BONE_RIM_PC,
    FS_LIGHTING_PC,
    FS_LIGHTING_UV_PC,
    SIMPLE_MS_MUL_PC,
    SIMPLE_MS_ADD_PC,
    QX_TOON,
    QX_MRT,
    QX_DEFERRED_LIGHT_POINT,
    QX_DEFERRED_LIGHT_DIRECT,
    QX_PRIMVE_COLOR,
    QX_SIMPLE_DIFFUSE,
    QX_SHADER_ID_WATER_RIPPLE,
    QX_SHADER_ID_TOON_GRADATION,
    QX_SHADER_ID_OUTLINE,
    QX_SHADER_ID_MULTI_LIGHT,
    QX_SHADER_ID_MULTI_NORMALMAP_LIGHT,
    GAUSSIAN_BLUR_PC,
    BRIGHT_PASS_FILTER_PC,
    DOWNSAMPLE_COLORDEPTH_PC,
    DOWNSAMPLE_DEPTH_PC,
    COMPOSITE_PC,
    RIPPLE_PC,
    DISTORTBLEND_PC,
    DISTORTMAP_PC,
    UNIVERSAL_TRANSITION_PC,
    YUV_TO_RGB_PC,
    JX3_BASIC_PC,
    JX3_SEASIMPLE_PC,
    JX3_UNDERWATER_PC,
    JX3_SKY_SPHERE_PC,
    RSHADER_LAST_PC = JX3_SKY_SPHERE_PC,
};

// One row of the shader id table. Paths are engine paths in the built-in
// package; a vertex path of "FIXED_PIPELINE" means no GLSL program.
struct RShaderRow {
    const char* name;
    const char16_t* vertexPath;
    const char16_t* fragmentPath;
    std::span<const RVertexAttribute> format;
};

namespace RShaderTable {
inline constexpr int32_t kIdCount = 151;
inline constexpr char16_t kFixedPipeline[] = u"FIXED_PIPELINE";
inline constexpr char16_t kGlslFolder[] = u"/spec_pc/shader_glsl/";

// The row of an id, or null outside 0-150.
const RShaderRow* row(int32_t id);
// True for a row whose vertex path is "FIXED_PIPELINE".
bool isFixedPipeline(const RShaderRow& row);
} // namespace RShaderTable
