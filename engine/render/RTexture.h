#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/RKeepAliveList.h"
#include "engine/core/RCriticalSection.h"
#include "engine/core/RMemBlock.h"
#include "engine/core/RObjectPool.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RImageDesc.h"

class RFile;
class RImageFileReader;
class RTextureRequest;

enum RTextureFilter : uint8_t {
    RTEXTURE_FILTER_NEAREST = 0,
    RTEXTURE_FILTER_LINEAR = 1,
};

enum RTextureWrap : uint8_t {
    RTEXTURE_WRAP_REPEAT = 0,
    RTEXTURE_WRAP_CLAMP = 1,
    RTEXTURE_WRAP_MIRROR = 2,
};

// The small format number that callers of create and loadImage pass;
// toPixelFormat names its pixel-format code. 12 means the format as stored
// in the file.
using RTextureFormat = uint32_t;

// The renderer's texture: a pixel image in main memory and the GL texture
// that copies it. Pixels may be written on any thread; the GL copy is
// brought up to date on the main thread when a texture stage binds the
// texture (upload). A texture outlives its last user by the keep-alive
// frames of the graphic context (the frame-end pass of the live list), so
// its GL object is always deleted on the main thread. Every operation holds
// the texture lock, which is the live-texture list's lock.
class RTexture : public RKeepAliveObject {
public:
    static constexpr RTextureFormat kFormatAsStored = 12;

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    // "RTexture": serves every texture once the game's set-up has
    // initialised it, the default heap before.
    static constinit RObjectPool s_pool;
    static RCriticalSection& lock() { return RKeepAliveList::textures().lock(); }

    // Empty: no pixels, no GL texture.
    RTexture();
    RTexture(int32_t width, int32_t height, RTextureFormat format, bool directUnpack);
    ~RTexture() override;
    RTexture(const RTexture&) = delete;
    RTexture& operator=(const RTexture&) = delete;

    // setup with the image size equal to the texture size.
    bool create(int32_t width, int32_t height, RTextureFormat format, bool directUnpack);
    bool createWithFormat(int32_t width, int32_t height, uint32_t pixelFormat, bool directUnpack);
    // Releases the previous image and GL texture, then makes both anew for
    // the pixel-format code (mapped to the code of the pixel image). Main
    // thread only. False for a code without a GL upload format or when the
    // device heap gives nothing.
    bool setup(int32_t imageWidth, int32_t imageHeight, int32_t textureWidth, int32_t textureHeight,
               uint32_t pixelFormat, bool directUnpack);
    // The texture of an RTEX, BMP, TGA or PNG file held in memory. Main
    // thread only (it calls setup).
    bool loadImage(const rs_ptr<RMemBlock>& file, RTextureFormat format, bool directUnpack);

    // The texture of a file, made on the main thread while the calling
    // thread waits and keeps running its own task queue; null when the file
    // cannot be read or decoded. The file is a package entry when a package
    // document is given (with its body file, or null), else a file of the
    // directory tree.
    static rs_ptr<RTexture> requestFromFile(const std::u16string& path, const rs_ptr<RMemBlock>& package,
                                            RFile* body, int32_t heapIndex);
    // The first half of a request: reads the file on the calling thread and
    // posts the task that makes and delivers the texture to the main thread.
    static void postCreateTask(const RTextureRequest& request, const std::u16string& path, uint32_t mode,
                               RTextureFormat format, bool directUnpack, const rs_ptr<RMemBlock>& package,
                               RFile* body, int32_t heapIndex);

    // Copies width x height pixels from the source's origin to (x, y) of the
    // pixel image, converting them, and marks the texture dirty. written,
    // when given, receives the width and height actually copied.
    bool writeImage(int32_t x, int32_t y, const RImageDesc& source, int32_t width, int32_t height,
                    uint16_t written[2] = nullptr);
    // Copies a rectangle at (x, y) of the pixel image to the destination's
    // origin, converting it to the destination's format.
    bool readImage(const RImageDesc& destination, int32_t x, int32_t y, int32_t width, int32_t height);
    // Sends the pixel image to the GL texture when both exist and the image
    // changed since; true when it did. Leaves the texture bound.
    bool upload();
    // Zero-fills the pixel image and marks the texture dirty.
    void clear();
    // Deletes the GL texture and frees the pixel image.
    void releaseGpu();

