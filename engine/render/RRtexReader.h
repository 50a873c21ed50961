#pragma once

#include "engine/render/RImageFileReader.h"

// The engine's own texture files: a header and the pixel image, raw or as
// an RZ block. Raw pixels are handed out in place.
class RRtexReader : public RImageFileReader {
public:
    ~RRtexReader() override;

    bool open(const rs_ptr<RMemBlock>& file) override;
    void close() override;
    int getKind() const override { return RIMAGE_FILE_RTEX; }
    bool hasAlpha() const override { return m_hasAlpha; }
    bool isBottomUp() const override { return false; }
    bool isPacked() const override { return m_packed; }
    bool hasPalette() const override { return false; }
    int getWidth() const override { return m_width; }
    int getHeight() const override { return m_height; }
    int getTextureWidth() const override { return m_textureWidth; }
    int getTextureHeight() const override { return m_textureHeight; }
    int getBitsPerPixel() const override { return static_cast<int>(m_bitsPerPixel); }
    int getPitch() const override { return static_cast<int>(m_pitch); }
    uint32_t getFormat() const override { return m_format; }
    rs_ptr<RMemBlock> describe(RImageDesc& desc) override;
    bool unpack(int heapIndex, int alignment) override;
    bool unpackInto(uint8_t* buffer, size_t capacity) override;
    const uint8_t* getData() const override { return m_pixel; }

private:
    // The bytes the stored pixel image needs (texture rows of the pitch).
    size_t imageBytes() const;
    // The least pitch that holds a texture row of the format.
    uint32_t minimumPitch() const;

    uint8_t* m_pixel = nullptr; // null while packed
    const uint8_t* m_stored = nullptr;
    size_t m_storedLength = 0;
    uint32_t m_format = 0;
    bool m_packed = false;
    bool m_hasAlpha = false;
    uint32_t m_bitsPerPixel = 0;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
    uint16_t m_textureWidth = 0;
    uint16_t m_textureHeight = 0;
    uint32_t m_pitch = 0;
};
