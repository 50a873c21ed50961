/*
 * Plays SS animations for inspection, with the controller choosing the data set, the animation and
 * the frame. update runs a numbered step machine: 0 fades in, 100 takes input from each player,
 * 1000 fades out and asks for the previous mode, and 1001 idles. goTo arms a step's entry work and
 * entering() consumes it once. handlePlayer changes the layer and the selection, and drawInfo then
 * reports both on the same update.
 */
#include "game/debug/LGameMode_test_preview_ssdata.h"

#include "engine/input/RInput.h"
#include "engine/input/RInputManager.h"
#include "engine/input/RInputUtil.h"
#include "engine/render/RGraphicContext.h"
#include "game/app/GameApp.h"
#include "game/debug/DebugFadeSteps.h"
#include "game/debug/DebugInput.h"

namespace {

constexpr int32_t kSetCount = static_cast<int32_t>(SsPreviewDataSets.size());

RPointT<int32_t> screenSize()
{
    const RGraphicContext* context = RGraphicContext::instance();
    // Falls back to 1280 by 720 when there is no graphics context or it has no screen.
    return context && context->screenCount() > 0 ? context->screenAt(0).size : RPointT<int32_t>{1280, 720};
}

const char16_t* const kHelp =
    u"[操作:xboxコントローラ]\nセレクトボタン : ヘルプ表示off\nX + 左右キー   : アニメデータ切り替え\n"
    u"上下キー       : SsData内アニメの切り替え\n左右キー       : 1フレーム再生\n"
    u"LBボタン       : 原点切り替え（画面中心/画面左上）\nYボタン        : 停止\nAボタン        : 再生\n"
    u"Bボタン        : デバッグ終了\n";

}

void LGameMode_test_preview_ssdata::enter()
{
    m_setIndex = 0;
    m_selected = 0;
    m_originCentred = true;
    GameApp* app = GameApp::instance();
    rs_ptr<LAnimeData> cells;
    rs_ptr<RMemBlock> data;
    // Without the application both pointers stay null and the layer is built from them as they
    // are.
    if (app) {
        app->getAnimeData(cells, SsPreviewDataSets[0].animeRow);
        app->getSsData(data, SsPreviewDataSets[0].ssRow);
    }
    m_layer = new LSsLayer(0, 100, cells, data);
    const RPointT<int32_t> size = screenSize();
    // The offset is the screen's middle, matching m_originCentred: 640, 360 on a 1280 by 720
    // screen.
    m_layer->setOffset(float(size.x) / 2.0f, float(size.y) / 2.0f);
    m_info = new LTextLayer(0, 20, 1, 0, 0);
    m_info->setScale(0.8f, 0.8f);
    m_help = new LTextLayer(0, 20, 1, 0, 0);
    m_help->setPosition(0.0f, 400.0f);
    m_help->setScale(0.6f, 0.6f);
    if (app)
        app->fadeOutBlack(1, 0);
    const RGraphicContext* context = RGraphicContext::instance();
    m_backdrop = new LImageLayer(0, 500, context ? context->getWhiteTexture() : nullptr);
    m_backdrop->setColorRGBA(128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f);
    m_backdrop->setPosition(0.0f, 0.0f);
    m_backdrop->setScale(float(size.x) / 16.0f, float(size.y) / 16.0f);
    // Needed when the mode is entered again, since m_step and m_entered keep their values from the
    // last run.
    goTo(0);
}

void LGameMode_test_preview_ssdata::exit()
{
    // update and its helpers use these layers without a null test, so they may run only between
    // enter and exit.
    m_layer = nullptr;
    m_info = nullptr;
    m_help = nullptr;
    m_backdrop = nullptr;
}

bool LGameMode_test_preview_ssdata::entering()
{
    // Asking changes the answer: true comes once after each goTo, so a step must call this only
    // once per update.
    if (m_entered)
        return false;
    m_entered = true;
    return true;
}

void LGameMode_test_preview_ssdata::goTo(int32_t step)
{
    m_step = step;
    m_entered = false;
}

void LGameMode_test_preview_ssdata::bindSet(int32_t index)
{
    m_setIndex = index;
    rs_ptr<LAnimeData> cells;
    rs_ptr<RMemBlock> data;
    if (GameApp* app = GameApp::instance()) {
        app->getAnimeData(cells, SsPreviewDataSets[size_t(index)].animeRow);
        app->getSsData(data, SsPreviewDataSets[size_t(index)].ssRow);
    }
    // The caller keeps the index within the table. The selection goes back to 0 below because the
    // sets may differ in their number of animations.
    m_layer->setData(cells, data);
    m_selected = 0;
}

