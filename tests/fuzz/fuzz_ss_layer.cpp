// LSsLayer binding and drawing arbitrary bytes as an SS animation block:
// every animation a few steps, with flips and each resolution mode.
#include <cstddef>
#include <cstdint>

#include "layout/LSsLayer.h"
#include "tests/fuzz/FuzzBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    rs_ptr<RMemBlock> block = qx::fuzz::blockOf(data, size);
    rs_ptr<LSsLayer> layer = new LSsLayer(0, 0, nullptr, block);
    // One texture for the whole run: released textures wait for the renderer.
    static const auto* texture = new rs_ptr<RTexture>(new RTexture());
    for (uint16_t cell = 0; cell < 4; ++cell)
        layer->setPartOverride(cell, *texture);
    for (int16_t anime = 0; anime < 4; ++anime) {
        layer->resolutionMode = anime;
        layer->flipX = (anime & 1) != 0;
        layer->flipY = (anime & 2) != 0;
        layer->play(anime, 2);
        for (int32_t step = 0; step < 4; ++step)
            layer->update();
        layer->setPartVisible("tov_ui_result_window", false);
    }
    return 0;
}
