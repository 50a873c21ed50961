/*
 * Keeps a pixel image in memory and a GL texture made from it, both sized and described by one
 * format code. Creation and loading both go through setup, which drops the old pair, resolves the
 * code through two tables, then allocates zeroed pixels and an undefined GL level 0. Loading then
 * fills the pixels, either by a straight copy or by a converting one. Pixel writes set the dirty
 * flag, and upload sends the image to GL and clears it. Public operations nest under one shared
 * lock, so that lock has to be re-entrant.
 */
#include <GL/glew.h>

#include "engine/render/RTexture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/RHeapTable.h"
#include "engine/core/RScopedLock.h"
#include "engine/core/RSystem.h"
#include "engine/core/RTaskQueue.h"
#include "engine/fs/RFile.h"
#include "engine/render/CreateTextureTask.h"
#include "engine/render/RGlCaps.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RImageFileReader.h"
#include "engine/render/RImageUtil.h"
#include "engine/render/RPixelFormat.h"
#include "engine/render/RTextureFuture.h"
#include "engine/render/RTextureRequest.h"
#include "platform/sys/SysThread.h"

// Constant-initialised, so the pool object exists before any dynamic initialiser that might create
// a texture.
constinit RObjectPool RTexture::s_pool;

namespace {

constexpr size_t kPixelAlignment = 128;

// Requested codes that carry layout or class bits, and the code of the
// pixel image that stands for them.
struct CodeMapping {
    uint32_t requested;
    uint32_t code;
    // Makes setup round both texture sides up to powers of two, even when the resulting code is
    // not a compressed one.
    bool powerOfTwo;
};

// Requested codes must stay unique, since setup stops at the first match. A code missing here is
// used unchanged, so codes listed in kUploadFormats can be requested directly. For example,
// 0x20000D becomes 10, which is uploaded as 16-bit GL_RGBA.
constexpr CodeMapping kCodeMappings[] = {
    {0x11002, 1, true}, {0x11014, 1, true}, {0x12002, 1, true}, {0x12014, 1, true},
    {0x101002, 1, false}, {0x101014, 1, false}, {0x200004, 1, false}, {0x400002, 1, false},
    {0x800002, 1, false}, {0x800003, 1, false}, {0x800004, 1, false}, {0x8000003, 1, false},
    {0x8000004, 1, false}, {0x9000003, 1, false}, {0x9000004, 1, false},
    {0x2000001, 3, false}, {0x2000002, 3, false}, {0xA000001, 3, false}, {0xA000002, 3, false},
    {0x20000D, 10, false}, {0x40000D, 10, false}, {0x80000C, 10, false}, {0x200000C, 10, false},
    {0x200000D, 10, false},
    {0x200015, 21, false}, {0x400014, 21, false}, {0x1000003, 21, false}, {0x1000004, 21, false},
    {0x1800003, 21, false}, {0x1800004, 21, false},
    {0x20001F, 30, false}, {0x40001E, 30, false}, {0x200001E, 30, false}, {0x200001F, 30, false},
    {0x1000001E, 30, false}, {0x1080001E, 30, false},
    {0x200028, 40, false}, {0x20002B, 40, false}, {0x400028, 40, false}, {0x800028, 40, false},
    {0x2000028, 40, false},
    {0x33, 50, false}, {0x200032, 50, false}, {0x200034, 50, false}, {0x400033, 50, false},
    {0x800032, 50, false}, {0x800033, 50, false}, {0x2000032, 50, false},
    {0x20003C, 60, false}, {0x20003D, 60, false}, {0x40003C, 60, false}, {0x80003C, 60, false},
    {0x200003C, 60, false},
    {0x481002, 0x81002, true}, {0x2081002, 0x81002, true},
    {0x481014, 0x81014, true}, {0x2081014, 0x81014, true},
    {0x482002, 0x82002, true}, {0x2082002, 0x82002, true},
    {0x484002, 0x84002, true}, {0x2084002, 0x84002, true},
};

// How GL takes a pixel image of one code. The unpack alignment divides
// every row pitch of the code, so GL never reads rows skewed or past the
// image: 24-bit rows are tight (alignment 1) and 48-bit half-float rows
// are 2-aligned.
struct UploadFormat {
    uint32_t code;
    // For the compressed codes this is the average over a block: DXT1 stores 16 pixels in 8 bytes,
    // hence 4 bits, and DXT3 and DXT5 store them in 16 bytes, hence 8.
    uint8_t bitsPerPixel;
    // Format and type are 0 for compressed codes, because defineLevel0 passes neither to
    // glCompressedTexImage2D.
    GLenum format;
    GLenum internalFormat;
    GLenum type;
    // A 16-bit row of 3 pixels is 6 bytes. With alignment 2 GL steps 6 bytes to the next row; with
    // 4 it would step 8 and drift away from m_pitch.
    GLint unpackAlignment;
    bool compressed;
};

constexpr UploadFormat kUploadFormats[] = {
    {1, 32, GL_BGRA, GL_RGBA, GL_UNSIGNED_BYTE, 4, false},
    {2, 32, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 4, false},
    {3, 32, GL_BGRA, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8, 4, false},
    {4, 32, GL_RGBA, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8, 4, false},
    {10, 16, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, false},
    {11, 16, GL_BGRA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, false},
    {12, 16, GL_BGRA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2, false},
    {13, 16, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2, false},
    {20, 24, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 1, false},
    {21, 24, GL_BGR, GL_RGB, GL_UNSIGNED_BYTE, 1, false},
    {30, 16, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5_REV, 2, false},
    {31, 16, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, false},
    {32, 48, GL_RGB, GL_RGB16F, GL_HALF_FLOAT, 2, false},
    {40, 8, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 1, false},
    {100, 8, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 1, false},
    {50, 16, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 2, false},
    {60, 8, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 1, false},
    {0x81002, 4, 0, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 1, true},
    {0x81014, 4, 0, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 1, true},
    {0x82002, 8, 0, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 1, true},
    {0x84002, 8, 0, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 1, true},
};

// Returns null for a code that GL cannot be given, which setup turns into failure before anything
// is allocated.
const UploadFormat* findUploadFormat(uint32_t code)
{
    for (const UploadFormat& f : kUploadFormats)
        if (f.code == code)
            return &f;
    return nullptr;
}

// Rounds up, leaving exact powers alone: 100 gives 128, 128 stays 128, and 0 gives 1.
uint16_t nextPowerOfTwo(uint16_t n)
{
    uint32_t p = 1;
    while (p < n)
        p <<= 1;
    // Without the cap, 40000 would reach 0x10000, which becomes 0 when cut to 16 bits.
    return static_cast<uint16_t>(std::min<uint32_t>(p, 0x8000));
}

// Negative sizes become 0 and large ones the GL limit. The clamp must come before the narrowing
// cast, or an oversized value would wrap to a small one.
uint16_t clampSize(int32_t size)
{
    return static_cast<uint16_t>(std::clamp<int32_t>(size, 0, RGlCaps::maxTextureSize));
}

} // namespace

