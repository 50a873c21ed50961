/*
 * Writes the header, the id, the colour map and then the pixels, the order the format lays down.
 * Rows are first collected in stored order into one image, because run-length packets may cross
 * row ends and the coder therefore has to see the whole image at once. The types without
 * run-length coding append that image as it is.
 */
#include "tools/image/TgaWriter.h"

#include <cstring>

#include "engine/core/RByteWriter.h"

namespace qx::tools {

namespace {

// TGA run-length packets over a whole image: a repeat packet for two or
// more equal pixels, raw packets otherwise; packets may cross rows.
void encodeRle(RByteWriter& out, const std::vector<uint8_t>& image, size_t pixelBytes)
{
    const size_t count = pixelBytes ? image.size() / pixelBytes : 0;
    const auto same = [&](size_t a, size_t b) {
        return std::memcmp(&image[a * pixelBytes], &image[b * pixelBytes], pixelBytes) == 0;
    };
    size_t i = 0;
    while (i < count) {
        size_t run = 1;
        while (i + run < count && run < 128 && same(i, i + run))
            ++run;
        if (run >= 2) {
            // The low seven bits hold the count less one, hence the limit of 128: three equal
            // pixels give 0x82.
            out.u8(static_cast<uint8_t>(0x80 | (run - 1)));
            out.bytes(&image[i * pixelBytes], pixelBytes);
            i += run;
            continue;
        }
        size_t n = 1;
        // Stops before a pair of equal pixels, so A B B becomes 0x00 A, 0x81 B.
        while (i + n < count && n < 128 && !(i + n + 1 < count && same(i + n, i + n + 1)))
            ++n;
        out.u8(static_cast<uint8_t>(n - 1));
        out.bytes(&image[i * pixelBytes], n * pixelBytes);
        i += n;
    }
}

} // namespace

std::vector<uint8_t> TgaWriter::write(const Options& o, const uint8_t* pixels)
{
    const bool mapped = o.imageType == 1;
    const size_t pixelBytes = o.pixelDepth / 8u;
    const size_t rowBytes = o.width * pixelBytes;
    // 48 bytes at 24 bits an entry make 16 entries. Asking for at least 8 bits keeps the divisor
    // from being zero.
    const uint16_t mapLength = mapped && o.colourMapEntryBits >= 8
        ? static_cast<uint16_t>(o.colourMap.size() / (o.colourMapEntryBits / 8u))
        : 0;

    RByteWriter out;
    out.u8(static_cast<uint8_t>(o.id.size()));
    out.u8(mapped ? 1 : 0);
    out.u8(o.imageType);
    out.u16(0);
    out.u16(mapLength);
    out.u8(mapped ? o.colourMapEntryBits : 0);
    out.u16(0);
    out.u16(0);
    out.u16(o.width);
    out.u16(o.height);
    out.u8(o.pixelDepth);
    // The low four bits count the alpha bits, 8 for a 32-bit pixel.
    out.u8(static_cast<uint8_t>((o.topDown ? 0x20 : 0) | (o.pixelDepth == 32 ? 8 : 0)));
    out.bytes(o.id.data(), o.id.size());
    if (mapped)
        out.bytes(o.colourMap.data(), o.colourMap.size());

    // Stored row order: bottom row first unless top-down.
    std::vector<uint8_t> image;
    image.reserve(rowBytes * o.height);
    for (uint32_t i = 0; i < o.height; ++i) {
        const uint32_t y = o.topDown ? i : o.height - 1u - i;
        image.insert(image.end(), pixels + y * rowBytes, pixels + (y + 1) * rowBytes);
    }
    if (o.imageType == 10 || o.imageType == 11)
        encodeRle(out, image, pixelBytes);
    else
        out.bytes(image.data(), image.size());
    return out.buffer();
}

} // namespace qx::tools
