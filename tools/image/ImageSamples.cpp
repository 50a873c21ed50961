/*
 * Builds the samples in memory by running small computed patterns through the RTEX, BMP, TGA and
 * PNG writers. Each format has one options object that is changed step by step between files. A
 * setting stays in force until a later line replaces it, so moving or inserting a sample can
 * change the ones after it. The patterns are not random, so the writers get the same input on
 * every run.
 */
#include "tools/image/ImageSamples.h"

#include "tools/image/BmpWriter.h"
#include "tools/image/PngWriter.h"
#include "tools/image/RtexWriter.h"
#include "tools/image/TgaWriter.h"

namespace qx::tools {

namespace {

// The odd width makes 24-bit BMP rows 21 bytes, which need padding, and leaves the last byte of a
// 4-bit row half filled.
constexpr int W = 7;
constexpr int H = 5;

// Bytes that depend on their position alone, cut to 8 bits: 0, 18, 24, 27, 29, 185 and so on.
std::vector<uint8_t> gradient(size_t bytesPerPixel)
{
    std::vector<uint8_t> p(W * H * bytesPerPixel);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<uint8_t>(i * 37 / (i % 5 + 1));
    return p;
}

// Runs of three equal indices that ignore row ends: row 0 is 0 0 0 1 1 1 2 and row 1 starts 2 2.
// With 35 pixels the highest index is 34 / 3 = 11, so counts of 16 and 256 give the same image.
std::vector<uint8_t> indices(int count)
{
    std::vector<uint8_t> p(W * H);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<uint8_t>((i / 3) % count);
    return p;
}

std::vector<uint32_t> palette(int count)
{
    std::vector<uint32_t> pal(count);
    // From entry 26 on the product passes 24 bits, but the OR keeps the top byte at 0xFF.
    for (int i = 0; i < count; ++i)
        pal[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x0A1B2C);
    return pal;
}

} // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> ImageSamples::all()
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    const auto add = [&](const char* name, std::vector<uint8_t> bytes) { files.emplace_back(name, std::move(bytes)); };

    const std::vector<uint8_t> rgba = gradient(4);
    RtexWriter::Options rtex;
    rtex.width = W;
    rtex.height = H;
    rtex.format = 2;
    rtex.pitch = W * 4;
    add("raw.rtex", RtexWriter::write(rtex, rgba.data(), rgba.size()));
    rtex.packed = true;
    add("packed.rtex", RtexWriter::write(rtex, rgba.data(), rgba.size()));
    // DXT textures at their least pitch: 8 x 8 DXT1 and DXT5, and a 6 x 6
    // DXT1 image whose edge blocks are partial.
    rtex.packed = false;
    // The gradient's first bytes serve as blocks: four of 8 bytes for DXT1, four of 16 for DXT5.
    rtex.width = rtex.height = 8;
    rtex.format = 0x81002;
    rtex.pitch = 4;
    add("dxt1.rtex", RtexWriter::write(rtex, rgba.data(), 32));
    rtex.format = 0x84002;
    rtex.pitch = 8;
    add("dxt5.rtex", RtexWriter::write(rtex, rgba.data(), 64));
    rtex.width = rtex.height = 6;
    rtex.format = 0x81002;
    rtex.pitch = 4;
    add("dxt1-edge.rtex", RtexWriter::write(rtex, rgba.data(), 32));