RTexture::RTexture()
    : RKeepAliveObject(RKeepAliveList::textures(), RGraphicContext::currentKeepAliveFrames())
{
    updateScaledSizes();
}

RTexture::RTexture(int32_t width, int32_t height, RTextureFormat format, bool directUnpack)
    : RTexture()
{
    // The result of create is dropped here. A caller can detect failure by pixels() being null,
    // since both failure paths of setup leave it so.
    create(width, height, format, directUnpack);
}

RTexture::~RTexture()
{
    RScopedLock guard(lock());
    releaseGpu();
}

bool RTexture::create(int32_t width, int32_t height, RTextureFormat format, bool directUnpack)
{
    return setup(width, height, width, height, toPixelFormat(format), directUnpack);
}

bool RTexture::createWithFormat(int32_t width, int32_t height, uint32_t pixelFormat, bool directUnpack)
{
    return setup(width, height, width, height, pixelFormat, directUnpack);
}

// The old image and GL texture are gone even when this fails, so a failed call leaves the object
// without pixels rather than with its former content. Filter and wrap return to linear and clamp
// on success, so callers must set their own choice afterwards; the pixel scale is kept.
bool RTexture::setup(int32_t imageWidth, int32_t imageHeight, int32_t textureWidth, int32_t textureHeight,
                     uint32_t pixelFormat, bool directUnpack)
{
    // Held to the end so that another thread working under the lock never meets the sizes of one
    // image with the pixels of another.
    RScopedLock guard(lock());
    releaseGpu();
    m_textureWidth = clampSize(textureWidth);
    m_textureHeight = clampSize(textureHeight);
    // The image size is limited before the texture is rounded up. A 100 x 50 request with a
    // power-of-two code gives a 128 x 64 texture whose image stays 100 x 50.
    m_imageWidth = std::min(clampSize(imageWidth), m_textureWidth);
    m_imageHeight = std::min(clampSize(imageHeight), m_textureHeight);
    m_format = pixelFormat;
    m_directUnpack = directUnpack;
    // Stays false for created textures; only loadImage sets it, from what the file's reader
    // reports.
    m_hasAlpha = false;
    m_compressed = false;

    bool powerOfTwo = false;
    for (const CodeMapping& m : kCodeMappings) {
        if (m.requested == pixelFormat) {
            m_format = m.code;
            powerOfTwo = m.powerOfTwo;
            break;
        }
    }
    const UploadFormat* upload = findUploadFormat(m_format);
    if (!upload)
        return false;
    if (powerOfTwo || upload->compressed) {
        m_textureWidth = nextPowerOfTwo(m_textureWidth);
        m_textureHeight = nextPowerOfTwo(m_textureHeight);
    }
    m_bitsPerPixel = upload->bitsPerPixel;
    m_compressed = upload->compressed;
    m_glFormat = upload->format;
    m_glInternalFormat = upload->internalFormat;
    m_glType = upload->type;
    m_unpackAlignment = upload->unpackAlignment;
    // Compressed blocks cover four columns and four rows: a texture of 1 or
    // 2 columns or rows still stores (and uploads) whole blocks.
    const uint32_t storedWidth = m_compressed ? (m_textureWidth + 3u) / 4u * 4u : m_textureWidth;
    // Bytes per pixel row, also for compressed codes. A 2 x 2 DXT1 texture is stored as 4 x 4: the
    // pitch is 4 * 4 / 8 = 2 bytes, and 4 rows give 8 bytes, exactly one block.
    m_pitch = storedWidth * m_bitsPerPixel / 8;
    m_dataSize = (m_compressed ? (m_textureHeight + 3u) / 4u * 4u : m_textureHeight) * m_pitch;
    // At least one byte is requested, so a texture with a zero side still gets a pointer and null
    // can only mean that the allocation failed.
    m_pixels = static_cast<uint8_t*>(RHeapTable::allocFrom(RHeapTable::kDevice, std::max<size_t>(m_dataSize, 1),
                                                           kPixelAlignment));
    if (!m_pixels)
        return false;
    // Zeroed, so that whatever a load leaves unwritten is transparent black.
    std::memset(m_pixels, 0, m_dataSize);

    GLuint name = 0;
    glGenTextures(1, &name);
    m_glName = name;
    // Null data only reserves level 0 in GL. The zeroed pixels reach it with the first upload,
    // which the dirty flag set below allows.
    defineLevel0(nullptr);
    m_wrap = RTEXTURE_WRAP_CLAMP;
    m_filter = RTEXTURE_FILTER_LINEAR;
    m_writing = false;
    m_dirty = true;
    updateScaledSizes();
    return true;
}

