/*
 * Builds and copies materials, keeping each parameter set in step with the shader id it is meant
 * for. The constructor chooses the set from the id, while a copy starts blank, takes over the
 * colours, rim light and deferred-light vectors, and then gets toon-gradation values only if its
 * new type uses them.
 */
#include "engine/render/RMaterial.h"

#include "engine/render/RShader.h"
#include "engine/render/RShaderTable.h"

constinit RObjectPool RMaterial::s_pool;
std::array<float, 3> RMaterial::s_gradationSubColorDefault{0.1f, 0.24f, 0.1f};

namespace {

// The toon-gradation values: threshold at 4, add colour at 16, subtract
// colour at 28, operator at 40, alpha at 44, z-blend factor at 48.
constexpr int32_t kGradationFirst = 4;
// Exclusive end: steps of 4 from kGradationFirst visit offsets 4 to 60, which is 15 values.
constexpr int32_t kGradationEnd = 64;

} // namespace

RMaterial::RMaterial(int32_t materialType) : type(materialType)
{
    if (type == QX_SHADER_ID_TOON_GRADATION)
        setGradationDefaults();
    else if (type == QX_SHADER_ID_MULTI_LIGHT || type == QX_SHADER_ID_MULTI_NORMALMAP_LIGHT)
        paramKind = type;
}

void RMaterial::setGradationDefaults()
{
    paramKind = QX_SHADER_ID_TOON_GRADATION;
    const float threshold[3] = {0.95f, 0.85f, 0.0f};
    const float add[3] = {0.05f, 0.05f, 0.01f};
    for (int32_t i = 0; i < 3; ++i) {
        // For i = 2 the three calls write offsets 12, 24 and 36, the last component of each
        // colour.
        setValue(4 + i * 4, threshold[i]);
        setValue(16 + i * 4, add[i]);
        // Read at this moment, so changing the static affects only materials given their defaults
        // afterwards.
        setValue(28 + i * 4, s_gradationSubColorDefault[static_cast<size_t>(i)]);
    }
    setIntValue(40, 0);
    setValue(44, 0.1f);
    for (int32_t offset = 48; offset < kGradationEnd; offset += 4)
        setValue(offset, 0.0f);
}

void RMaterial::setDefaults()
{
    rimPower = 6.0f;
    rimColor = {0.25f, 0.125f, 0.25f, 1.0f};
    ambient = {0.5f, 0.5f, 0.5f, 1.0f};
    diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    specular = {1.0f, 1.0f, 1.0f, 1.0f};
    emission = {0.0f, 0.0f, 0.0f, 1.0f};
    shininess = 0.0f;
}

RMaterial* RMaterial::cloneWithType(int32_t materialType) const
{
    // Type 0 makes the constructor skip its parameter set-up; the real type is assigned afterwards
    // and the parameters are decided at the end.
    RMaterial* copy = new RMaterial(0);
    // The class's operator new is noexcept, so a null block gives a null pointer here without
    // running the constructor.
    if (!copy)
        return nullptr;
    copy->type = materialType;
    copy->ambient = ambient;
    copy->diffuse = diffuse;
    copy->specular = specular;
    copy->emission = emission;
    copy->shininess = shininess;
    copy->rimPower = rimPower;
    copy->rimColor = rimColor;
    copy->extra = extra;
    copy->deferredLightInfo = deferredLightInfo;
    copy->deferredLightColor = deferredLightColor;
    copy->deferredLightAttenuation = deferredLightAttenuation;
    if (materialType == QX_SHADER_ID_TOON_GRADATION) {
        // A source without toon-gradation values has none to give.
        if (paramKind != QX_SHADER_ID_TOON_GRADATION) {
            copy->setGradationDefaults();
        } else {
            copy->paramKind = QX_SHADER_ID_TOON_GRADATION;
            // The int accessors serve the float slots and the int operator at 40 alike, so one
            // loop covers them.
            for (int32_t offset = kGradationFirst; offset < kGradationEnd; offset += 4)
                copy->setIntValue(offset, intValue(offset));
        }
    }
    return copy;
}

RMaterial* RMaterial::clone() const
{
    return cloneWithType(type);
}

rs_ptr<RShader> RMaterial::getShader() const
{
    return RShader::get(type);
}
