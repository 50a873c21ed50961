#pragma once

#include <cstdint>

class RShader;

// How the draw core asks a drawable for its own shader uniforms. The base
// answers that it has none.
class RShaderUniformServer {
public:
    virtual ~RShaderUniformServer() = default;

    // The float data of uniform id, or null.
    virtual const float* findUniformData(int32_t id) const;
    virtual int32_t getUniformInt(int32_t id) const;
    virtual bool hasUniformFlag(int32_t id) const;
    // Uploads the drawable's uniforms for the shader being drawn with.
    virtual void uploadUniforms(const RShader& shader);
};
