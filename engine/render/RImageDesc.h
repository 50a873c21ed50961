#pragma once
#include <cstdint>

// Where an image's pixels are, in which format, how large and how its rows
// are laid out. A plain value: it does not own the pixels. A negative pitch
// means the rows are stored bottom-up (the first stored row is y = height - 1).
// The pitch is 32 bits wide so that rows of wide images do not overflow it.
struct RImageDesc {
    uint8_t* data = nullptr;
    uint32_t format = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t bitsPerPixel = 0;
    int32_t pitch = 0;

    // Sets up a linear image of the format with rows padded to whole bytes;
    // data becomes null. Returns the byte size |pitch| x height (0 for a
    // format without a size).
    int64_t init(uint32_t format, int width, int height);

    // The first byte of row y, by the sign of the pitch.
    uint8_t* row(int y) const;
    uint32_t absPitch() const
    {
        return static_cast<uint32_t>(pitch < 0 ? -static_cast<int64_t>(pitch) : pitch);
    }
};
