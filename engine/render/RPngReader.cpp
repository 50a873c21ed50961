/*
 * Decodes a PNG held in a memory block into rows of pixels through libpng. open checks the
 * signature, creates libpng's structures and copies what the header says; then either unpack or
 * setPaletteOutput requests its transformations, refreshes the cached row sizes, allocates a block
 * and reads into it. Both refuse to run once pixels exist, so one open gives one decode. libpng
 * reports errors by longjmp, so readHeader, requestOutput and readPixels each set their own jump
 * point and return false, after which the caller closes the reader.
 */
#include "engine/render/RPngReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/RHeapTable.h"

namespace {

constexpr uint32_t kMaxSide = 65535; // image descriptors hold 16-bit sizes
constexpr size_t kPaletteBytes = 1024;

png_voidp pngAlloc(png_structp, png_alloc_size_t size) { return RHeapTable::allocDefault(size); }
void pngFree(png_structp, png_voidp block) { RHeapTable::freeDefault(block); }
// Errors return through the jump buffer; neither errors nor warnings print.
void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

// The results are base codes of RPixelFormat: 40 is L8, 20 RGB888, 100 INDEX8, 50 LA88 and 2
// RGBA8888. Bit depth plays no part, so 16-bit grey also reports 40.
uint32_t reportedFormat(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY: return 40;
    case PNG_COLOR_TYPE_RGB: return 20;
    case PNG_COLOR_TYPE_PALETTE: return 100;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 50;
    default: return 2;
    }
}

} // namespace

RPngReader::~RPngReader()
{
    close();
}

void RPngReader::close()
{
    if (m_png)
        png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
    m_png = nullptr;
    m_info = nullptr;
    m_file.reset();
    m_pixels.reset();
    m_position = 0;
    m_paletteOutput = false;
    m_paletteCount = 0;
    m_transCount = 0;
    m_hasTrans = false;
}

void RPngReader::readCallback(png_structp png, png_bytep out, size_t length)
{
    auto* self = static_cast<RPngReader*>(png_get_io_ptr(png));
    const size_t size = static_cast<size_t>(self->m_file->size());
    // m_position never exceeds size, so the subtraction cannot wrap, while adding length to the
    // position could. png_error does not return: it jumps to the point set last.
    if (length > size - self->m_position)
        png_error(png, "read past the end of the file");
    std::memcpy(out, self->m_file->data() + self->m_position, length);
    self->m_position += length;
}

bool RPngReader::open(const rs_ptr<RMemBlock>& file)
{
    close();
    // This only peeks at the signature. m_position stays 0, so libpng reads the same 8 bytes again
    // through readCallback.
    if (!file || file->size() < 8 || png_sig_cmp(file->data(), 0, 8) != 0)
        return false;
    m_png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning, nullptr, pngAlloc, pngFree);
    if (!m_png)
        return false;
    m_info = png_create_info_struct(m_png);
    if (!m_info) {
        close();
        return false;
    }
    // Must be set before readHeader, because readCallback copies from m_file.
    m_file = file;
    png_set_read_fn(m_png, this, readCallback);
    png_set_user_limits(m_png, kMaxSide, kMaxSide);
    if (!readHeader()) {
        close();
        return false;
    }
    m_format = reportedFormat(m_colourType);
    return true;
}

// libpng calls only, with no C++ object alive: an error longjmps back here.
bool RPngReader::readHeader()
{
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    png_read_info(m_png, m_info);
    png_uint_32 width = 0, height = 0;
    png_get_IHDR(m_png, m_info, &width, &height, &m_bitDepth, &m_colourType, &m_interlace, &m_compressionMethod,
                 &m_filterMethod);
    m_width = width;
    m_height = height;
    png_colorp palette = nullptr;
    if (png_get_PLTE(m_png, m_info, &palette, &m_paletteCount) & PNG_INFO_PLTE) {
        m_paletteCount = std::clamp(m_paletteCount, 0, 256);
        // The table belongs to libpng's info structure, so a copy is kept for setPaletteOutput.
        std::memcpy(m_paletteColours, palette, sizeof(png_color) * static_cast<size_t>(m_paletteCount));
    } else {
        m_paletteCount = 0;
    }
    png_bytep transAlpha = nullptr;
    if (png_get_tRNS(m_png, m_info, &transAlpha, &m_transCount, nullptr) & PNG_INFO_tRNS) {
        m_hasTrans = true;
        m_transCount = std::clamp(m_transCount, 0, 256);
        // For grey and RGB images tRNS holds one transparent colour instead of a list of alphas,
        // and the pointer is then null.
        if (transAlpha)
            std::memcpy(m_transAlpha, transAlpha, static_cast<size_t>(m_transCount));
    } else {
        m_transCount = 0;
    }
    png_get_gAMA(m_png, m_info, &m_gamma);
    png_color_16p background = nullptr;
    if (png_get_bKGD(m_png, m_info, &background) & PNG_INFO_bKGD)
        m_background = *background;
    cacheInfo();
    return true;
}

