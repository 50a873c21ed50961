#pragma once

#include <png.h>

#include "engine/render/RImageFileReader.h"

// PNG files through libpng, read from the file's block. Always packed: the
// pixels are decoded by unpack (8-bit grey, BGR or BGRA) or, for paletted
// images, by setPaletteOutput (indices and an RGBA palette).
class RPngReader : public RImageFileReader {
public:
    ~RPngReader() override;

    bool open(const rs_ptr<RMemBlock>& file) override;
    void close() override;
    int getKind() const override { return RIMAGE_FILE_PNG; }
    bool hasAlpha() const override;
    bool isBottomUp() const override { return false; }
    bool isPacked() const override { return true; }
    bool hasPalette() const override { return m_paletteCount > 0; }
    int getWidth() const override { return static_cast<int>(m_width); }
    int getHeight() const override { return static_cast<int>(m_height); }
    int getBitsPerPixel() const override { return static_cast<int>(m_bitsPerPixel); }
    int getPitch() const override { return static_cast<int>(m_rowBytes); }
    uint32_t getFormat() const override { return m_format; }
    rs_ptr<RMemBlock> describe(RImageDesc& desc) override;
    bool unpack(int heapIndex, int alignment) override;
    rs_ptr<RMemBlock> getPalette(RImagePaletteDesc& desc) override;
    bool setPaletteOutput(int heapIndex) override;
    const uint8_t* getData() const override;

    // libpng's read function: copies from the current position in the
    // file's block and refuses to read past its end.
    static void readCallback(png_structp png, png_bytep out, size_t length);
    // Caches the row information after libpng's update.
    void updateInfo();

private:
    bool readHeader();
    void cacheInfo();
    bool requestOutput(bool paletteOutput);
    bool readPixels(uint8_t* first);

    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    size_t m_position = 0;
    bool m_paletteOutput = false;

    uint32_t m_width = 0;
    uint32_t m_height = 0;
    int m_bitDepth = 0;
    int m_colourType = 0;
    int m_interlace = 0;
    int m_compressionMethod = 0;
    int m_filterMethod = 0;
    int m_channels = 0;
    uint32_t m_bitsPerPixel = 0;
    size_t m_rowBytes = 0;
    bool m_hasAlphaChannel = false;
    bool m_grey = false;
    uint32_t m_format = 0;

    png_color m_paletteColours[256] = {};
    int m_paletteCount = 0;
    png_byte m_transAlpha[256] = {};
    int m_transCount = 0;
    bool m_hasTrans = false;
    // Read and kept, as the file has them; nothing applies them.
    double m_gamma = 0.0;
    png_color_16 m_background = {};
};
