#include "game/app/GameCountdown.h"

namespace {

void setShown(LLayer* layer, bool shown)
{
    if (layer)
        layer->setVisible(shown);
}

} // namespace

bool GameCountdown::step()
{
    if (counter < 1) {
        setShown(frameLayer.get(), false);
        setShown(textLayer.get(), false);
        return false;
    }
    --counter;
    // Two digits need the wider offset.
    const float offset = counter < 10 * kFramesPerSecond ? 26.0f : 46.0f;
    if (textLayer) {
        textLayer->setTextf(u"%d", counter / kFramesPerSecond);
        textLayer->setPosition(x - offset, y - 21.0f);
    }
    setShown(frameLayer.get(), true);
    setShown(textLayer.get(), true);
    return counter == 0;
}
