/*
 * Builds and drops the two layers that a GameCountdown shows: create() resets its counter and
 * position and gives it one layer from each maker, and release() lets those references go. The
 * makers keep no state, so a caller can also use them for layers of its own.
 */
#include "arcade/ArcadeTimeDisplay.h"

#include "engine/fs/RResourceUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameCountdown.h"
#include "layout/LImageLayer.h"

namespace {

constexpr int32_t kPriority = 8;
constexpr int32_t kDigitAnime = 46;
constexpr int16_t kDigitSpacing = -12;
constexpr float kDigitScale = 0.8f;

} // namespace

void ArcadeTimeDisplay::create(GameCountdown& countdown)
{
    countdown.counter = 0;
    countdown.x = kBaseX;
    countdown.y = kBaseY;
    countdown.frameLayer = makeBackground(kBaseX, kBaseY);
    // The digits sit 20 less in x and 8 less in y than the background, at 620, 92.
    countdown.textLayer = makeDigits(kBaseX - 20.0f, kBaseY - 8.0f);
    countdown.textLayer->setTextf(u"%d", 0);
}

rs_ptr<LImageLayer> ArcadeTimeDisplay::makeBackground(float x, float y)
{
    rs_ptr<LImageLayer> background =
        new LImageLayer(0, kPriority, RResourceUtil::loadTexture(u"/spec_opx3/", u"/spec_opx3/time/time_bg.rtex"));
    background->setPosition(x, y);
    background->setVisible(false);
    return background;
}

rs_ptr<LAnimeTextLayer> ArcadeTimeDisplay::makeDigits(float x, float y)
{
    rs_ptr<LAnimeData> glyphs;
    // With no application the glyph pointer stays null and the layer is built from that.
    if (GameApp* app = GameApp::instance())
        app->getAnimeData(glyphs, kDigitAnime);
    rs_ptr<LAnimeTextLayer> digits = new LAnimeTextLayer(0, kPriority, glyphs);
    digits->setGlyphTable(u"0123456789@", kDigitSpacing);
    digits->setScale(kDigitScale, kDigitScale);
    digits->setPosition(x, y);
    digits->setVisible(false);
    return digits;
}

void ArcadeTimeDisplay::release(GameCountdown& countdown)
{
    countdown.frameLayer = nullptr;
    countdown.textLayer = nullptr;
}