    void setFilter(RTextureFilter filter);
    void setWrap(RTextureWrap wrap);
    void setPixelScale(float scaleX, float scaleY);
    // Whether the pixel image's format carries alpha.
    bool hasAlphaFormat() const;
    // 0 for format numbers without a code (6, 8, 10 and 13 up).
    static uint32_t toPixelFormat(RTextureFormat format);

    // The renderer's default textures: 16 x 16 of one colour, and 128 x 128
    // in 8 x 8 cells, the first colour where the cell coordinates have an odd
    // sum; both RGBA 4444, linear and repeating. Colours hold R in bits 0-7
    // and A in bits 24-31. Null when the texture cannot be made.
    static rs_ptr<RTexture> createSolid16(uint32_t colour);
    static rs_ptr<RTexture> createChecker128(uint32_t first, uint32_t second);

    // For code that fills pixels() itself, under the texture lock: begin
    // before writing, end after (the texture is then dirty).
    void beginPixelWrite();
    void endPixelWrite();
    // A frame buffer rendering into the GL texture holds writing while it is
    // begun, and clears dirty so that no upload copies the stale image over it.
    void setWriting(bool on);
    void setDirty(bool on);

    uint8_t* pixels() const { return m_pixels; }
    uint16_t textureWidth() const { return m_textureWidth; }
    uint16_t textureHeight() const { return m_textureHeight; }
    uint16_t imageWidth() const { return m_imageWidth; }
    uint16_t imageHeight() const { return m_imageHeight; }
    uint32_t dataSize() const { return m_dataSize; }
    uint32_t pitch() const { return m_pitch; }
    uint32_t format() const { return m_format; }
    uint8_t bitsPerPixel() const { return m_bitsPerPixel; }
    bool directUnpack() const { return m_directUnpack; }
    RTextureFilter filter() const { return m_filter; }
    RTextureWrap wrap() const { return m_wrap; }
    bool hasAlpha() const { return m_hasAlpha; }
    bool isWriting() const { return m_writing; }
    bool isDirty() const { return m_dirty; }
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    float scaledImageWidth() const { return m_scaledImageWidth; }
    float scaledImageHeight() const { return m_scaledImageHeight; }
    float scaledTextureWidth() const { return m_scaledTextureWidth; }
    float scaledTextureHeight() const { return m_scaledTextureHeight; }
    bool isCompressed() const { return m_compressed; }
    uint32_t glName() const { return m_glName; }
    uint32_t glFormat() const { return m_glFormat; }
    uint32_t glInternalFormat() const { return m_glInternalFormat; }
    uint32_t glType() const { return m_glType; }

private:
    void updateScaledSizes();
    // Binds the texture and defines level 0 from data (null: undefined).
    void defineLevel0(const void* data);
    // The pixel image as a descriptor (data null without one).
    RImageDesc imageDesc() const;
    // The pixels of a non-RTEX or unmatched RTEX reader, converted.
    bool writeFromReader(RImageFileReader& reader);

    uint8_t* m_pixels = nullptr;
    uint16_t m_textureWidth = 0;
    uint16_t m_textureHeight = 0;
    uint16_t m_imageWidth = 0;
    uint16_t m_imageHeight = 0;
    uint32_t m_dataSize = 0;
    uint32_t m_pitch = 0;
    uint32_t m_format = 0;
    uint8_t m_bitsPerPixel = 0;
    bool m_directUnpack = true;
    RTextureFilter m_filter = RTEXTURE_FILTER_LINEAR;
    RTextureWrap m_wrap = RTEXTURE_WRAP_CLAMP;
    bool m_hasAlpha = false;
    bool m_writing = false;
    bool m_dirty = false;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_scaledImageWidth = 0.0f;
    float m_scaledImageHeight = 0.0f;
    float m_scaledTextureWidth = 0.0f;
    float m_scaledTextureHeight = 0.0f;
    bool m_compressed = false;
    uint32_t m_glName = 0;
    uint32_t m_glFormat = 0;
    uint32_t m_glInternalFormat = 0;
    uint32_t m_glType = 0;
    // The row alignment GL reads the pixel image with.
    int32_t m_unpackAlignment = 4;
};
