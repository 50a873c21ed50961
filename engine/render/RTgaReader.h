/*
 * Holds the decoded header of one TGA file and answers the image queries from it. open fills the
 * fields and the accessors return them as they stand; close drops the file and the pixels but
 * leaves the sizes, so these describe an image only after a successful open.
 */
#pragma once

#include "engine/render/RImageFileReader.h"

// TGA files of image types 1 (colour-mapped), 2 and 3 (true colour and
// grey, in place) and 10 and 11 (run-length coded).
class RTgaReader : public RImageFileReader {
public:
    ~RTgaReader() override;

    bool open(const rs_ptr<RMemBlock>& file) override;
    void close() override;
    int getKind() const override { return RIMAGE_FILE_TGA; }
    bool hasAlpha() const override { return m_bitsPerPixel == 32; }
    bool isBottomUp() const override { return m_bottomUp; }
    // Stays true after unpack; getData tells whether the pixels are there yet.
    bool isPacked() const override { return m_packed; }
    // False for type 1 too, because unpack replaces the indices with map colours.
    bool hasPalette() const override { return false; }
    int getWidth() const override { return m_width; }
    int getHeight() const override { return m_height; }
    int getBitsPerPixel() const override { return static_cast<int>(m_bitsPerPixel); }
    int getPitch() const override { return static_cast<int>(m_rowSize); }
    uint32_t getFormat() const override { return m_format; }
    rs_ptr<RMemBlock> describe(RImageDesc& desc) override;
    bool unpack(int heapIndex, int alignment) override;
    const uint8_t* getData() const override { return m_pixel; }

private:
    bool unpackMapped(uint8_t* out) const;
    bool unpackRunLength(uint8_t* out) const;

    // Points into the file block or the unpacked block and owns neither.
    uint8_t* m_pixel = nullptr;
    uint8_t m_imageType = 0;
    uint8_t m_idLength = 0;
    uint16_t m_mapLength = 0;
    uint8_t m_mapEntryBits = 0;
    uint8_t m_pixelDepth = 0;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
    bool m_bottomUp = false;
    bool m_packed = false;
    uint32_t m_bitsPerPixel = 0;
    uint32_t m_rowSize = 0;
    uint32_t m_format = 0;
};
