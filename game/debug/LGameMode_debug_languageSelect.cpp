#include "game/debug/LGameMode_debug_languageSelect.h"

#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameSound.h"
#include "game/app/TextTable.h"
#include "game/debug/DebugFadeSteps.h"
#include "game/debug/DebugInput.h"
#include "game/debug/DebugModeIds.h"
#include "layout/LFontLookup.h"
#include "layout/LLayerBehavior.h"
#include "layout/LListUtil.h"
#include "script/TatManager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

LGameMode* create()
{
    return new LGameMode_debug_languageSelect();
}

const bool registered = (LGameMode::registerCreator(kGameModeDebugLanguageSelect, create), true);

constexpr std::array<std::u16string_view, LGameMode_debug_languageSelect::kItemCount> kNames{
    u"English", u"Japanese (日本語)", u"Traditional Chinese (繁体中文)", u"Korean (韓国語)"};
constexpr float kListX = 20.0f;
constexpr float kListY = 180.0f;
constexpr int32_t kSeEnter = 1;
constexpr int32_t kSeSelectNew = 135;
constexpr uint32_t kBack = 0x4;

// The start-up value, no language chosen yet, reads as Japanese.
int32_t chosenLanguage()
{
    const int32_t language = TextTable::textLanguage();
    return language == TextTable::kLanguageBeforeSetUp ? 1 : language;
}

}

void LGameMode_debug_languageSelect::enter()
{
    m_step = 0;
    m_cursor = std::clamp(chosenLanguage(), 0, kItemCount - 1);
    m_drawnCursor = -1;
    m_drawnTop = -1;
    const rs_ptr<RFont> font = LFontLookup::findFont(1);
    m_rowHeight = font && font->fontData() ? int32_t(font->fontData()->getCellHeight()) : 0;
    m_top = LListUtil::calcScrollTop(m_cursor, 0, kVisibleRows, kItemCount, -1);
    rs_ptr<LAnimeData> anime;
    if (GameApp* app = GameApp::instance())
        app->getAnimeData(anime, 0);
    m_bar = new LFrameLayer(0, 7, anime);
    m_bar->setParts(0, -1, -1, -1, 21, 22, 23, -1, -1, -1);
    m_bar->width = 896.0f;
    m_bar->height = float(m_rowHeight);
    m_bar->setColorRGBA(236.0f / 255.0f, 215.0f / 255.0f, 158.0f / 255.0f, 1.0f);
    new LLayerBehavior_blinkAlpha(rs_ptr<LLayer>(m_bar.get()), 60, 1.0f, 0.2f);
    m_title = new LTextLayer(0, 3, 1, 0, 0);
    m_title->setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    m_title->setPosition(kListX, kListY - 2.0f * float(m_rowHeight));
    const int32_t language = TextTable::textLanguage();
    m_title->setText(language == 1 || language == TextTable::kLanguageBeforeSetUp ? u"表示言語の変更"
                                                                                   : u"Language Select");
    m_rows.clear();
    for (int32_t i = 0; i < kVisibleRows; ++i)
        m_rows.push_back(new LTextLayer(0, 3, 1, 0, 0));
    if (GameApp* app = GameApp::instance())
        app->fadeOut(1, 0.0f, 0.0f, 0.0f, 1.0f, 0);
}

void LGameMode_debug_languageSelect::exit()
{
    if (m_bar)
        LLayerBehavior::removeAllForLayer(rs_ptr<LLayer>(m_bar.get()));
    m_bar = nullptr;
    m_title = nullptr;
    m_rows.clear();
}

void LGameMode_debug_languageSelect::suspend()
{
    m_bar->setVisible(false);
}

void LGameMode_debug_languageSelect::resume()
{
    m_bar->setVisible(true);
}

int32_t LGameMode_debug_languageSelect::update()
{
    GameApp* app = GameApp::instance();
    int32_t finished = 0;
    switch (m_step) {
    case 0:
        if (app)
            app->fadeIn(1, 30);
        m_step = 1;
        break;
    case 1:
        if (!app || !app->isFading(0))
            m_step = 100;
        break;
    case 100:
        if (exitRequested)
            return 1;
        scanPlayers();
        break;
    case 200:
        m_step = 1000;
        break;
    case 1000:
        m_step = 1001;
        break;
    case 1001:
        if (!app || !app->isFading(0)) {
            const int32_t language = chosenLanguage();
            if (app)
                app->setLanguage(language);
            if (TatManager* tat = TatManager::instance())
                tat->setLanguage(language);
            m_step = 1002;
        }
        break;
    case 1002:
        debugfade::requestPreviousMode();
        finished = 1;
        break;
    default:
        break;
    }
    draw();
    return finished;
}

void LGameMode_debug_languageSelect::scanPlayers()
{
    const int32_t before = m_cursor;
    for (int32_t player = 0; player < 8; ++player) {
        if (RInputUtil::isTriggered(player, debuginput::kA) && m_cursor >= 0 && m_cursor < kItemCount) {
            GameSound::playSe(kSeEnter, false);
            TextTable::setTextLanguage(m_cursor);
            m_step = 200;
            break;
        }
        if (RInputUtil::isTriggered(player, kBack)) {
            debugfade::requestPreviousMode();
            m_step = 1000;
            break;
        }
        moveCursor(player);
    }
    if (before != -1 && m_cursor != before)
        GameSound::playSe(kSeSelectNew, false);
    m_cursor = std::clamp(m_cursor, 0, kItemCount - 1);
    m_top = LListUtil::calcScrollTop(m_cursor, m_top, kVisibleRows, kItemCount, before);
}

void LGameMode_debug_languageSelect::moveCursor(int32_t player)
{
    using namespace debuginput;
    if (RInputUtil::isRepeatedFast(player, kUp)) {
        if (m_cursor == -1 || m_cursor > 0)
            m_cursor = m_cursor == -1 ? 0 : m_cursor - 1;
        else if (RInputUtil::isTriggered(player, kUp))
            m_cursor = kItemCount - 1;
    }
    if (RInputUtil::isRepeatedFast(player, kDown)) {
        if (m_cursor == -1 || m_cursor < kItemCount - 1)
            m_cursor = m_cursor == -1 ? 0 : m_cursor + 1;
        else if (RInputUtil::isTriggered(player, kDown))
            m_cursor = 0;
    }
    if (RInputUtil::isRepeated(player, kLeft))
        m_cursor = std::clamp(m_cursor - kVisibleRows, 0, kItemCount - 1);
    if (RInputUtil::isRepeated(player, kRight))
        m_cursor = std::clamp(m_cursor + kVisibleRows, 0, kItemCount - 1);
}

void LGameMode_debug_languageSelect::draw()
{
    if (m_cursor == m_drawnCursor && m_top == m_drawnTop)
        return;
    m_drawnCursor = m_cursor;
    m_drawnTop = m_top;
    m_bar->setVisible(false);
    for (int32_t r = 0; r < kVisibleRows && m_top + r < kItemCount; ++r) {
        LTextLayer& row = *m_rows[size_t(r)];
        row.clearText();
        row.setPosition(40.0f, kListY + float(r * m_rowHeight) - 1.0f);
        row.setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
        row.setText(kNames[size_t(m_top + r)]);
        if (m_top + r == m_cursor) {
            m_bar->setPosition(m_bar->width / 2.0f + 30.0f, m_bar->height / 2.0f + kListY + float(r * m_rowHeight));
            m_bar->setVisible(true);
        }
    }
}
