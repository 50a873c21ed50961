#pragma once

#include <cstdint>

// The uniforms the engine can set, by id. Several ids may share one GLSL
// name (the bone palette's slices, the second screenSize).
enum RUniformId : int32_t {
    RUNIFORM_projection = 0,
    RUNIFORM_worldView,
    RUNIFORM_modelViewMatrix,
    RUNIFORM_worldViewProjection,
    RUNIFORM_world,
    RUNIFORM_worldInverseTranspose,
    RUNIFORM_normalMatrix,
    RUNIFORM_camPos,
    RUNIFORM_texOfs0,
    RUNIFORM_texOfs1,
    RUNIFORM_texOfs2,
    RUNIFORM_texOfs3,
    RUNIFORM_uvProj,
    RUNIFORM_lamp0Vec,
    RUNIFORM_ambientColor,
    RUNIFORM_diffuseColor,
    RUNIFORM_smplPointLight,
    RUNIFORM_smplPointLightPos,
    RUNIFORM_planeFogParam,
    RUNIFORM_depthFogParam,
    RUNIFORM_lengthFogParam,
    // The bone palette: five matrices, then one matrix at each of the
    // first nine slots, then all 120.
    RUNIFORM_boneMtx,
    RUNIFORM_boneMtxSlot0,
    RUNIFORM_boneMtxSlot8 = RUNIFORM_boneMtxSlot0 + 8,
    RUNIFORM_boneMtxPalette,
    RUNIFORM_boneCnt,
    RUNIFORM_screenSize,
    RUNIFORM_screenSizeInv,
    RUNIFORM_blurOffset,
    RUNIFORM_maskFlip,
    RUNIFORM_maskMul,
    RUNIFORM_toonDirectLight,
    RUNIFORM__time,
    RUNIFORM_waterDirectLight,
    RUNIFORM_zBlendFactor,
    RUNIFORM_clearColor,
    RUNIFORM_mulColor,
    RUNIFORM_addColor,
    RUNIFORM_alphaMask,
    RUNIFORM_msColor,
    RUNIFORM_uMtxTex0,
    RUNIFORM_uMtxTex1,
    RUNIFORM_uMtxTex2,
    RUNIFORM_normalMat0,
    RUNIFORM_rimColor,
    RUNIFORM_rimPower,
    RUNIFORM_planeFogColor,
    RUNIFORM_depthFogColor,
    RUNIFORM_lightColor,
    RUNIFORM_shininess,
    RUNIFORM_emissionColor,
    RUNIFORM_specularColor,
    RUNIFORM_tex0,
    RUNIFORM_tex1,
    RUNIFORM_tex2,
    RUNIFORM_tex3,
    RUNIFORM_texClip0,
    RUNIFORM_texClip1,
    RUNIFORM_texClip2,
    RUNIFORM_texClip3,
    RUNIFORM_avgLum,
    RUNIFORM_modLum,
    RUNIFORM_bloomScale,
    RUNIFORM_screenSize2,
    RUNIFORM_rippleIntensity,
    RUNIFORM_rippleFreqency,
    RUNIFORM_rippleUVScale,
    RUNIFORM_rippleAspectInv,
    RUNIFORM_rippleBlend,
    RUNIFORM_distortIntensity,
    RUNIFORM_alphaBlend,
    RUNIFORM_trTime,
    RUNIFORM_trVague,
    RUNIFORM_lampCount,
    RUNIFORM_lampPos,
    RUNIFORM_lampVec,
    RUNIFORM_lampDiffuse,
    RUNIFORM_lampAmbient,
    RUNIFORM_lampSupecular1,
    RUNIFORM_lampSupecular2,
    RUNIFORM_lampAttnParam,
    RUNIFORM_lampSpotParam,
    RUNIFORM_toonShaderON,
    RUNIFORM_toonThreshold,
    RUNIFORM_toonSubColor0,
    RUNIFORM_toonSubColor1,
    RUNIFORM_deferredLightInfo,
    RUNIFORM_deferredLightColor,
    RUNIFORM_deferredLightAttenuation,
    RUNIFORM_deferredLightDirectAmbient,
    RUNIFORM_blendFactor,
    RUNIFORM_gradationThreshold,
    RUNIFORM_gradationSubC,
    RUNIFORM_gradationAddC,
    RUNIFORM_gradationOperator,
    RUNIFORM_baseSpEffAlpha,
    RUNIFORM_outlineColor,
    RUNIFORM_multi_lampPos,
    RUNIFORM_multi_lampAmbient,
    RUNIFORM_multi_norMapColor,
    RUNIFORM_multi_radius,
    RUNIFORM_multi_globalAmbient,
    RUNIFORM_COUNT
};

// One row of the uniform table. The count is in floats (or integers): 16
// for a 4 x 4 matrix, 12 for 3 x 4, 9 for 3 x 3, the element count times the
// width for arrays; offset is the first float of a slice of a shared name.
struct RUniformEntry {
    uint16_t id;
    uint16_t nameLength;
    const char* name;
    int32_t valueType;
    int32_t offset;
    int32_t count;
};

namespace RUniformTable {
inline constexpr int32_t kTypeInt = 3;
inline constexpr int32_t kTypeFloat = 8;

// The row of a uniform id, or null outside 0-108.
const RUniformEntry* entry(int32_t id);
} // namespace RUniformTable
