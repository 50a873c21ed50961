#pragma once

#include <array>
#include <cstdint>

#include "engine/core/RObject.h"
#include "engine/core/RObjectPool.h"
#include "engine/core/RVector4.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/ShaderParamEx.h"

class RShader;

// What a mesh is drawn with: the shader id (type), the lighting colours the
// draw core combines with the lights, the rim light, the deferred-light
// vectors and the per-shader parameter set. Main thread.
class RMaterial : public RObject, public ShaderParamExSet {
public:
    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    // "RMaterial", 256 blocks per chunk once the game's set-up initialises it.
    static constinit RObjectPool s_pool;
    // The toon-gradation subtract colour that every type-20 material starts with.
    static std::array<float, 3> s_gradationSubColorDefault;

    // Rim power and colour set; the maker sets the colours (as a rule with
    // setDefaults). Type 20 gets the toon-gradation values, types 22 and 23
    // their own kind.
    explicit RMaterial(int32_t materialType);
    RMaterial(const RMaterial&) = delete;
    RMaterial& operator=(const RMaterial&) = delete;

    // The colours, shininess and rim light; type, parameters and
    // deferred-light vectors stay.
    void setDefaults();
    // A copy drawn with another shader: only type 20 keeps parameters (the
    // source's toon-gradation values, or the defaults when it has none).
    // Null when no block is left.
    virtual RMaterial* cloneWithType(int32_t materialType) const;
    virtual RMaterial* clone() const;
    // The shader of the type, null for an empty slot.
    rs_ptr<RShader> getShader() const;

    int32_t type = 0;
    RVector4 ambient;
    RVector4 diffuse;
    RVector4 specular;
    RVector4 emission;
    float shininess = 0.0f;
    float rimPower = 6.0f;
    RVector4 rimColor{0.25f, 0.125f, 0.25f, 1.0f};
    // Carried by the copies.
    uint32_t extra = 0;
    RVector4 deferredLightInfo;
    RVector4 deferredLightColor;
    RVector4 deferredLightAttenuation;

private:
    void setGradationDefaults();
};
