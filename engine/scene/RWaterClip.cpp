/*
 * Cuts an atlas texture into equally sized animation frames and keeps each clip in a table under
 * its name. Loading reads the atlas, the constructor copies the frames out and registers the clip,
 * and loadWaveTable finds it later. The table holds a strong reference, so a clip lives at least
 * until it is replaced or the table is cleared.
 */
#include "engine/fs/RFile.h"
#include "engine/fs/RFileLoadOptions.h"
#include "engine/render/RImageDesc.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RWaterRipple.h"

#include <algorithm>
#include <cmath>

namespace {

// The byte that holds a pixel's height.
constexpr int32_t kHeightByte = 3;
constexpr uint32_t kWaveTextureOption = 12;

// The wave table, ordered by the names' code units.
std::map<std::u16string, rs_ptr<RWaterRipple::ClipAnimeWave>>& waveTable()
{
    static std::map<std::u16string, rs_ptr<RWaterRipple::ClipAnimeWave>> table;
    return table;
}

} // namespace

// The rate is limited to 1..60 and turned into updates per image by whole division: 24 gives 2,
// and 0 counts as 1 and gives 60. At least one tile across keeps perRow from being zero.
RWaterRipple::ClipAnimeWave::ClipAnimeWave(const rs_ptr<RTexture>& atlas, int32_t imageWidth, int32_t imageHeight,
                                           float tilesAcross, float tilesDown, const std::u16string& name,
                                           int32_t rate, int32_t count, float base)
    : frameRate(std::clamp(rate, 1, 60)), framesPerImage(60 / frameRate), tilesX(std::max(tilesAcross, 1.0f)),
      tilesY(tilesDown), imageCount(count), baseLevel(base)
{
    if (atlas)
        bytesPerPixel = atlas->bitsPerPixel() / 8;
    const int32_t perRow = static_cast<int32_t>(std::trunc(tilesX));
    // Heights come from the fourth byte, so smaller pixels are refused. The size limit matches the
    // 16-bit width and height of an image.
    const bool readable = atlas && atlas->pixels() && bytesPerPixel > kHeightByte && imageWidth > 0 &&
                          imageHeight > 0 && imageWidth <= 0xFFFF && imageHeight <= 0xFFFF;
    for (int32_t d = 0; readable && d < imageCount; ++d) {
        // Frames run left to right, then down: with four per row, frame 6 sits in column 2 of row
        // 1.
        const int64_t x = int64_t{imageWidth} * (d % perRow);
        const int64_t y = int64_t{imageHeight} * (d / perRow);
        // Cutting stops at the first frame that leaves the atlas. The list is then shorter than
        // imageCount, and applyWave ignores such a clip.
        if (x + imageWidth > atlas->imageWidth() || y + imageHeight > atlas->imageHeight())
            break;
        RImageDesc desc;
        const int64_t bytes = desc.init(atlas->format(), imageWidth, imageHeight);
        if (bytes <= 0 || desc.bitsPerPixel != atlas->bitsPerPixel())
            break;
        Image image;
        image.pixels.assign(size_t(bytes), 0);
        image.width = static_cast<uint16_t>(imageWidth);
        image.height = static_cast<uint16_t>(imageHeight);
        desc.data = image.pixels.data();
        if (!atlas->readImage(desc, int32_t(x), int32_t(y), imageWidth, imageHeight))
            break;
        images.push_back(std::move(image));
    }
    // Clips with no usable frames are registered too, and a repeated name replaces the earlier
    // clip.
    waveTable()[name] = this;
}

rs_ptr<RWaterRipple::ClipAnimeWave> RWaterRipple::ClipAnimeWave::load(const std::u16string& path, int32_t imageWidth,
                                                                      int32_t imageHeight, float tilesAcross,
                                                                      float tilesDown, const std::u16string& name,
                                                                      int32_t rate, int32_t count, float base)
{
    const rs_ptr<RTexture> atlas = RFile::loadTexture(RFileLoadOptions{}, path, kWaveTextureOption);
    return new ClipAnimeWave(atlas, imageWidth, imageHeight, tilesAcross, tilesDown, name, rate, count, base);
}

rs_ptr<RWaterRipple::ClipAnimeWave> RWaterRipple::loadWaveTable(const std::u16string& name)
{
    const auto it = waveTable().find(name);
    return it == waveTable().end() ? nullptr : it->second;
}

void RWaterRipple::eraseRenderStateMap()
{
    waveTable().clear();
}
