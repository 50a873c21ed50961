/*
 * Gives each shader id its name, its GLSL source paths and the vertex attributes it draws with,
 * from one constant table indexed by the id itself. The code builds up in layers: single
 * attributes, then formats that list them in order, then rows that point at a format. Lookups go
 * through row, which checks the bounds, and isFixedPipeline tells whether a row has source files
 * to compile. Many rows share a format, so an edit to one format reaches each id that lists it.
 */
#include "engine/render/RShaderTable.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace {
using A = RVertexAttribute;
// The attributes below read as name, component type, component count and semantic; these two are
// the component types in use.
constexpr uint8_t kF = RVertexFormat::kTypeFloat;
constexpr uint8_t kI = RVertexFormat::kTypeInt32;

// GLSL inputs are found by name, so the text has to match the shader's declaration letter for
// letter.
constexpr A aPosition{"aPosition", kF, 3, 1};
// Same name and semantic as aPosition but two floats instead of three; a format lists one or the
// other, not both.
constexpr A aPosition2{"aPosition", kF, 2, 1};
constexpr A aColor{"aColor", kF, 4, 2};
constexpr A aTexCoord0{"aTexCoord0", kF, 2, 4};
// Semantic 5 keeps the second coordinate pair apart from aTexCoord0, which has 4.
constexpr A aTexCoord1{"aTexCoord1", kF, 2, 5};
// The sky spheres of other platforms give their second coordinates semantic 4.
constexpr A aTexCoord1AsTexCoord0{"aTexCoord1", kF, 2, 4};
constexpr A aNormal{"aNormal", kF, 3, 8};
constexpr A aTangent{"aTangent", kF, 3, 9};
// The blend attributes come in twos because a GL attribute holds at most four components: two sets
// of four give eight weights and eight indices per vertex.
constexpr A aBlendWght{"aBlendWght", kF, 4, 10};
constexpr A aBlendWght2{"aBlendWght2", kF, 4, 11};
constexpr A aBlendIndex{"aBlendIndex", kI, 4, 12};
constexpr A aBlendIndex2{"aBlendIndex2", kI, 4, 13};

// Each array takes its length from its initialiser. A row keeps only a span, which is a pointer
// and a length, so the arrays must live as long as the table; at namespace scope they do.
constexpr std::array kF1{aPosition, aColor, aTexCoord0};
constexpr std::array kF2{aPosition, aColor, aTexCoord0, aNormal};
// kF1 followed by the four blend attributes, 3 + 4 = 7 entries. kF4 extends kF2 in the same way
// and has 8.
constexpr std::array kF3{aPosition, aColor, aTexCoord0, aBlendWght, aBlendWght2, aBlendIndex, aBlendIndex2};
constexpr std::array kF4{aPosition, aColor, aTexCoord0, aNormal, aBlendWght, aBlendWght2, aBlendIndex, aBlendIndex2};
// kF4 without aColor, for shaders that take no vertex colour.
constexpr std::array kF5{aPosition, aTexCoord0, aNormal, aBlendWght, aBlendWght2, aBlendIndex, aBlendIndex2};
constexpr std::array kF6{aPosition};
constexpr std::array kF7{aPosition, aTexCoord0};
constexpr std::array kF8{aPosition, aTexCoord0, aNormal};
// kF5 with aTangent put in after aNormal, ahead of the blend attributes rather than at the end.
constexpr std::array kF9{aPosition, aTexCoord0, aNormal, aTangent, aBlendWght, aBlendWght2, aBlendIndex, aBlendIndex2};
// The same three attributes as kF8, but with aNormal before aTexCoord0. The order is the whole
// difference, so the two cannot be merged without changing what their rows list.
constexpr std::array kF10{aPosition, aNormal, aTexCoord0};
constexpr std::array kF11{aPosition, aNormal, aTexCoord0, aTangent};
// Here the second coordinate pair has its own semantic 5, unlike in kSKY, where it shares 4 with
// aTexCoord0.
constexpr std::array kF12{aPosition, aColor, aTexCoord0, aTexCoord1};
// Post effects of other platforms draw with two-component positions.
constexpr std::array kP2{aPosition2, aColor, aTexCoord0};
// Semantic 4 occurs twice, in the third and fifth entries, so only the name tells the two pairs
// apart.
constexpr std::array kSKY{aPosition, aColor, aTexCoord0, aNormal, aTexCoord1AsTexCoord0};

