#pragma once

#include "engine/core/RMatrix44.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"

// A texture's used-to-allocated scale as a 4 x 4 matrix, for the shaders'
// texture matrices; identity without a texture.
inline RMatrix44 RTextureScale(const rs_ptr<RTexture>& texture)
{
    RMatrix44 m;
    if (texture && texture->scaledTextureWidth() > 0.0f && texture->scaledTextureHeight() > 0.0f) {
        m.m[0] = texture->scaledImageWidth() / texture->scaledTextureWidth();
        m.m[5] = texture->scaledImageHeight() / texture->scaledTextureHeight();
    }
    return m;
}
