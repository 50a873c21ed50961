/*
 * Holds the story's sprite animations in numbered slots, each a layer paired with the table row it
 * was built from. load() builds the layer, or binds it again when the row is unchanged; play()
 * then starts one of the animations in the row's data, and stop() empties the slot. Layers and
 * rows must change together, because load() compares rows to decide whether a layer can be kept.
 * Slot numbers out of range are ignored.
 */
#include "script/TatAnimeSlots.h"

#include <algorithm>

#include "engine/fs/RResourceUtil.h"
#include "game/app/GameApp.h"
#include "layout/LSsBlock.h"
#include "layout/LSsDataService.h"
#include "script/TatAnimeTable.h"

namespace {

// Not owned here, and null until setInstance(), so callers check it.
TatAnimeSlots* g_instance = nullptr;

constexpr int32_t kTopPriority = 249;
constexpr int32_t kHighestLayerPriority = 510;
constexpr uint16_t kStoryView = 0;
constexpr uint32_t kPlayFlags = 0x80000;
constexpr float kCentreX = 640.0f;
constexpr float kCentreY = 360.0f;
constexpr int16_t kPlayOnce = 1;
constexpr int16_t kLoop = 2;
constexpr int16_t kRepeat = 3;

rs_ptr<LAnimeData> cellsOf(int32_t row)
{
    rs_ptr<LAnimeData> cells;
    if (GameApp* game = GameApp::instance())
        game->getAnimeData(cells, tatanime::row(row).animeData);
    return cells;
}

// The number of animations in the row's SS block; 0 without one.
int32_t animeCountOf(int32_t row)
{
    LSsDataService* service = LSsDataService::get();
    const rs_ptr<RMemBlock> data = service ? service->ssData(tatanime::row(row).ssData) : nullptr;
    if (!data)
        return 0;
    LSsBlock block(data->data(), size_t(data->size()));
    return block.check() ? block.animeCount() : 0;
}

bool inRange(int32_t slot)
{
    return slot >= 0 && slot < TatAnimeSlots::kCount;
}

}

TatAnimeSlots* TatAnimeSlots::instance()
{
    return g_instance;
}

void TatAnimeSlots::setInstance(TatAnimeSlots* slots)
{
    g_instance = slots;
}

void TatAnimeSlots::load(int32_t slot, int32_t row, int32_t priority)
{
    if (!inRange(slot))
        return;
    rs_ptr<LSsLayer>& layer = layers[size_t(slot)];
    const int32_t layerPriority = kTopPriority - priority;
    // A row loaded again keeps its layer and only renews priority and binding. A stopped slot has
    // row 0 and no layer, so loading row 0 into it ends in stop().
    if (rows[size_t(slot)] == row) {
        if (!layer) {
            stop(slot);
            return;
        }
        // A priority of 5 gives 244; one below -261 would pass 510 and leaves the old priority.
        if (layerPriority <= kHighestLayerPriority)
            layer->setPriority(layerPriority);
        bind(slot);
        return;
    }
    layer = nullptr;
    if (!tatanime::isEmptyRow(row))
        layer = new LSsLayer(kStoryView, layerPriority, cellsOf(row), tatanime::row(row).ssData);
    rows[size_t(slot)] = row;
}

void TatAnimeSlots::bind(int32_t slot)
{
    // Binding the block again stops the layer and resets its parts.
    layers[size_t(slot)]->bindData(cellsOf(rows[size_t(slot)]));
}

void TatAnimeSlots::play(int32_t slot, int32_t number, int32_t repeat)
{
    LSsLayer* layer = inRange(slot) ? layers[size_t(slot)].get() : nullptr;
    if (!layer || layer->isEmpty())
        return;
    const int32_t last = animeCountOf(rows[size_t(slot)]) - 1;
    // Without animations `last` is -1; raising it to 0 keeps the clamp's bounds in order, and
    // animation 0 is asked for.
    const int16_t anime = int16_t(std::clamp(number, 0, std::max(last, 0)));
    layer->play(anime, repeat == 0 ? kPlayOnce : repeat == -1 ? kLoop : kRepeat);
    layer->setFlags(kPlayFlags);
    layer->speed = 1.0f;
    layer->setPosition(kCentreX, kCentreY);
}

void TatAnimeSlots::stop(int32_t slot)
{
    if (!inRange(slot))
        return;
    if (const rs_ptr<LSsLayer>& layer = layers[size_t(slot)])
        layer->stop();
    layers[size_t(slot)] = nullptr;
    // With the row forgotten, the next load of the same animation builds a new layer.
    rows[size_t(slot)] = 0;
}

void TatAnimeSlots::showFood(int32_t slot, const std::u16string& picture)
{
    LSsLayer* layer = inRange(slot) ? layers[size_t(slot)].get() : nullptr;
    // A missing picture file leaves the food part as it was.
    if (!layer || rows[size_t(slot)] != kFoodRow || !RResourceUtil::exists(RResourceUtil::kSpecPrefix, picture))
        return;
    layer->setPartOverride(kFoodPart, RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, picture));
}

void TatAnimeSlots::reset()
{
    for (int32_t slot = 0; slot < kCount; ++slot)
        stop(slot);
}