// Sizes the texture from the file's header through setup, then fills it by one of two routes: a
// plain copy when the stored layout matches, or writeFromReader when pixels must be converted or
// rows moved.
bool RTexture::loadImage(const rs_ptr<RMemBlock>& file, RTextureFormat format, bool directUnpack)
{
    RScopedLock guard(lock());
    const rs_ptr<RImageFileReader> reader = RImageFileReader::create(file);
    if (!reader)
        return false;
    const bool rtex = reader->getKind() == RIMAGE_FILE_RTEX;
    uint32_t code = toPixelFormat(format);
    // toPixelFormat has no entry for this number and returns 0, so the code has to be replaced
    // here. RTEX files keep their own code; other kinds become BGRA8888.
    if (format == kFormatAsStored)
        code = rtex ? reader->getFormat() : RPixelFormat::BGRA8888;
    const int32_t readerTextureWidth = reader->getTextureWidth();
    const int32_t readerTextureHeight = reader->getTextureHeight();
    if (!setup(readerTextureWidth, readerTextureHeight, readerTextureWidth, readerTextureHeight, code, directUnpack))
        return false;

    // setup may have clamped or rounded the sides. A file 100 wide with a power-of-two code gets a
    // texture 128 wide, so its rows no longer line up and it takes the converting route.
    const bool sameSize = m_textureWidth == readerTextureWidth && m_textureHeight == readerTextureHeight;
    // Stored bytes are taken as they are only when they are laid out as the
    // pixel image is, row for row.
    const bool samePitch = reader->getPitch() == static_cast<int32_t>(m_pitch);
    // Packed data takes the direct route only if the caller asked for directUnpack; otherwise
    // writeFromReader unpacks it inside the reader first.
    const bool direct = (!reader->isPacked() || directUnpack) && rtex && sameSize && reader->getFormat() == m_format
                        && samePitch;
    if (direct) {
        if (reader->isPacked()) {
            if (!reader->unpackInto(m_pixels, m_dataSize))
                return false;
        } else {
            std::memcpy(m_pixels, reader->getData(), m_dataSize);
        }
        // setup was given the texture size as the image size, so the real image size is put in
        // here, limited to what the texture holds.
        m_imageWidth = static_cast<uint16_t>(std::min<int32_t>(reader->getWidth(), m_textureWidth));
        m_imageHeight = static_cast<uint16_t>(std::min<int32_t>(reader->getHeight(), m_textureHeight));
    } else if (m_pixels) {
        if (!writeFromReader(*reader))
            return false;
    }
    m_hasAlpha = reader->hasAlpha();
    // The image size changed after setup computed the scaled values, so they must be derived
    // again.
    updateScaledSizes();
    return true;
}

