/*
 * Encodes in two layers: write prepares row pointers, palette and transparent colour in C++
 * containers, then encode makes the libpng calls on plain pointers. libpng hands its output to
 * appendBytes, which grows the vector that write returns. A libpng failure comes back as false,
 * and write turns it into an exception.
 */
#include "tools/image/PngWriter.h"

#include <stdexcept>

#include <png.h>

namespace qx::tools {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Memory output has nothing to flush; a null callback would select libpng's own flush, which
// expects a FILE.
void flushNothing(png_structp) {}

// The libpng calls, apart from every C++ object: an error longjmps back here.
bool encode(const PngWriter::Options& o, png_bytepp rows, png_colorp palette, int paletteCount,
            png_color_16p transparent, std::vector<uint8_t>* out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Has to precede the calls below, whose errors land here. png and info are still valid after
    // the jump because neither is changed between setjmp and the error.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, o.width, o.height, o.bitDepth, o.colourType,
                 o.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (paletteCount)
        png_set_PLTE(png, info, palette, paletteCount);
    // Palette alphas win over a transparent colour, as an image has a single tRNS chunk.
    if (!o.alphas.empty())
        png_set_tRNS(png, info, o.alphas.data(), static_cast<int>(o.alphas.size()), nullptr);
    else if (o.transparentColour)
        png_set_tRNS(png, info, nullptr, 0, transparent);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::vector<uint8_t> PngWriter::write(const Options& o, const uint8_t* rows, size_t rowBytes)
{
    std::vector<uint8_t> out;
    std::vector<png_bytep> rowPointers(o.height);
    for (uint32_t y = 0; y < o.height; ++y)
        rowPointers[y] = const_cast<png_bytep>(rows + y * rowBytes);
    std::vector<png_color> palette(o.palette.size() / 3);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = {o.palette[3 * i], o.palette[3 * i + 1], o.palette[3 * i + 2]};
    // Element 0 fills both gray and red, so the same array serves grey and RGB images.
    png_color_16 transparent{};
    transparent.gray = o.transparent[0];
    transparent.red = o.transparent[0];
    transparent.green = o.transparent[1];
    transparent.blue = o.transparent[2];
    if (!encode(o, rowPointers.data(), palette.data(), static_cast<int>(palette.size()), &transparent, &out))
        throw std::runtime_error("PNG: libpng could not write the image");
    return out;
}

} // namespace qx::tools
