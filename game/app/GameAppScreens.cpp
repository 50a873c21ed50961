/*
 * Builds and releases the application's screen layers: system message, popup notices, loading icon
 * and transition. Their anime data comes from fixed table rows, fetched through getAnimeData when
 * needed. setupMessageLayers and setupLoadingLayers prepare what releaseScreenLayers later drops.
 */
#include "game/app/GameApp.h"

namespace {

// Rows of the anime-data and SS-data tables.
constexpr int32_t kSetupFrameAnime = 0;
constexpr int32_t kMessageFrameAnime = 1;
constexpr int32_t kTransitionAnime = 16;
constexpr int32_t kTransitionSsData = 10;
constexpr int32_t kLoadingIconAnime = 44;
constexpr int32_t kLoadingIconSsData = 38;
constexpr int32_t kTransitionPriority = 6;
constexpr int32_t kLoadingIconPriority = 2;
// Half of 1280 by 720, so an SS layer placed here sits in the middle of a screen of that size.
constexpr float kScreenCentreX = 640.0f;
constexpr float kScreenCentreY = 360.0f;

rs_ptr<LSsLayer> makeSsLayer(rs_ptr<LAnimeData> cells, int32_t priority, int32_t ssData)
{
    rs_ptr<LSsLayer> layer = new LSsLayer(0, priority, cells, ssData);
    layer->setPosition(kScreenCentreX, kScreenCentreY);
    return layer;
}

} // namespace

void GameApp::setupMessageLayers()
{
    rs_ptr<LAnimeData> data;
    m_systemMessage.build(getAnimeData(data, kSetupFrameAnime));
    m_notices.clear();
}

void GameApp::setupLoadingLayers()
{
    rs_ptr<LAnimeData> data;
    m_loadingIcon.layer = makeSsLayer(getAnimeData(data, kLoadingIconAnime), kLoadingIconPriority, kLoadingIconSsData);
    m_transition.layer = makeSsLayer(getAnimeData(data, kTransitionAnime), kTransitionPriority, kTransitionSsData);
}

void GameApp::releaseScreenLayers()
{
    m_loadingIcon.layer = nullptr;
    m_transition.layer = nullptr;
    m_notices.clear();
    m_systemMessage.release();
}

void GameApp::playTransitionOut(int32_t kind)
{
    m_transition.playOut(kind);
}

void GameApp::playTransitionIn(int32_t kind)
{
    // When playIn returns true the fade is lifted with a length of 0 frames; the 1 is the screen
    // number, which fadeIn ignores.
    if (m_transition.playIn(kind))
        fadeIn(1, 0);
}

void GameApp::showSystemMessage(std::u16string_view text)
{
    rs_ptr<LAnimeData> data;
    m_systemMessage.show(text, getAnimeData(data, kMessageFrameAnime));
}

void GameApp::updatePopupNotices()
{
    // Passed as a lookup and not as loaded data, so the row is fetched only if step calls for it.
    m_notices.step([this] {
        rs_ptr<LAnimeData> data;
        return getAnimeData(data, kMessageFrameAnime);
    });
}
