#pragma once

#include "engine/render/RImageFileReader.h"

// BMP files with information headers of 40 bytes and more. 24- and 32-bit
// pixels are handed out in place (32-bit bit fields after decoding into the
// reader's own block); 16-bit, paletted and run-length coded images unpack
// to 16-bit ABGR4444 (code 13) in the reader's own block.
class RBmpReader : public RImageFileReader {
public:
    ~RBmpReader() override;

    bool open(const rs_ptr<RMemBlock>& file) override;
    void close() override;
    int getKind() const override { return RIMAGE_FILE_BMP; }
    bool hasAlpha() const override { return m_fileBitsPerPixel == 32; }
    bool isBottomUp() const override { return m_bottomUp; }
    bool isPacked() const override { return m_packed; }
    bool hasPalette() const override { return false; }
    int getWidth() const override { return static_cast<int>(m_width); }
    int getHeight() const override { return static_cast<int>(m_height); }
    int getBitsPerPixel() const override { return static_cast<int>(m_bitsPerPixel); }
    int getPitch() const override { return static_cast<int>(m_rowSize); }
    uint32_t getFormat() const override { return m_format; }
    rs_ptr<RMemBlock> describe(RImageDesc& desc) override;
    bool unpack(int heapIndex, int alignment) override;
    const uint8_t* getData() const override { return m_pixel; }

private:
    enum class Layout { InPlace, BitFields32, Masked16, Palette8, Palette4, RunLength, Unusable };

    bool readPalette(uint32_t defaultCount);
    bool readMasks(uint32_t pixelBits);
    bool decodeBitFields32();
    bool unpackMasked16(uint8_t* out, uint32_t outRow) const;
    bool unpackPaletted(uint8_t* out, uint32_t outRow) const;
    bool unpackRunLength(uint8_t* out, uint32_t outRow) const;

    Layout m_layout = Layout::Unusable;
    uint8_t* m_pixel = nullptr; // first stored byte of the available pixels
    uint32_t m_dataOffset = 0;
    uint32_t m_infoSize = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    bool m_bottomUp = false;
    bool m_packed = false;
    uint32_t m_fileBitsPerPixel = 0;
    uint32_t m_bitsPerPixel = 0;
    uint32_t m_compression = 0;
    uint32_t m_fileRowSize = 0;
    uint32_t m_rowSize = 0;
    uint32_t m_format = 0;
    uint32_t m_masks[3] = {0, 0, 0}; // red, green, blue
    uint32_t m_alphaMask = 0;
    // The palette as unpacked 16-bit words (entry 0 transparent, the others
    // opaque); indices past the file's palette stay opaque black.
    uint16_t m_palette[256] = {};
};
