/*
 * Shows whether the card service can be used as one of two icon pictures, and picks at most one
 * notice line for the frame. Until create() has built the icon, update() does nothing.
 */
#include "arcade/ArcadeCardServiceNotice.h"

#include "game/app/GameApp.h"
#include "game/app/GameCardService.h"

namespace {

constexpr int32_t kIconAnime = 47;
constexpr LColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

void ArcadeCardServiceNotice::create()
{
    rs_ptr<LAnimeData> data;
    if (GameApp* app = GameApp::instance())
        app->getAnimeData(data, kIconAnime);
    icon = new LAnimeLayer(0, 8, data);
    icon->setPosition(16.0f, 686.0f);
    icon->setVisible(true);
    line.create();
    // The place show() would give the band: 516 + 35 / 2 = 533.5.
    line.band->setPosition(640.0f, kLineY + ArcadeNoticeLine::kBandHeight / 2.0f);
}

void ArcadeCardServiceNotice::release()
{
    icon = nullptr;
    line.release();
}

void ArcadeCardServiceNotice::update(const GameCardService* cards, bool creditScreen, bool title)
{
    if (!icon)
        return;
    // No service counts as usable: the icon keeps frame 0, and the text below stays empty because
    // it needs a service.
    const bool usable = !cards || (cards->isDatabaseAlive() && cards->isServerReached());
    LAnimeSprite& sprite = icon->sprite();
    sprite.playing = false;
    sprite.framePosition = usable ? 0.0f : 1.0f;
    sprite.applyFrame();

    std::u16string text;
    LColor colour = kWarning;
    if (cards && cards->isFirstServerCheckDone()) {
        // The offline warning comes first, so the title's access-code hint cannot take its place.
        if (!usable) {
            text = u"ただいまオフラインとなっており、Pyneを利用してのプレイができません。";
        } else if (creditScreen && title) {
            text = u"ボタン1を押し続けると、携帯電話やPyne対応カードのアクセスコードを調べることができます。";
            colour = kWhite;
        } else if (creditScreen && cards->cardStatus() == kReaderMissing) {
            text = u"Pyneリーダーが接続されていないため、Pyneを利用してのプレイができません。";
        }
    }
    if (text.empty())
        line.hide();
    else
        line.show(text, colour, kLineY);
}
