#pragma once

#include "engine/render/RTexture.h"

#include <vpx/vpx_image.h>

namespace movieWin32_libvpx {

// Puts a decoded picture into the movie's textures (uvTexture null on the
// colour path). Pictures larger than the textures are clipped to them.
using UploadOperation = void (*)(const vpx_image_t& picture, RTexture& frameTexture, RTexture* uvTexture);

// The shader path: the Y plane into the luminance texture, U and V
// interleaved into the luminance-alpha texture.
void uploadYuvPlanes(const vpx_image_t& picture, RTexture& frameTexture, RTexture* uvTexture);

// The colour path: each row converted into the 32-bit texture.
void uploadRowsBgraSse2(const vpx_image_t& picture, RTexture& frameTexture, RTexture* uvTexture);
void uploadRowsRgbaSse2(const vpx_image_t& picture, RTexture& frameTexture, RTexture* uvTexture);
void uploadRowsBgraSsse3(const vpx_image_t& picture, RTexture& frameTexture, RTexture* uvTexture);
void uploadRowsRgbaSsse3(const vpx_image_t& picture, RTexture& frameTexture, RTexture* uvTexture);

// The colour path's operation for a texture's pixel-format code (2 is RGBA
// byte order) and the processor.
UploadOperation chooseRowUpload(uint32_t pixelFormat, bool ssse3);

}
