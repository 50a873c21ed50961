#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/RMemBlock.h"
#include "engine/core/RObject.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RImageDesc.h"
#include "engine/render/RImageFileKind.h"
#include "engine/render/RImagePaletteDesc.h"

// A reader opened on a whole image file in memory. It reports the image's
// size, format and row layout and hands out the pixels, in place in the
// file's block or decoded into a block of its own. The usual order: create;
// if packed, unpack (RTEX: or unpackInto the caller's storage); describe;
// copy the pixels; release the reader. Readers never write into the file's
// block: it may be shared or read-only.
class RImageFileReader : public RObject {
public:
    ~RImageFileReader() override;

    virtual bool open(const rs_ptr<RMemBlock>& file) = 0;
    virtual void close();
    virtual int getKind() const;
    virtual bool hasAlpha() const;
    virtual bool isBottomUp() const;
    virtual bool isPacked() const;
    virtual bool hasPalette() const;
    virtual int getWidth() const;
    virtual int getHeight() const;
    virtual int getTextureWidth() const;
    virtual int getTextureHeight() const;
    virtual int getBitsPerPixel() const;
    virtual int getPitch() const;
    virtual uint32_t getFormat() const;
    // The pixels available now, and the block that holds them (keep it while
    // using desc); null when there are none to describe.
    virtual rs_ptr<RMemBlock> describe(RImageDesc& desc);
    virtual bool unpack(int heapIndex, int alignment);
    virtual bool unpackInto(uint8_t* buffer, size_t capacity);
    virtual rs_ptr<RMemBlock> getPalette(RImagePaletteDesc& desc);
    virtual bool setPaletteOutput(int heapIndex);
    virtual const uint8_t* getData() const;

    static RImageFileKind detectKind(const rs_ptr<RMemBlock>& file);
    // A reader of the file's kind, opened on it; null for kinds without a
    // reader and for files that do not open.
    static rs_ptr<RImageFileReader> create(const rs_ptr<RMemBlock>& file);

protected:
    // A block for decoded pixels; null when size does not fit a block or the
    // heap gives nothing.
    static rs_ptr<RMemBlock> allocPixels(uint64_t size, int heapIndex, int alignment);
    // Fills desc and returns the block that holds data: the reader's own
    // pixels when it has them, else the file.
    rs_ptr<RMemBlock> describeAs(RImageDesc& desc, uint8_t* data, uint32_t format, uint32_t width, uint32_t height,
                                 uint32_t bitsPerPixel, int32_t pitch) const;

    rs_ptr<RMemBlock> m_file;
    rs_ptr<RMemBlock> m_pixels; // decoded pixels of the reader's own
};
