/*
 * Opens one window and GL context through the engine's adapter for the whole process, and reads
 * pixels and textures back from it. The first open() does the set-up and registers the clean-up at
 * exit; later calls make the context current and refresh the capabilities. The reading methods
 * need that context current, so open() must have returned true before them. They change GL state
 * as they go: the pack alignment, the read buffer and the 2D texture binding are not restored.
 */
#include <GL/glew.h>

#include "tests/support/GlTestContext.h"

#include "engine/app/RAppRenderer.h"
#include "engine/core/RByteReader.h"
#include "engine/core/RSystem.h"
#include "engine/core/RTaskQueue.h"
#include "engine/render/RGlCaps.h"
#include "engine/render/RWglAdapter.h"
#include "tests/support/FakeScreenTable.h"

#include <cstdlib>

namespace qx::test {

namespace {

// Tried with a null adapter means that the one attempt failed.
RWglAdapter* g_adapter = nullptr;
bool g_tried = false;

// Tasks still queued after finalize() run while the adapter exists, and the global pointer is
// cleared before the object is deleted.
void closeAtExit()
{
    g_adapter->finalize();
    GlTestContext::runMainTasks();
    RGraphicApiAdapter::setAdapter(nullptr);
    delete g_adapter;
    g_adapter = nullptr;
}

// 0 for a format not listed, which makes pixelBytes() return 0 as well.
int32_t componentCount(uint32_t format)
{
    switch (format) {
    case GL_RGBA:
    case GL_BGRA:
        return 4;
    case GL_RGB:
    case GL_BGR:
        return 3;
    case GL_RG:
    case GL_LUMINANCE_ALPHA:
        return 2;
    case GL_RED:
    case GL_ALPHA:
    case GL_LUMINANCE:
    case GL_DEPTH_COMPONENT:
        return 1;
    default:
        return 0;
    }
}

// What the adapter measured at start-up, again: a test may have changed it.
void readCaps()
{
    RGlCaps::setVersions(reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                         reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION)));
    // GL leaves the variable alone when the query fails, so textureSizeFrom() then gets -1.
    GLint maxTexture = -1;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    RGlCaps::maxTextureSize = RGlCaps::textureSizeFrom(maxTexture);
}

} // namespace

bool GlTestContext::open()
{
    if (g_tried) {
        if (!g_adapter)
            return false;
        // A test of the adapter itself may have made and dropped a context of its own.
        auto& window = const_cast<qx::platform::SdlGlWindow&>(g_adapter->nativeWindow());
        if (!window.isContextCurrent())
            window.makeCurrent();
        // Needs the context made current above, as glGetString has nothing to report without one.
        readCaps();
        return true;
    }
    // Set before the first step that can fail, so that each early return counts as the one
    // attempt.
    g_tried = true;
    GlTestHarness::useX11();
    if (!GlTestHarness::hasDisplay())
        return false;
    RSystem::initialize();
    // The adapter takes its logical size from the screen table; a program
    // without a graphic context of its own gets a 1280 x 720 stand-in.
    FakeScreenTable screens;
    // A renderer that is already installed is left in place.
    RAppRenderer* installed = RAppRenderer::get();
    if (!installed)
        RAppRenderer::install(&screens);
    auto* adapter = new RWglAdapter();
    RGraphicApiAdapter::setAdapter(adapter);
    const bool ok = adapter->initialize(1.0f, 1.0f);
    if (ok)
        adapter->setSizeAndScale(1280, 720, 1.0f, 1.0f);
    runMainTasks();
    if (!installed)
        RAppRenderer::install(nullptr);
    if (!ok) {
        adapter->finalize();
        RGraphicApiAdapter::setAdapter(nullptr);
        delete adapter;
        return false;
    }
    // Must be set before the handler can run, since closeAtExit() uses it unchecked.
    g_adapter = adapter;
    // Registered after the window layer's statics exist, so it runs before they go.
    std::atexit(&closeAtExit);
    return true;
}

