/*
 * Builds a hidden band and text, then places and shows or hides the two together. show() and
 * hide() do nothing before create() or after release().
 */
#include "arcade/ArcadeNoticeLine.h"

#include "game/app/GameApp.h"

namespace {

constexpr float kScreenCentreX = 640.0f;
constexpr float kScreenWidth = 1280.0f;
constexpr uint16_t kNoticeFont = 2;
constexpr int32_t kPriority = 8;

} // namespace

void ArcadeNoticeLine::create()
{
    rs_ptr<LAnimeData> data;
    // Without an app the data stays null and the band is still built.
    if (GameApp* app = GameApp::instance())
        app->getAnimeData(data, 0);
    band = new LFrameLayer(0, kPriority, data);
    band->setBarParts(0, 3, 4, 5);
    band->width = kScreenWidth;
    band->height = kBandHeight;
    band->setVisible(false);
    text = new LTextLayer(0, kPriority, kNoticeFont, 0, 0);
    text->setScale(kTextScale, kTextScale);
    text->setVisible(false);
}

void ArcadeNoticeLine::release()
{
    band = nullptr;
    text = nullptr;
}

void ArcadeNoticeLine::show(const std::u16string& line, const LColor& colour, float y)
{
    if (!band)
        return;
    text->setText(line);
    text->setColor(colour);
    // Rebuilt before its width is read for centring: a width of 400 starts the text at 640 - 200 =
    // 440.
    text->rebuild();
    text->setPosition(kScreenCentreX - text->textWidth / 2.0f, y);
    text->setVisible(true);
    band->setPosition(kScreenCentreX, y + kBandHeight / 2.0f);
    band->setVisible(true);
}

void ArcadeNoticeLine::hide()
{
    if (!band)
        return;
    band->setVisible(false);
    text->setVisible(false);
}