// Turns the asynchronous request into a blocking call. The future holds its own reference to the
// shared state, so the result can still be read after the task has gone.
rs_ptr<RTexture> RTexture::requestFromFile(const std::u16string& path, const rs_ptr<RMemBlock>& package, RFile* body,
                                           int32_t heapIndex)
{
    const RTextureRequest request;
    const RTextureFuture future(request);
    postCreateTask(request, path, RFileMode::kLoader, kFormatAsStored, true, package, body, heapIndex);
    // On the main thread the first help runs the task in place, so the loop
    // ends in its first turn without yielding.
    for (;;) {
        future.help();
        // Tasks posted to this thread keep running during the wait; if the main thread were
        // waiting for one of them, neither side could otherwise proceed.
        if (RTaskQueue* own = RTaskQueue::findByThread(RSystem::currentThreadId()))
            own->runPending();
        if (future.isReady())
            return future.result();
        // help returns at once when the task no longer exists, so yielding keeps the loop from
        // holding the processor.
        qx::sys::yieldThread();
    }
}

void RTexture::postCreateTask(const RTextureRequest& request, const std::u16string& path, uint32_t mode,
                              RTextureFormat format, bool directUnpack, const rs_ptr<RMemBlock>& package, RFile* body,
                              int32_t heapIndex)
{
    RFileLoadOptions options;
    options.heapIndex = heapIndex;
    options.alignment = 4;
    options.mode = mode;
    options.document = package;
    options.bodyFile = body;
    rs_ptr<RTask> task(new CreateTextureTask(request, RFile::loadWhole(options, path), format, directUnpack));
    // Recorded before posting, so a waiter can already find the task when it becomes runnable. The
    // state keeps only a weak record and does not prolong the task's life.
    request.setTask(task);
    // A refused task goes with the last reference here and delivers null.
    RTask::post(task.get());
}