void RPngReader::updateInfo()
{
    png_read_update_info(m_png, m_info);
    cacheInfo();
}

// Runs once for the header and again after the transformations, so the values describe the file at
// first and the output later. A 100-pixel row of 8-bit indices has 100 bytes; expanded to BGRA it
// has 400.
void RPngReader::cacheInfo()
{
    m_width = png_get_image_width(m_png, m_info);
    m_height = png_get_image_height(m_png, m_info);
    m_bitDepth = png_get_bit_depth(m_png, m_info);
    m_colourType = png_get_color_type(m_png, m_info);
    m_channels = png_get_channels(m_png, m_info);
    m_bitsPerPixel = static_cast<uint32_t>(m_channels * m_bitDepth);
    m_rowBytes = png_get_rowbytes(m_png, m_info);
    m_hasAlphaChannel = (m_colourType & PNG_COLOR_MASK_ALPHA) != 0;
    m_grey = (m_colourType & PNG_COLOR_MASK_COLOR) == 0;
}

bool RPngReader::hasAlpha() const
{
    return m_hasAlphaChannel || m_paletteCount > 0 || m_hasTrans;
}

// Reads every row (top row first, from first on) and the end of the file.
bool RPngReader::readPixels(uint8_t* first)
{
    // Built before setjmp, so a longjmp out of libpng skips no construction or destruction and the
    // vector is freed on the normal return. The row pointers cover the whole image because an
    // interlaced file visits rows in several passes.
    std::vector<png_bytep> rows(m_height);
    for (uint32_t y = 0; y < m_height; ++y)
        rows[y] = first + static_cast<size_t>(y) * m_rowBytes;
    png_bytepp rowPointers = rows.data();
    png_structp png = m_png;
    png_infop info = m_info;
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rowPointers);
    png_read_end(png, info);
    return true;
}