RWglAdapter& GlTestContext::adapter()
{
    // Valid only after open() has returned true; the pointer is null before that.
    return *g_adapter;
}

void GlTestContext::runMainTasks()
{
    // Looks up the queue of the calling thread, and does nothing when that thread has none.
    if (RTaskQueue* q = RTaskQueue::findByThread(RSystem::currentThreadId()))
        q->runPending();
}

std::vector<uint8_t> GlTestContext::readBackBuffer(int32_t x, int32_t y, int32_t width, int32_t height)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    // Keeps rows tightly packed. With an alignment of 8, the second row of a 1 x 2 read would
    // start at byte 8, the end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

uint32_t GlTestContext::readBackBufferPixel(int32_t x, int32_t y)
{
    // The bytes arrive as R, G, B, A: 11 22 33 FF gives 0xFF332211.
    const std::vector<uint8_t> p = readBackBuffer(x, y, 1, 1);
    uint32_t pixel = 0;
    RByteReader(p.data(), p.size()).u32(pixel);
    return pixel;
}

int32_t GlTestContext::pixelBytes(uint32_t format, uint32_t type)
{
    switch (type) {
    // Packed types hold a whole pixel in one value, so the format doesn't matter: GL_RGB takes 2
    // bytes as 5_6_5, but 3 * 2 = 6 as GL_UNSIGNED_SHORT.
    case GL_UNSIGNED_SHORT_5_6_5:
    case GL_UNSIGNED_SHORT_4_4_4_4:
    case GL_UNSIGNED_SHORT_4_4_4_4_REV:
    case GL_UNSIGNED_SHORT_5_5_5_1:
    case GL_UNSIGNED_SHORT_1_5_5_5_REV:
        return 2;
    case GL_UNSIGNED_INT_8_8_8_8:
    case GL_UNSIGNED_INT_8_8_8_8_REV:
    case GL_UNSIGNED_INT_2_10_10_10_REV:
        return 4;
    case GL_UNSIGNED_BYTE:
    case GL_BYTE:
        return componentCount(format);
    case GL_UNSIGNED_SHORT:
    case GL_SHORT:
    case GL_HALF_FLOAT:
        return componentCount(format) * 2;
    case GL_UNSIGNED_INT:
    case GL_INT:
    case GL_FLOAT:
        return componentCount(format) * 4;
    default:
        return 0;
    }
}

void GlTestContext::textureSize(uint32_t name, int32_t& width, int32_t& height)
{
    // Name 0 returns here, as binding it would query GL's default texture.
    width = height = 0;
    if (name == 0)
        return;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glBindTexture(GL_TEXTURE_2D, 0);
}

std::vector<uint8_t> GlTestContext::readTexture(uint32_t name, uint32_t format, uint32_t type)
{
    int32_t width = 0;
    int32_t height = 0;
    textureSize(name, width, height);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) *
                                static_cast<size_t>(pixelBytes(format, type)));
    // Empty for name 0, for a texture without a level 0 and for an unknown format or type, since
    // each makes a factor 0.
    if (pixels.empty())
        return pixels;
    // A 3 x 2 GL_RGB byte image fills 18 bytes; an alignment of 4 would start the second row at
    // byte 12 instead of 9 and overrun them.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexImage(GL_TEXTURE_2D, 0, format, type, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return pixels;
}

std::vector<uint8_t> GlTestContext::readCompressedTexture(uint32_t name)
{
    std::vector<uint8_t> bytes;
    if (name == 0)
        return bytes;
    glBindTexture(GL_TEXTURE_2D, name);
    GLint compressed = GL_FALSE;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &compressed);
    GLint size = 0;
    // GL raises an error when asked for the compressed size of an uncompressed image, so `size`
    // stays 0 for those.
    if (compressed)
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &size);
    bytes.resize(static_cast<size_t>(size));
    if (!bytes.empty())
        glGetCompressedTexImage(GL_TEXTURE_2D, 0, bytes.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return bytes;
}

} // namespace qx::test