bool RTexture::writeFromReader(RImageFileReader& reader)
{
    if (reader.isPacked() && !reader.unpack(RHeapTable::kMain, 16))
        return false;
    RImageDesc source;
    // The reference is kept until the copy below is done, because source.data is a bare pointer.
    const rs_ptr<RMemBlock> held = reader.describe(source);
    if (!held || !source.data)
        return false;
    uint16_t written[2] = {0, 0};
    if (!writeImage(0, 0, source, reader.getTextureWidth(), reader.getTextureHeight(), written))
        return false;
    // The copy covers the file's whole texture area, which may include padding, so the image size
    // is the smaller of what was copied and the file's real image size.
    m_imageWidth = static_cast<uint16_t>(std::min<int32_t>(written[0], reader.getWidth()));
    m_imageHeight = static_cast<uint16_t>(std::min<int32_t>(written[1], reader.getHeight()));
    return true;
}

bool RTexture::writeImage(int32_t x, int32_t y, const RImageDesc& source, int32_t width, int32_t height,
                          uint16_t written[2])
{
    RScopedLock guard(lock());
    if (!m_pixels)
        return false;
    m_writing = true;
    RImageCopyInfo info;
    const bool copied = RImageUtil::copyRect(imageDesc(), x, y, source, 0, 0, width, height, &info);
    m_writing = false;
    // Set even when the copy reports failure, so any pixels it did change still reach GL.
    m_dirty = true;
    if (written) {
        written[0] = info.copiedWidth;
        written[1] = info.copiedHeight;
    }
    return copied;
}

// The mirror of writeImage: the pixel image is the source, and neither the writing nor the dirty
// flag changes.
bool RTexture::readImage(const RImageDesc& destination, int32_t x, int32_t y, int32_t width, int32_t height)
{
    RScopedLock guard(lock());
    if (!m_pixels)
        return false;
    return RImageUtil::copyRect(destination, 0, 0, imageDesc(), x, y, width, height, nullptr);
}

// False also means that there was nothing to send, so it is not by itself an error. It makes GL
// calls and needs the thread that owns the context.
bool RTexture::upload()
{
    RScopedLock guard(lock());
    if (!m_pixels || !m_glName || !m_dirty)
        return false;
    defineLevel0(m_pixels);
    m_dirty = false;
    return true;
}

void RTexture::defineLevel0(const void* data)
{
    glBindTexture(GL_TEXTURE_2D, m_glName);
    // Set every time: another texture may have changed the row alignment.
    glPixelStorei(GL_UNPACK_ALIGNMENT, m_unpackAlignment);
    // The compressed call takes the byte count explicitly, and it must match whole blocks; this is
    // why setup rounds the stored size up to multiples of four.
    if (m_compressed)
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, m_glInternalFormat, m_textureWidth, m_textureHeight, 0,
                               static_cast<GLsizei>(m_dataSize), data);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(m_glInternalFormat), m_textureWidth, m_textureHeight, 0,
                     m_glFormat, m_glType, data);
}

void RTexture::clear()
{
    RScopedLock guard(lock());
    if (!m_pixels)
        return;
    std::memset(m_pixels, 0, m_dataSize);
    m_dirty = true;
}

// Safe to repeat, since each handle is cleared once released. Afterwards writeImage, readImage,
// upload and clear return early on the null pixels until setup runs again.
void RTexture::releaseGpu()
{
    RScopedLock guard(lock());
    if (m_glName) {
        const GLuint name = m_glName;
        glDeleteTextures(1, &name);
        m_glName = 0;
    }
    if (m_pixels) {
        RHeapTable::freeTo(RHeapTable::kDevice, m_pixels);
        m_pixels = nullptr;
    }
}

// Only records the choice. No GL call is made and the image does not become dirty.
void RTexture::setFilter(RTextureFilter filter)
{
    RScopedLock guard(lock());
    m_filter = filter;
}

void RTexture::setWrap(RTextureWrap wrap)
{
    RScopedLock guard(lock());
    m_wrap = wrap;
}

void RTexture::setPixelScale(float scaleX, float scaleY)
{
    RScopedLock guard(lock());
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    updateScaledSizes();
}