// Requests libpng's transformations for the output and updates the row
// information. libpng calls only: an error longjmps back here.
bool RPngReader::requestOutput(bool paletteOutput)
{
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    if (paletteOutput) {
        png_set_packing(m_png);
    } else {
        if (m_colourType == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb(m_png);
        // Grey with alpha becomes four channels, since describe has no case for 16 bits per pixel.
        if (m_colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(m_png);
        if (png_get_valid(m_png, m_info, PNG_INFO_tRNS))
            png_set_tRNS_to_alpha(m_png);
        if (m_bitDepth == 16)
            png_set_strip_16(m_png);
        if (m_bitDepth < 8) {
            // Expanding grey also scales it to the full range, so a 2-bit 2 becomes 170. Packing
            // only spreads values to one byte each.
            if (m_colourType == PNG_COLOR_TYPE_PALETTE)
                png_set_packing(m_png);
            else if (m_colourType == PNG_COLOR_TYPE_GRAY)
                png_set_expand_gray_1_2_4_to_8(m_png);
        }
        // Only the byte order changes: the colour type that picks the
        // reported format stays.
        png_set_bgr(m_png);
    }
    // Has to come before the update, which fixes the transformations and the row size that the
    // allocation uses.
    png_set_interlace_handling(m_png);
    updateInfo();
    return true;
}

bool RPngReader::unpack(int heapIndex, int alignment)
{
    if (!m_png || m_pixels)
        return false;
    if (!requestOutput(false)) {
        close();
        return false;
    }
    // The colour type is now that of the output: a paletted file reports 20, or 2 when tRNS gave
    // it alpha. The bytes are in BGR order, which describe reports as 21 or 1.
    m_format = reportedFormat(m_colourType);
    // The product is taken in 64 bits: 65535 x 65535 pixels of 4 bytes need 17179344900 bytes,
    // more than 32 bits hold.
    rs_ptr<RMemBlock> block = allocPixels(static_cast<uint64_t>(m_rowBytes) * m_height, heapIndex, alignment);
    if (!block || !readPixels(block->data())) {
        close();
        return false;
    }
    // Set only after a complete read, so a non-null m_pixels means that the whole image is there.
    m_pixels = block;
    return true;
}

bool RPngReader::setPaletteOutput(int heapIndex)
{
    if (!m_png || m_pixels || m_colourType != PNG_COLOR_TYPE_PALETTE || m_bitsPerPixel > 8)
        return false;
    if (!requestOutput(true)) {
        close();
        return false;
    }
    m_format = 100;
    // One block holds 256 RGBA entries (1024 bytes) followed by the index rows. Packing has made
    // each index one byte, even for 1-, 2- and 4-bit files.
    rs_ptr<RMemBlock> block = allocPixels(static_cast<uint64_t>(m_rowBytes) * m_height + kPaletteBytes, heapIndex, 4);
    if (!block) {
        close();
        return false;
    }
    uint8_t* palette = block->data();
    // Entries beyond the file's palette stay transparent black. With 16 colours and 3 tRNS alphas,
    // entries 0-2 take those alphas, 3-15 stay at 255 and 16-255 stay zero.
    std::memset(palette, 0, kPaletteBytes);
    for (int i = 0; i < m_paletteCount; ++i) {
        palette[4 * i] = m_paletteColours[i].red;
        palette[4 * i + 1] = m_paletteColours[i].green;
        palette[4 * i + 2] = m_paletteColours[i].blue;
        palette[4 * i + 3] = 255;
    }
    // Only the tRNS alphas make entries transparent: libpng's transparent
    // colour means nothing for a paletted image, and its index field (0)
    // would clear an entry that the file made opaque.
    for (int i = 0; i < m_transCount; ++i)
        palette[4 * i + 3] = m_transAlpha[i];
    if (!readPixels(palette + kPaletteBytes)) {
        close();
        return false;
    }
    m_pixels = block;
    m_paletteOutput = true;
    return true;
}

rs_ptr<RMemBlock> RPngReader::getPalette(RImagePaletteDesc& desc)
{
    if (!m_paletteOutput || m_bitsPerPixel != 8)
        return rs_ptr<RMemBlock>();
    // Both pointers lead into the returned block: the palette at its start, the indices 1024 bytes
    // further on. The casts to 16 bits lose nothing because open limits both sides to 65535.
    desc.pixels = m_pixels->data() + kPaletteBytes;
    desc.width = static_cast<uint16_t>(m_width);
    desc.height = static_cast<uint16_t>(m_height);
    desc.bitsPerPixel = static_cast<uint16_t>(m_bitsPerPixel);
    desc.pitch = static_cast<int32_t>(m_rowBytes);
    desc.palette = m_pixels->data();
    desc.paletteFormat = 2;
    desc.paletteEntries = 256;
    return m_pixels;
}

rs_ptr<RMemBlock> RPngReader::describe(RImageDesc& desc)
{
    // After setPaletteOutput the block starts with the palette: getPalette
    // describes that output.
    if (!m_pixels || m_paletteOutput)
        return rs_ptr<RMemBlock>();
    uint32_t format;
    switch (m_bitsPerPixel) {
    case 8: format = m_grey ? 40 : 100; break;
    case 24: format = 21; break;
    case 32: format = 1; break;
    default: return rs_ptr<RMemBlock>();
    }
    return describeAs(desc, m_pixels->data(), format, m_width, m_height, m_bitsPerPixel,
                      static_cast<int32_t>(m_rowBytes));
}

const uint8_t* RPngReader::getData() const
{
    return m_pixels ? m_pixels->data() : nullptr;
}
