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
    rs_ptr<LImageLayer> background =
        new LImageLayer(0, kPriority, RResourceUtil::loadTexture(u"/spec_opx3/", u"/spec_opx3/time/time_bg.rtex"));
    background->setPosition(kBaseX, kBaseY);
    background->setVisible(false);
    countdown.frameLayer = background;
    rs_ptr<LAnimeData> digits;
    if (GameApp* app = GameApp::instance())
        app->getAnimeData(digits, kDigitAnime);
    countdown.textLayer = new LAnimeTextLayer(0, kPriority, digits);
    countdown.textLayer->setGlyphTable(u"0123456789@", kDigitSpacing);
    countdown.textLayer->setScale(kDigitScale, kDigitScale);
    countdown.textLayer->setPosition(kBaseX - 20.0f, kBaseY - 8.0f);
    countdown.textLayer->setTextf(u"%d", 0);
    countdown.textLayer->setVisible(false);
}

void ArcadeTimeDisplay::release(GameCountdown& countdown)
{
    countdown.frameLayer = nullptr;
    countdown.textLayer = nullptr;
}
