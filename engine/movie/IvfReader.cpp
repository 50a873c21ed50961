#include "engine/movie/IvfReader.h"

#include "engine/core/RByteReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace movieWin32_libvpx {

namespace {

// The header's rate and scale are a time base (rate / scale ticks a second)
// and the frames carry timestamps in its ticks: encoders commonly write a
// base of 1/1000 and millisecond stamps. Frames a second are the base's
// ticks over the step between the first two frames; without two frames, a
// rate or a scale the rate field is taken as it is.
uint32_t framesPerSecond(RByteReader reader, uint32_t rate, uint32_t timeScale)
{
    uint32_t firstSize = 0;
    uint64_t first = 0;
    uint64_t second = 0;
    if (rate == 0 || timeScale == 0 || !reader.seek(IvfHeader::kSize) || !reader.u32(firstSize) || !reader.u64(first)
        || !reader.skip(firstSize) || !reader.skip(4) || !reader.u64(second) || second <= first)
        return rate;
    const double perSecond = std::round(double(rate) / (double(timeScale) * double(second - first)));
    // A rate below one frame a second would never show the second frame.
    return static_cast<uint32_t>(std::clamp(perSecond, 1.0, double(UINT32_MAX)));
}

}

bool readIvfHeader(const uint8_t* data, size_t size, IvfHeader& header)
{
    RByteReader reader(data, size);
    const uint8_t* magic = nullptr;
    const uint8_t* codec = nullptr;
    if (!reader.view(magic, 4) || std::memcmp(magic, "DKIF", 4) != 0 || !reader.seek(8) || !reader.view(codec, 4))
        return false;
    uint32_t timeScale = 0;
    reader.u16(header.width);
    reader.u16(header.height);
    reader.u32(header.frameRate);
    reader.u32(timeScale);
    reader.u32(header.frameCount);
    if (!reader.ok() || !reader.has(IvfHeader::kSize - reader.offset()))
        return false;
    // Anything but "VP" leaves a digit that selects no decoder.
    header.codecDigit = codec[0] == 'V' && codec[1] == 'P' ? codec[2] : 0;
    header.frameRate = framesPerSecond(reader, header.frameRate, timeScale);
    return true;
}

std::vector<MovieFrameEntry> indexIvfFrames(const uint8_t* data, size_t size)
{
    std::vector<MovieFrameEntry> index;
    RByteReader reader(data, size);
    if (!reader.seek(IvfHeader::kSize))
        return index;
    uint32_t frameSize = 0;
    uint64_t timestamp = 0;
    while (reader.has(IvfHeader::kFrameHeaderSize) && reader.u32(frameSize) && reader.u64(timestamp)) {
        const size_t kept = std::min<size_t>(frameSize, reader.remaining());
        index.push_back({static_cast<uint32_t>(reader.offset()), static_cast<uint32_t>(kept), 0});
        reader.skip(kept);
    }
    return index;
}

}