bool RTexture::hasAlphaFormat() const
{
    RScopedLock guard(lock());
    if (m_format & ((1u << 24) | (1u << 26)))
        return false;
    // The low 12 bits hold the base code even for compressed formats: 0x81002 gives 2, which has
    // alpha, while 0x81014 gives 20, which does not.
    switch (m_format & 0xFFF) {
    case 1: case 2: case 3: case 4:
    case 10: case 11: case 12: case 13:
    case 50: case 51: case 52: case 53:
    case 60: case 61: case 100: case 101: case 110: case 111: case 120: case 121:
        return true;
    default:
        return false;
    }
}

uint32_t RTexture::toPixelFormat(RTextureFormat format)
{
    switch (format) {
    case 0: return RPixelFormat::BGRA8888;
    case 1: return RPixelFormat::RGBA4444;
    case 2: return RPixelFormat::BGR888;
    case 3: return RPixelFormat::RGB565;
    case 4: return 32;
    case 5: return RPixelFormat::L8;
    case 7: return RPixelFormat::LA88;
    case 9: return RPixelFormat::A8;
    case 11: return RPixelFormat::INDEX8;
    // No table has an entry for code 0, so setup refuses it.
    default: return 0;
    }
}

rs_ptr<RTexture> RTexture::createSolid16(uint32_t colour)
{
    rs_ptr<RTexture> texture(new RTexture());
    RScopedLock guard(lock());
    if (!texture->create(16, 16, 1, true))
        return nullptr;
    texture->beginPixelWrite();
    RImageUtil::fillRect(texture->imageDesc(), 0, 0, 16, 16, colour);
    texture->endPixelWrite();
    // Set after create, because setup resets both values; the wrap would otherwise stay at clamp.
    texture->m_filter = RTEXTURE_FILTER_LINEAR;
    texture->m_wrap = RTEXTURE_WRAP_REPEAT;
    return texture;
}

rs_ptr<RTexture> RTexture::createChecker128(uint32_t first, uint32_t second)
{
    rs_ptr<RTexture> texture(new RTexture());
    RScopedLock guard(lock());
    if (!texture->create(128, 128, 1, true))
        return nullptr;
    texture->beginPixelWrite();
    const RImageDesc desc = texture->imageDesc();
    for (int32_t j = 0; j < 16; ++j)
        for (int32_t i = 0; i < 16; ++i)
            RImageUtil::fillRect(desc, i * 8, j * 8, 8, 8, (i + j) % 2 ? first : second);
    texture->endPixelWrite();
    texture->m_filter = RTEXTURE_FILTER_LINEAR;
    texture->m_wrap = RTEXTURE_WRAP_REPEAT;
    return texture;
}

void RTexture::beginPixelWrite()
{
    RScopedLock guard(lock());
    m_writing = true;
}

void RTexture::endPixelWrite()
{
    RScopedLock guard(lock());
    m_writing = false;
    m_dirty = true;
}

void RTexture::setWriting(bool on)
{
    RScopedLock guard(lock());
    m_writing = on;
}

void RTexture::setDirty(bool on)
{
    RScopedLock guard(lock());
    m_dirty = on;
}

// The quotients are cached, so this must run after every change of a size or a scale. An image 200
// wide with scaleX 2 gives 100.
void RTexture::updateScaledSizes()
{
    m_scaledImageWidth = m_imageWidth / m_scaleX;
    m_scaledImageHeight = m_imageHeight / m_scaleY;
    m_scaledTextureWidth = m_textureWidth / m_scaleX;
    m_scaledTextureHeight = m_textureHeight / m_scaleY;
}

// Takes no lock and hands out the bare pixel pointer, so the caller must hold the lock until it
// has finished with the descriptor; setup or releaseGpu would free the memory. The size is the
// texture's, not the image's, so copies may reach the padding.
RImageDesc RTexture::imageDesc() const
{
    RImageDesc desc;
    desc.data = m_pixels;
    desc.format = m_format;
    desc.width = m_textureWidth;
    desc.height = m_textureHeight;
    desc.bitsPerPixel = m_bitsPerPixel;
    desc.pitch = static_cast<int32_t>(m_pitch);
    return desc;
}
