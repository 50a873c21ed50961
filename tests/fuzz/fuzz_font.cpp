// Font data read from arbitrary bytes, as an rfnt2 package (whose pages
// become textures on this, the main thread) and as an "FD" file, then
// every query over the glyphs found and a few indices outside them.
#include <cstddef>
#include <cstdint>

#include "engine/app/RKeepAliveList.h"
#include "engine/fs/RFile.h"
#include "engine/fs/RMemfsArchive.h"
#include "engine/render/RImageFileReader.h"
#include "engine/render/Rfnt1FontData.h"
#include "engine/render/Rfnt2FontData.h"
#include "tests/fuzz/FuzzBlock.h"
#include "tests/fuzz/FuzzGlContext.h"
#include "tools/font/Rfnt2Writer.h"

namespace {

// Pages above this size are skipped: they cost time, not coverage.
constexpr int64_t kMaxPixels = 1 << 16;
constexpr int32_t kMaxPages = 8;

bool pagesAreSmall(const rs_ptr<RMemBlock>& package)
{
    for (int32_t page = 0; page < kMaxPages; ++page) {
        RFileLoadOptions options;
        options.document = package;
        const rs_ptr<RImageFileReader> probe =
            RImageFileReader::create(RFile::loadWhole(options, qx::tools::Rfnt2Writer::pageName(page)));
        if (probe && static_cast<int64_t>(probe->getTextureWidth()) * probe->getTextureHeight() > kMaxPixels)
            return false;
    }
    return RMemfsArchive::entryCount(package) <= kMaxPages;
}

void query(RFontData& data)
{
    data.isValid();
    for (uint32_t c = 0; c < 0x80; ++c) {
        const int32_t index = data.getGlyphIndex(static_cast<uint16_t>(c));
        for (const int32_t i : {index, index + 1, -1, 0x7FFFFFFF}) {
            data.getGlyphPos(i);
            data.getGlyphCellSize(i);
            data.getGlyphOffset(i);
            data.getGlyphSize(i);
            data.getGlyphTexture(i);
        }
    }
    data.getCellWidth();
    data.getCellHeight();
    data.getTexture();
    data.setPixelScale(2.0f, 0.5f);
    data.setTextureFilter(RTEXTURE_FILTER_NEAREST);
    data.getGlyphAdvance(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rs_ptr<RMemBlock> file = qx::fuzz::blockOf(data, size);
    if (!file)
        return 0;
    {
        qx::fmt_rfnt1::FontData fd(file, nullptr);
        query(fd);
    }
    if (pagesAreSmall(file)) {
        qx::fmt_rfnt2::FontData rfnt2(file);
        query(rfnt2);
    }
    // The pages hold themselves until the frame end.
    RKeepAliveList::textures().releaseIdle();
    return 0;
}