    BmpWriter::Options bmp;
    bmp.width = W;
    bmp.height = H;
    const std::vector<uint8_t> bgr = gradient(3);
    add("24.bmp", BmpWriter::write(bmp, bgr.data()));
    bmp.bitsPerPixel = 32;
    add("32.bmp", BmpWriter::write(bmp, rgba.data()));
    bmp.compression = BmpWriter::Compression::BitFields;
    bmp.masks[0] = 0xFF000000u;
    bmp.masks[1] = 0x00FF0000u;
    bmp.masks[2] = 0x0000FF00u;
    add("32bf.bmp", BmpWriter::write(bmp, rgba.data()));
    bmp.bitsPerPixel = 16;
    bmp.masks[0] = 0x0F00;
    bmp.masks[1] = 0x00F0;
    bmp.masks[2] = 0x000F;
    const std::vector<uint8_t> words = gradient(2);
    add("16bf.bmp", BmpWriter::write(bmp, words.data()));
    bmp.compression = BmpWriter::Compression::None;
    bmp.topDown = true;
    add("16.bmp", BmpWriter::write(bmp, words.data()));
    bmp.bitsPerPixel = 8;
    bmp.palette = palette(256);
    const std::vector<uint8_t> idx8 = indices(256);
    add("8.bmp", BmpWriter::write(bmp, idx8.data()));
    // RLE bitmaps have to be stored bottom-up.
    bmp.topDown = false;
    bmp.compression = BmpWriter::Compression::Rle8;
    add("rle8.bmp", BmpWriter::write(bmp, idx8.data()));
    bmp.bitsPerPixel = 4;
    bmp.compression = BmpWriter::Compression::Rle4;
    bmp.palette = palette(16);
    const std::vector<uint8_t> idx4 = indices(16);
    add("rle4.bmp", BmpWriter::write(bmp, idx4.data()));
    bmp.compression = BmpWriter::Compression::None;
    add("4.bmp", BmpWriter::write(bmp, idx4.data()));
    // The 16-entry palette set above remains, enough for the highest index of 11 in idx8.
    bmp.bitsPerPixel = 8;
    bmp.infoSize = 124;
    add("8v5.bmp", BmpWriter::write(bmp, idx8.data()));
    bmp.infoSize = 108;
    bmp.bitsPerPixel = 32;
    bmp.compression = BmpWriter::Compression::BitFields;
    bmp.masks[0] = 0x00FF0000u;
    bmp.masks[1] = 0x0000FF00u;
    bmp.masks[2] = 0x000000FFu;
    bmp.alphaMask = 0xFF000000u;
    add("32v4bf.bmp", BmpWriter::write(bmp, rgba.data()));
    // Back at 40 bytes, the alpha mask left in the options is not written.
    bmp.infoSize = 40;
    bmp.masks[0] = 0x3FF00000u;
    bmp.masks[1] = 0x000FFC00u;
    bmp.masks[2] = 0x000003FFu;
    add("32bf10.bmp", BmpWriter::write(bmp, rgba.data()));

    // Run-length streams that pass the row's end: a run, a literal and a
    // delta onto the row's end followed by an end of row.
    bmp.width = 3;
    bmp.height = 2;
    bmp.bitsPerPixel = 8;
    bmp.compression = BmpWriter::Compression::Rle8;
    bmp.palette = palette(4);
    // The run of 4 passes the 3-pixel row by one and the absolute run of 5 by two; a pad byte
    // follows its five indices.
    bmp.encoded = {4, 1, 0, 0, 0, 5, 1, 2, 3, 1, 2, 0, 0, 1};
    add("rle8-overrun.bmp", BmpWriter::write(bmp, nullptr));
    // A run of 2 and a delta of (1, 0) reach x = 3, the row's end.
    bmp.encoded = {2, 1, 0, 2, 1, 0, 0, 0, 3, 2, 0, 1};
    add("rle8-delta-end.bmp", BmpWriter::write(bmp, nullptr));
    bmp.bitsPerPixel = 4;
    bmp.compression = BmpWriter::Compression::Rle4;
    // Two pixels a byte here, so 5 literal pixels take 3 bytes and a pad. The stream stays set in
    // the options: a BMP added after this one would ignore its pixels.
    bmp.encoded = {5, 0x12, 0, 0, 0, 5, 0x12, 0x31, 0x20, 0, 0, 1};
    add("rle4-overrun.bmp", BmpWriter::write(bmp, nullptr));

    TgaWriter::Options tga;
    tga.width = W;
    tga.height = H;
    add("2.tga", TgaWriter::write(tga, bgr.data()));
    tga.imageType = 10;
    tga.pixelDepth = 32;
    tga.topDown = true;
    add("10.tga", TgaWriter::write(tga, rgba.data()));
    tga.pixelDepth = 8;
    tga.imageType = 3;
    const std::vector<uint8_t> grey = gradient(1);
    add("3.tga", TgaWriter::write(tga, grey.data()));
    tga.imageType = 11;
    add("11.tga", TgaWriter::write(tga, grey.data()));
    tga.imageType = 1;
    tga.colourMap = gradient(3);
    tga.colourMap.resize(16 * 3);
    add("1.tga", TgaWriter::write(tga, indices(16).data()));

    PngWriter::Options png;
    png.width = W;
    png.height = H;
    add("rgb.png", PngWriter::write(png, bgr.data(), W * 3));
    png.colourType = 6;
    png.interlaced = true;
    add("rgba.png", PngWriter::write(png, rgba.data(), W * 4));
    png.interlaced = false;
    png.colourType = 0;
    add("grey.png", PngWriter::write(png, grey.data(), W));
    png.colourType = 3;
    png.palette = gradient(3);
    png.palette.resize(16 * 3);
    // Entries 0 to 2 get these alphas and later ones are opaque. PngWriter writes a tRNS chunk
    // whenever this list is not empty, so the images above must come before it.
    png.alphas = {0, 128, 255};
    add("palette.png", PngWriter::write(png, indices(16).data(), W));
    return files;
}

} // namespace qx::tools
