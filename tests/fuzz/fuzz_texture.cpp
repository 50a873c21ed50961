// Textures made from arbitrary bytes: every format number on every image
// kind, on the direct and the converting path, then the upload to GL.
#include <GL/glew.h>

#include <cstddef>
#include <cstdint>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RImageFileReader.h"
#include "engine/render/RTexture.h"
#include "tests/fuzz/FuzzBlock.h"
#include "tests/fuzz/FuzzGlContext.h"

namespace {

// Textures above this size are skipped: they cost time, not coverage.
constexpr int64_t kMaxPixels = 1 << 16;
constexpr RTextureFormat kFormats[] = {12, 0, 1, 2, 3, 4, 5, 7, 9, 11, 6};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rs_ptr<RMemBlock> file = qx::fuzz::blockOf(data, size, 1);
    if (!file)
        return 0;
    {
        const rs_ptr<RImageFileReader> probe = RImageFileReader::create(file);
        if (probe && static_cast<int64_t>(probe->getTextureWidth()) * probe->getTextureHeight() > kMaxPixels)
            return 0;
    }
    rs_ptr<RTexture> texture(new RTexture());
    const RTextureFormat format = kFormats[size % (sizeof(kFormats) / sizeof(kFormats[0]))];
    if (texture->loadImage(file, format, (size & 16) != 0))
        texture->upload();
    texture.reset();
    // The texture holds itself until the frame end.
    RKeepAliveList::textures().releaseIdle();
    return 0;
}
