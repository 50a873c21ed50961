/*
 * Stateless default answers, so a drawable overrides just the queries it can serve and inherits an
 * empty upload.
 */
#include "engine/scene/RShaderUniformServer.h"

const float* RShaderUniformServer::findUniformData(int32_t) const
{
    return nullptr;
}

int32_t RShaderUniformServer::getUniformInt(int32_t) const
{
    return 0;
}

bool RShaderUniformServer::hasUniformFlag(int32_t) const
{
    return false;
}

void RShaderUniformServer::uploadUniforms(const RShader&) {}
