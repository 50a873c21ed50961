// The image readers on arbitrary bytes: kind detection, every reader's open,
// unpack and describe (PNG also its palette output), and the converting
// copy of what was described into an RGBA image.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/RImageFileReader.h"
#include "engine/render/RImageUtil.h"
#include "tests/fuzz/FuzzBlock.h"

namespace {

// Decoded images above this size are skipped: they cost time, not coverage.
constexpr int64_t kMaxPixels = 1 << 16;

void copyOut(const RImageDesc& desc)
{
    RImageDesc rgba;
    const rs_ptr<RMemBlock> block = RImageUtil::allocImage(2, desc.width, desc.height, 0, rgba);
    if (block)
        RImageUtil::copyRect(rgba, 0, 0, desc, 0, 0, desc.width, desc.height, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rs_ptr<RMemBlock> file = qx::fuzz::blockOf(data, size, 1);
    if (!file)
        return 0;
    rs_ptr<RImageFileReader> reader = RImageFileReader::create(file);
    if (!reader)
        return 0;
    if (static_cast<int64_t>(reader->getTextureWidth()) * reader->getTextureHeight() > kMaxPixels)
        return 0;
    const bool paletteOutput = reader->hasPalette() && (size & 1);
    if (paletteOutput) {
        RImagePaletteDesc palette;
        if (reader->setPaletteOutput(0))
            reader->getPalette(palette);
        return 0;
    }
    if (reader->isPacked()) {
        const size_t capacity = static_cast<size_t>(reader->getPitch()) * static_cast<size_t>(reader->getTextureHeight());
        if (reader->getKind() == RIMAGE_FILE_RTEX && capacity <= (1u << 24) && (size & 2)) {
            std::vector<uint8_t> buffer(capacity);
            reader->unpackInto(buffer.data(), buffer.size());
        }
        if (!reader->unpack(0, 4))
            return 0;
    }
    RImageDesc desc;
    const rs_ptr<RMemBlock> pixels = reader->describe(desc);
    if (pixels && desc.data)
        copyOut(desc);
    return 0;
}
