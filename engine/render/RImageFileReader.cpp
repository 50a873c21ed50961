/*
 * Recognises an image file by its leading bytes, creates the matching reader and opens it. The
 * base class answers like an empty image, with zero sizes, null blocks and false, so a reader
 * supplies only what its format has. It also offers the readers a size-checked pixel allocation
 * and a common way to fill an image description.
 */
#include "engine/render/RImageFileReader.h"

#include <cstring>
#include <limits>

#include "engine/render/RBmpReader.h"
#include "engine/render/RPngReader.h"
#include "engine/render/RRtexReader.h"
#include "engine/render/RTgaReader.h"

RImageFileReader::~RImageFileReader() = default;

void RImageFileReader::close() {}
int RImageFileReader::getKind() const { return RIMAGE_FILE_NONE; }
bool RImageFileReader::hasAlpha() const { return false; }
bool RImageFileReader::isBottomUp() const { return false; }
bool RImageFileReader::isPacked() const { return false; }
bool RImageFileReader::hasPalette() const { return false; }
int RImageFileReader::getWidth() const { return 0; }
int RImageFileReader::getHeight() const { return 0; }
// Both go through getWidth and getHeight, so a reader that supplies its image size gets the same
// texture size without further code.
int RImageFileReader::getTextureWidth() const { return getWidth(); }
int RImageFileReader::getTextureHeight() const { return getHeight(); }
int RImageFileReader::getBitsPerPixel() const { return 0; }
int RImageFileReader::getPitch() const { return 0; }
uint32_t RImageFileReader::getFormat() const { return 0; }
rs_ptr<RMemBlock> RImageFileReader::describe(RImageDesc&) { return rs_ptr<RMemBlock>(); }
bool RImageFileReader::unpack(int, int) { return false; }
bool RImageFileReader::unpackInto(uint8_t*, size_t) { return false; }
rs_ptr<RMemBlock> RImageFileReader::getPalette(RImagePaletteDesc&) { return rs_ptr<RMemBlock>(); }
bool RImageFileReader::setPaletteOutput(int) { return false; }
const uint8_t* RImageFileReader::getData() const { return nullptr; }

rs_ptr<RMemBlock> RImageFileReader::allocPixels(uint64_t size, int heapIndex, int alignment)
{
    // The size arrives as 64 bits so that it can be checked before it is narrowed: 2147483647
    // passes, 2147483648 gives null.
    if (size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return rs_ptr<RMemBlock>();
    return RMemBlock_heap::create(heapIndex, static_cast<int32_t>(size), alignment);
}

rs_ptr<RMemBlock> RImageFileReader::describeAs(RImageDesc& desc, uint8_t* data, uint32_t format, uint32_t width,
                                               uint32_t height, uint32_t bitsPerPixel, int32_t pitch) const
{
    desc.data = data;
    desc.format = format;
    desc.width = static_cast<uint16_t>(width);
    desc.height = static_cast<uint16_t>(height);
    desc.bitsPerPixel = static_cast<uint16_t>(bitsPerPixel);
    desc.pitch = pitch;
    // Returns the block behind the pixels: the unpacked copy if there is one, otherwise the file
    // itself. The description owns nothing, so the caller has to hold this block while using
    // desc.data.
    return m_pixels ? m_pixels : m_file;
}

RImageFileKind RImageFileReader::detectKind(const rs_ptr<RMemBlock>& file)
{
    // The tests below read at most the first 8 bytes, so 16 covers them all.
    if (!file || file->size() < 16)
        return RIMAGE_FILE_NONE;
    const uint8_t* p = file->data();
    static const uint8_t pngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    // Formats with a signature are tested first; TGA comes last because its check is only a
    // plausibility test that other data could meet.
    if (std::memcmp(p, "RTEX", 4) == 0)
        return RIMAGE_FILE_RTEX;
    if (p[0] == 'B' && p[1] == 'M')
        return RIMAGE_FILE_BMP;
    if (std::memcmp(p, pngSignature, 8) == 0)
        return RIMAGE_FILE_PNG;
    if (p[0] == 0xFF && p[1] == 0xD8)
        return RIMAGE_FILE_JPEG;

    // TGA has no magic: the header's colour-map type, image type and
    // colour-map fields must agree.
    const uint8_t mapType = p[1];
    const uint8_t imageType = p[2];
    if (mapType > 1)
        return RIMAGE_FILE_NONE;
    if (imageType != 1 && imageType != 2 && imageType != 3 && imageType != 10 && imageType != 11)
        return RIMAGE_FILE_NONE;
    const bool mapSpecZero = (p[3] | p[4] | p[5] | p[6] | p[7]) == 0;
    // Type 1 is colour-mapped and needs a map description, while the other types need bytes 3 to 7
    // all zero. A map of 256 entries stores 0, 1 in bytes 5 and 6, so it passes for type 1 and is
    // refused for type 2.
    if (imageType == 1 ? mapSpecZero : !mapSpecZero)
        return RIMAGE_FILE_NONE;
    return RIMAGE_FILE_TGA;
}

rs_ptr<RImageFileReader> RImageFileReader::create(const rs_ptr<RMemBlock>& file)
{
    rs_ptr<RImageFileReader> reader;
    switch (detectKind(file)) {
    case RIMAGE_FILE_RTEX: reader = new RRtexReader(); break;
    case RIMAGE_FILE_BMP: reader = new RBmpReader(); break;
    case RIMAGE_FILE_TGA: reader = new RTgaReader(); break;
    case RIMAGE_FILE_PNG: reader = new RPngReader(); break;
    // JPEG and unrecognised files both end here with a null reader.
    default: return reader;
    }
    // A reader that cannot open its file is dropped, so a non-null result has already been opened
    // and callers need only one null test.
    if (!reader->open(file))
        reader.reset();
    return reader;
}