int32_t LGameMode_test_preview_ssdata::update()
{
    if (exitRequested)
        return 0;
    GameApp* app = GameApp::instance();
    switch (m_step) {
    case 0:
        // entering() stands first, so the flag is used up even without an application. The fade
        // must be started before isFading is asked, or the step would end on its first update.
        if (entering() && app)
            app->fadeIn(1, 30);
        if (!app || !app->isFading(0))
            goTo(100);
        break;
    case 100:
        if (entering())
            m_help->setText(kHelp);
        // The step is part of the loop condition, so once a player leaves with B the remaining
        // players' input is ignored.
        for (int32_t player = 0; player < RInputManager::kPlayers && m_step == 100; ++player) {
            const RInputManager* manager = RInputManager::instance();
            if (manager && manager->player(player))
                handlePlayer(player);
        }
        break;
    case 1000:
        if (entering() && app)
            app->fadeOutBlack(1, 10);
        if (!app || !app->isFading(0)) {
            debugfade::requestPreviousMode();
            // Step 1001 has no case, so the previous mode is requested just once while this mode
            // waits to be left.
            goTo(1001);
        }
        break;
    default:
        break;
    }
    drawInfo();
    return exitRequested;
}

void LGameMode_test_preview_ssdata::handlePlayer(int32_t player)
{
    using namespace debuginput;
    if (RInputUtil::isTriggered(player, kPrevious)) {
        m_originCentred = !m_originCentred;
        const RPointT<int32_t> size = screenSize();
        if (m_originCentred)
            m_layer->setOffset(float(size.x) / 2.0f, float(size.y) / 2.0f);
        else
            m_layer->setOffset(0.0f, 0.0f);
    }
    const int32_t count = SsPreviewDataSets[size_t(m_setIndex)].animeCount;
    if (!RInputUtil::isHeld(player, kInfo)) {
        const bool up = RInputUtil::isRepeated(player, kUp);
        const bool down = RInputUtil::isRepeated(player, kDown);
        const bool left = RInputUtil::isRepeated(player, kLeft);
        const bool right = RInputUtil::isRepeated(player, kRight);
        if (up || down) {
            // C++ remainders keep the sign, hence the added count: with 5 animations, up from 0
            // gives (-1 + 5) % 5 = 4, and down from 4 gives 0. Only the selection moves; the layer
            // keeps its current animation until play is pressed. The count must not be 0.
            m_selected = ((down ? m_selected + 1 : m_selected - 1) % count + count) % count;
            // The hold is a one-frame range at frame 0.
            if (!m_layer->isEmpty())
                m_layer->setStillFrame(m_layer->anime(), 0.0f);
        } else if (left || right) {
            // Frames count from 0, so a last frame of 29 means 30 frames. Stepping left from 0
            // then lands on 29, and right from 29 on 0.
            const int32_t frames = int32_t(m_layer->getLastFrame(-1)) + 1;
            const int32_t frame = int32_t(m_layer->framePosition()) + (right ? 1 : -1);
            m_layer->setStillFrame(m_layer->anime(), float((frame % frames + frames) % frames));
        }
    } else if (RInputUtil::isRepeated(player, kLeft) || RInputUtil::isRepeated(player, kRight)) {
        // With kInfo held, left and right page through the data sets instead of the frames. Right
        // wins if both repeat on the same update.
        const int32_t delta = RInputUtil::isRepeated(player, kRight) ? 1 : -1;
        bindSet(((m_setIndex + delta) % kSetCount + kSetCount) % kSetCount);
    }
    // Leaving, stopping and playing exclude each other within an update, in that order of
    // priority.
    if (RInputUtil::isTriggered(player, kB)) {
        goTo(1000);
    } else if (RInputUtil::isTriggered(player, 0x2)) {
        // Stopped: the frame on show stays.
        if (!m_layer->isEmpty())
            m_layer->setStillFrame(m_layer->anime(), m_layer->framePosition());
    } else if (RInputUtil::isTriggered(player, 0x4)) {
        // Looping starts again at the first frame, else the last one stays.
        m_layer->play(int16_t(m_selected), RInputUtil::isHeld(player, 0x400) ? 2 : 1);
        // The scale is chosen at each play, so a press without the modifier brings an enlarged
        // layer back to 1.
        const float scale = RInputUtil::isHeld(player, 0x200) ? 4.0f : 1.0f;
        m_layer->setScale(scale, scale);
    }
}

void LGameMode_test_preview_ssdata::drawInfo()
{
    rs_ptr<LAnimeData> cells;
    std::u16string path;
    // The path stays empty when there is no application or the row cannot be fetched.
    if (GameApp* app = GameApp::instance(); app && app->getAnimeData(cells, SsPreviewDataSets[size_t(m_setIndex)].animeRow))
        path = cells->path();
    // The play state is asked for only if the layer has data; otherwise the line below shows -1 as
    // the current id.
    const bool playing = !m_layer->isEmpty() && m_layer->getPlayState() != 0;
    m_info->setTextf(u"%ls\nselect parts id : %d\nparts id : %d\nframe    : %d / %d\n", path, m_selected,
                     playing ? int32_t(m_layer->anime()) : -1, int32_t(m_layer->framePosition()),
                     int32_t(m_layer->getLastFrame(-1)));
    // Only player 0's button hides the texts, and only while it is held.
    const bool shown = !RInputUtil::isHeld(0, 0x1000);
    m_info->setVisible(shown);
    m_help->setVisible(shown);
}