// Joins adjacent string literals while compiling: "sprite_pc.vert" becomes
// u"/spec_pc/shader_glsl/sprite_pc.vert". The argument must therefore be a literal, not a
// variable. The folder repeats the text of kGlslFolder, which is an array and cannot be joined
// this way; change both together.
#define QX_GLSL(file) u"/spec_pc/shader_glsl/" file

// Makes a row without GLSL sources. The format is still needed, because it describes the vertices
// whichever pipeline draws them.
constexpr RShaderRow kFixed(const char* name, std::span<const RVertexAttribute> format)
{
    // The fragment path is null, so test a row with isFixedPipeline before reading it.
    return {name, RShaderTable::kFixedPipeline, nullptr, format};
}

// The position of a row is its id, and nothing checks it against RShaderId: SPRITE_PC is 1 in
// both, and JX3_SKY_SPHERE_PC is 37 in both. A row put in the middle shifts each id after it. Too
// many rows fail to compile, but a missing one compiles and leaves an empty last row with a null
// vertex path, so change kIdCount along with the rows. Source files may repeat: ids 3 and 5 name
// the same two files and differ only in format, kF1 against kF3, so a path does not identify a
// shader.
const std::array<RShaderRow, RShaderTable::kIdCount> kRows{{
    {"NONE", RShaderTable::kFixedPipeline, nullptr, {}},
    {"SPRITE_PC", QX_GLSL("sprite_pc.vert"), QX_GLSL("a/sprite_a_pc.frag"), kF1},
    {"SIMPLE_PC", QX_GLSL("simple_pc.vert"), QX_GLSL("a/simple_a_pc.frag"), kF1},
    {"SIMPLE_UVANIM_PC", QX_GLSL("simple_uvanim_pc.vert"), QX_GLSL("a/simple_uvanim_a_pc.frag"), kF1},
    {"RIMLIGHT_PC", QX_GLSL("rimlight_uvanim_pc.vert"), QX_GLSL("a/rimlight_uvanim_a_pc.frag"), kF2},
    {"DAX_BONE_PC", QX_GLSL("simple_uvanim_pc.vert"), QX_GLSL("a/simple_uvanim_a_pc.frag"), kF3},
    {"DAX_BONE_RIM_PC", QX_GLSL("rimlight_uvanim_pc.vert"), QX_GLSL("a/rimlight_uvanim_a_pc.frag"), kF4},
    {"BONE_PC", QX_GLSL("simple_skin_pc.vert"), QX_GLSL("a/simple_uvanim_a_pc.frag"), kF3},
    {"BONE_RIM_PC", QX_GLSL("rimlight_skin_pc.vert"), QX_GLSL("a/rimlight_uvanim_a_pc.frag"), kF4},
    {"FS_LIGHTING_PC", QX_GLSL("fs_lighting_pc.vert"), QX_GLSL("a/fs_lighting_a_pc.frag"), kF2},
    {"FS_LIGHTING_UV_PC", QX_GLSL("fs_lighting_uvanim_pc.vert"), QX_GLSL("a/fs_lighting_uvanim_a_pc.frag"), kF2},
    {"SIMPLE_MS_MUL_PC", QX_GLSL("simple_pc.vert"), QX_GLSL("a/modify_saturation_mul_a_pc.frag"), kF1},
    {"SIMPLE_MS_ADD_PC", QX_GLSL("simple_pc.vert"), QX_GLSL("a/modify_saturation_add_a_pc.frag"), kF1},
    {"QX_TOON", QX_GLSL("toon_shader.vert"), QX_GLSL("toon_shader.frag"), kF5},
    {"QX_MRT", QX_GLSL("MRT.vert"), QX_GLSL("MRT.frag"), kF2},
    {"QX_DEFERRED_LIGHT_POINT", QX_GLSL("deferred_light_point.vert"), QX_GLSL("deferred_light_point.frag"), kF6},
    {"QX_DEFERRED_LIGHT_DIRECT", QX_GLSL("deferred_light_direct.vert"), QX_GLSL("deferred_light_direct.frag"), kF7},
    {"QX_PRIMVE_COLOR", QX_GLSL("prime_color.vert"), QX_GLSL("prime_color.frag"), kF6},
    {"QX_SIMPLE_DIFFUSE", QX_GLSL("simple_diffuse.vert"), QX_GLSL("simple_diffuse.frag"), kF1},
    {"QX_SHADER_ID_WATER_RIPPLE", QX_GLSL("water_ripple.vert"), QX_GLSL("water_ripple.frag"), kF8},
    {"QX_SHADER_ID_TOON_GRADATION", QX_GLSL("toon_gradation_shading.vert"), QX_GLSL("toon_gradation_shading.frag"), kF9},
    {"QX_SHADER_ID_OUTLINE", QX_GLSL("outline.vert"), QX_GLSL("outline.frag"), kF5},
    {"QX_SHADER_ID_MULTI_LIGHT", QX_GLSL("multi_light.vert"), QX_GLSL("multi_light.frag"), kF10},
    {"QX_SHADER_ID_MULTI_NORMALMAP_LIGHT", QX_GLSL("multi_light_normalmap.vert"), QX_GLSL("multi_light_normalmap.frag"), kF11},
    {"GAUSSIAN_BLUR_PC", QX_GLSL("gaussian_blur_pc.vert"), QX_GLSL("gaussian_blur_pc.frag"), kF1},
    {"BRIGHT_PASS_FILTER_PC", QX_GLSL("bright_pass_filter_pc.vert"), QX_GLSL("bright_pass_filter_pc.frag"), kF1},
    {"DOWNSAMPLE_COLORDEPTH_PC", QX_GLSL("downsample_colordepth_pc.vert"), QX_GLSL("downsample_colordepth_pc.frag"), kF1},
    {"DOWNSAMPLE_DEPTH_PC", QX_GLSL("downsample_depth_pc.vert"), QX_GLSL("downsample_depth_pc.frag"), kF1},
    {"COMPOSITE_PC", QX_GLSL("composite_pc.vert"), QX_GLSL("composite_pc.frag"), kF1},
    {"RIPPLE_PC", QX_GLSL("transition_ripple.vert"), QX_GLSL("transition_ripple.frag"), kF1},
    {"DISTORTBLEND_PC", QX_GLSL("distort_blend_pc.vert"), QX_GLSL("distort_blend_pc.frag"), kF1},
    {"DISTORTMAP_PC", QX_GLSL("distort_effect_pc.vert"), QX_GLSL("distort_effect_pc.frag"), kF1},
    {"UNIVERSAL_TRANSITION_PC", QX_GLSL("universal_transition.vert"), QX_GLSL("universal_transition.frag"), kF1},
    {"YUV_TO_RGB_PC", QX_GLSL("sprite_pc.vert"), QX_GLSL("yuv_to_rgb_pc.frag"), kF1},
    {"JX3_BASIC_PC", QX_GLSL("jx3_basic_pc.vert"), QX_GLSL("jx3_basic_pc.frag"), kF2},
    {"JX3_SEASIMPLE_PC", QX_GLSL("jx3_seaSimple_pc.vert"), QX_GLSL("jx3_seaSimple_pc.frag"), kF12},
    {"JX3_UNDERWATER_PC", QX_GLSL("jx3_underWater_pc.vert"), QX_GLSL("jx3_underWater_pc.frag"), kF12},
    {"JX3_SKY_SPHERE_PC", QX_GLSL("jx3_skySphere_pc.vert"), QX_GLSL("jx3_skySphere_pc.frag"), kF2},
    kFixed("SPRITE_VITA", kF1),
    kFixed("SIMPLE_VITA", kF1),
    kFixed("SIMPLE_UVANIM_VITA", kF1),
    kFixed("RIMLIGHT_VITA", kF2),
    kFixed("DAX_BONE_VITA", kF3),
    kFixed("DAX_BONE_RIM_VITA", kF4),
    kFixed("BONE_VITA", kF3),
    kFixed("BONE_RIM_VITA", kF4),
    kFixed("GAUSSIAN_BLUR_VITA", kP2),
    kFixed("BRIGHT_PASS_FILTER_VITA", kP2),
    kFixed("DOWNSAMPLE_COLORDEPTH_VITA", kP2),
    kFixed("DOWNSAMPLE_DEPTH_VITA", kP2),
    kFixed("COMPOSITE_VITA", kP2),
    kFixed("RIPPLE_VITA", kP2),
    kFixed("DISTORTBLEND_VITA", kP2),
    kFixed("DISTORTMAP_VITA", kP2),
    kFixed("UNIVERSAL_TRANSITION_VITA", kP2),
    kFixed("JX3_BASIC_VITA", kF2),
    kFixed("JX3_BONE_VITA", kF4),
    kFixed("JX3_SEASIMPLE_VITA", kF12),
    kFixed("JX3_UNDERWATER_VITA", kF12),
    kFixed("JX3_SKY_SPHERE_VITA", kSKY),
    kFixed("SPRITE_3DS", kF1),
    kFixed("SIMPLE_3DS", kF1),
    kFixed("SIMPLE_UVANIM_3DS", kF1),
    kFixed("RIMLIGHT_3DS", kF2),
    kFixed("DAX_BONE_3DS", kF3),
    kFixed("DAX_BONE_RIM_3DS", kF4),
    kFixed("BONE_3DS", kF3),
    kFixed("BONE_RIM_3DS", kF4),
    kFixed("FS_LIGHTING_3DS", kF2),
    kFixed("FS_LIGHTING_UVANIM_3DS", kF2),
    kFixed("SPRITE_PS3", kF1),
    kFixed("SIMPLE_PS3", kF1),
    kFixed("SIMPLE_UVANIM_PS3", kF1),
    kFixed("RIMLIGHT_PS3", kF2),
    kFixed("DAX_BONE_PS3", kF3),
    kFixed("DAX_BONE_RIM_PS3", kF4),
    kFixed("BONE_PS3", kF3),
    kFixed("BONE_RIM_PS3", kF4),
    kFixed("GAUSSIAN_BLUR_PS3", kP2),
    kFixed("BRIGHT_PASS_FILTER_PS3", kP2),
    kFixed("DOWNSAMPLE_COLORDEPTH_PS3", kP2),
    kFixed("DOWNSAMPLE_DEPTH_PS3", kP2),
    kFixed("COMPOSITE_PS3", kP2),
    kFixed("RIPPLE_PS3", kP2),
    kFixed("DISTORTBLEND_PS3", kP2),
    kFixed("DISTORTMAP_PS3", kP2),
    kFixed("UNIVERSAL_TRANSITION_PS3", kP2),
    kFixed("JX3_BASIC_PS3", kF2),
    kFixed("JX3_SEASIMPLE_PS3", kF12),
    kFixed("JX3_UNDERWATER_PS3", kF12),
    kFixed("JX3_SKY_SPHERE_PS3", kSKY),
    kFixed("SPRITE_PS4", kF1),
    kFixed("SIMPLE_PS4", kF1),
    kFixed("SIMPLE_UVANIM_PS4", kF1),
    kFixed("RIMLIGHT_PS4", kF2),
    kFixed("DAX_BONE_PS4", kF3),
    kFixed("DAX_BONE_RIM_PS4", kF4),
    kFixed("BONE_PS4", kF3),
    kFixed("BONE_RIM_PS4", kF4),
    kFixed("TOON_PS4", kF5),
    kFixed("SIMPLE_DIFFUSE_PS4", kF1),
    kFixed("WATER_RIPPLE_PS4", kF8),
    kFixed("GAUSSIAN_BLUR_PS4", kP2),
    kFixed("BRIGHT_PASS_FILTER_PS4", kP2),
    kFixed("DOWNSAMPLE_COLORDEPTH_PS4", kP2),
    kFixed("DOWNSAMPLE_DEPTH_PS4", kP2),
    kFixed("COMPOSITE_PS4", kP2),
    kFixed("RIPPLE_PS4", kP2),
    kFixed("DISTORTBLEND_PS4", kP2),
    kFixed("DISTORTMAP_PS4", kP2),
    kFixed("UNIVERSAL_TRANSITION_PS4", kP2),
    kFixed("YUV_TO_RGB_PS4", kF1),
    kFixed("JX3_BASIC_PS4", kF2),
    kFixed("JX3_SEASIMPLE_PS4", kF12),
    kFixed("JX3_UNDERWATER_PS4", kF12),
    kFixed("JX3_SKY_SPHERE_PS4", kSKY),
    kFixed("SPRITE_SWITCH", kF1),
    kFixed("SIMPLE_SWITCH", kF1),
    kFixed("SIMPLE_UVANIM_SWITCH", kF1),
    kFixed("RIMLIGHT_SWITCH", kF2),
    kFixed("DAX_BONE_SWITCH", kF3),
    kFixed("DAX_BONE_RIM_SWITCH", kF4),
    kFixed("BONE_SWITCH", kF3),
    kFixed("BONE_RIM_SWITCH", kF4),
    kFixed("SIMPLE_MS_MUL_SWITCH", kF1),
    kFixed("SIMPLE_MS_ADD_SWITCH", kF1),
    kFixed("TOON_SWITCH", kF5),
    kFixed("MRT_SWITCH", kF2),
    kFixed("DEFERRED_LIGHT_POINT_SWITCH", kF6),
    kFixed("DEFERRED_LIGHT_DIRECT_SWITCH", kF7),
    kFixed("PRIMVE_COLOR_SWITCH", kF6),
    kFixed("SIMPLE_DIFFUSE_SWITCH", kF1),
    kFixed("WATER_RIPPLE_SWITCH", kF8),
    kFixed("SIMPLE_TOON_GRADATION_SWITCH", kF9),
    kFixed("SIMPLE_OUTLINE_SWITCH", kF5),
    kFixed("MULTI_LIGHT_SWITCH", kF10),
    kFixed("MULTI_LIGHT_NORMALMAP_SWITCH", kF11),
    kFixed("GAUSSIAN_BLUR_SWITCH", kF1),
    kFixed("BRIGHT_PASS_FILTER_SWITCH", kF1),
    kFixed("DOWNSAMPLE_COLORDEPTH_SWITCH", kF1),
    kFixed("DOWNSAMPLE_DEPTH_SWITCH", kF1),
    kFixed("COMPOSITE_SWITCH", kF1),
    kFixed("RIPPLE_SWITCH", kF1),
    kFixed("DISTORTBLEND_SWITCH", kF1),
    kFixed("DISTORTMAP_SWITCH", kF1),
    kFixed("UNIVERSAL_TRANSITION_SWITCH", kF1),
    kFixed("YUV_TO_RGB_SWITCH", kF1),
    kFixed("JX3_BASIC_SWITCH", kF2),
    kFixed("JX3_SEASIMPLE_SWITCH", kF12),
    kFixed("JX3_UNDERWATER_SWITCH", kF12),
    kFixed("JX3_SKY_SPHERE_SWITCH", kF2),
}};

} // namespace

// The pointer leads into the constant table, so the caller neither frees it nor needs to copy the
// row.
const RShaderRow* RShaderTable::row(int32_t id)
{
    // Both ends are tested while the id is still signed: -1 and 151 give null, 0 and 150 are the
    // first and last rows. After the cast below, a negative id would be a huge index.
    if (id < 0 || id >= kIdCount)
        return nullptr;
    return &kRows[static_cast<size_t>(id)];
}

bool RShaderTable::isFixedPipeline(const RShaderRow& row)
{
    // The view makes this a comparison of characters, not of addresses, so a path spelled the same
    // elsewhere matches too. It reads up to the terminating zero, so the vertex path must not be
    // null.
    return std::u16string_view(row.vertexPath) == kFixedPipeline;
}
