/*
 * Takes one frame off the counter per step and shows the whole seconds left. The step that reaches
 * 0 still shows the layers; the next one hides them.
 */
#include "game/app/GameCountdown.h"

#include "engine/core/RStringUtil.h"

namespace {

void setShown(const rs_ptr<LLayer>& layer, bool shown)
{
    if (layer)
        layer->setVisible(shown);
}

} // namespace

bool GameCountdown::step()
{
    if (counter < 1) {
        setShown(frameLayer, false);
        setShown(textLayer, false);
        return false;
    }
    --counter;
    // Two digits need the wider offset.
    const float offset = counter < 10 * kFramesPerSecond ? 26.0f : 46.0f;
    // Whole division: 600 drops to 599 and shows 9.
    m_text = RStringUtil::format(u"%d", counter / kFramesPerSecond);
    if (textLayer)
        textLayer->setPosition(x - offset, y - 21.0f);
    setShown(frameLayer, true);
    setShown(textLayer, true);
    return counter == 0;
}
