/*
 * Writes a decoded picture into the movie's textures, either as separate planes or as rows
 * converted to colour. The uploads share one pattern: check the picture's layout, hold the texture
 * lock throughout, clip to the smaller of picture and texture, and write between beginPixelWrite
 * and endPixelWrite. chooseRowUpload selects the row form that suits the pixel format and the
 * processor.
 */
#include "engine/movie/YuvUpload.h"

#include "engine/core/RScopedLock.h"
#include "engine/movie/YuvRowConverters.h"
#include "engine/render/RPixelFormat.h"

#include <algorithm>
#include <cstring>

namespace movieWin32_libvpx {

namespace {

uint32_t clipped(uint32_t pictureSize, uint16_t textureSize)
{
    return std::min<uint32_t>(pictureSize, textureSize);
}

// A picture in another layout is not uploaded, and the texture keeps what it had.
bool isPlanar420(const vpx_image_t& picture)
{
    return picture.planes[VPX_PLANE_Y] && picture.planes[VPX_PLANE_U] && picture.planes[VPX_PLANE_V]
           && picture.fmt == VPX_IMG_FMT_I420;
}

void uploadRows(const vpx_image_t& picture, RTexture& texture, YuvRowConverter convert)
{
    if (!isPlanar420(picture))
        return;
    RScopedLock guard(RTexture::lock());
    uint8_t* out = texture.pixels();
    if (!out)
        return;
    const uint32_t width = clipped(picture.d_w, texture.imageWidth());
    const uint32_t height = clipped(picture.d_h, texture.imageHeight());
    texture.beginPixelWrite();
    const uint8_t* y = picture.planes[VPX_PLANE_Y];
    const uint8_t* u = picture.planes[VPX_PLANE_U];
    const uint8_t* v = picture.planes[VPX_PLANE_V];
    for (uint32_t row = 0; row < height; ++row) {
        convert(y, u, v, out, static_cast<int32_t>(width));
        y += picture.stride[VPX_PLANE_Y];
        out += texture.pitch();
        // A chroma row serves two luma rows, so U and V move on only after odd rows: rows 0 and 1
        // use chroma row 0, rows 2 and 3 use row 1.
        if (row & 1) {
            u += picture.stride[VPX_PLANE_U];
            v += picture.stride[VPX_PLANE_V];
        }
    }
    texture.endPixelWrite();
}

}

void uploadYuvPlanes(const vpx_image_t& picture, RTexture& frameTexture, RTexture* uvTexture)
{
    if (!isPlanar420(picture))
        return;
    RScopedLock guard(RTexture::lock());
    if (frameTexture.pixels()) {
        const uint32_t width = clipped(picture.d_w, frameTexture.imageWidth());
        const uint32_t height = clipped(picture.d_h, frameTexture.imageHeight());
        frameTexture.beginPixelWrite();
        const uint8_t* y = picture.planes[VPX_PLANE_Y];
        uint8_t* out = frameTexture.pixels();
        for (uint32_t row = 0; row < height; ++row) {
            // Copied row by row because the decoder's stride and the texture's pitch can differ.
            std::memcpy(out, y, width);
            y += picture.stride[VPX_PLANE_Y];
            out += frameTexture.pitch();
        }
        frameTexture.endPixelWrite();
    }
    // The luma is already written here, so a missing U/V texture costs only the colour.
    if (!uvTexture || !uvTexture->pixels() || picture.d_h <= 1)
        return;
    // An odd size has a last chroma column and row of its own.
    const uint32_t width = clipped((picture.d_w + 1) / 2, uvTexture->imageWidth());
    // Rounded up: a picture 5 rows high has 3 chroma rows.
    const uint32_t height = clipped((picture.d_h + 1) / 2, uvTexture->imageHeight());
    uvTexture->beginPixelWrite();
    const uint8_t* u = picture.planes[VPX_PLANE_U];
    const uint8_t* v = picture.planes[VPX_PLANE_V];
    uint8_t* out = uvTexture->pixels();
    for (uint32_t row = 0; row < height; ++row) {
        for (uint32_t i = 0; i < width; ++i) {
            // The width counts U/V pairs, so each texel takes two bytes, U first.
            out[2 * i] = u[i];
            out[2 * i + 1] = v[i];
        }
        u += picture.stride[VPX_PLANE_U];
        v += picture.stride[VPX_PLANE_V];
        out += uvTexture->pitch();
    }
    uvTexture->endPixelWrite();
}

// The row forms write finished colour and ignore the U/V texture; the parameter keeps the
// signature common to all uploads.
void uploadRowsBgraSse2(const vpx_image_t& picture, RTexture& frameTexture, RTexture*)
{
    uploadRows(picture, frameTexture, yuvRowToBgraSse2);
}

void uploadRowsRgbaSse2(const vpx_image_t& picture, RTexture& frameTexture, RTexture*)
{
    uploadRows(picture, frameTexture, yuvRowToRgbaSse2);
}

void uploadRowsBgraSsse3(const vpx_image_t& picture, RTexture& frameTexture, RTexture*)
{
    uploadRows(picture, frameTexture, yuvRowToBgraSsse3);
}

void uploadRowsRgbaSsse3(const vpx_image_t& picture, RTexture& frameTexture, RTexture*)
{
    uploadRows(picture, frameTexture, yuvRowToRgbaSsse3);
}

UploadOperation chooseRowUpload(uint32_t pixelFormat, bool ssse3)
{
    // Any format other than RGBA8888 gets the B, G, R, A byte order.
    if (pixelFormat == RPixelFormat::RGBA8888)
        return ssse3 ? uploadRowsRgbaSsse3 : uploadRowsRgbaSse2;
    return ssse3 ? uploadRowsBgraSsse3 : uploadRowsBgraSse2;
}

}
