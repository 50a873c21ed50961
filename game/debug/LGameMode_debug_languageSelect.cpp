/*
 * Lets the player pick a text language from a list, then saves it and applies it to the game and
 * the scripts. The choice is stored in TextTable at once, and the later steps read it back from
 * there, so no copy is kept in the mode. Backing out skips the save but passes through the same
 * final steps, which then apply the unchanged language again.
 */
#include "game/debug/LGameMode_debug_languageSelect.h"

#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameSound.h"
#include "game/app/TextTable.h"
#include "game/debug/DebugFadeSteps.h"
#include "game/debug/DebugInput.h"
#include "game/debug/DebugModeIds.h"
#include "game/screens/LSubMode_saveData_confData.h"
#include "layout/LListUtil.h"
#include "script/TatManager.h"

#include <algorithm>
#include <array>

namespace {

// The index is the language number given to TextTable, so the order is fixed: row 1 has to be
// Japanese, as chosenLanguage returns 1 for it.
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
    // A stored language beyond the list selects the last row: 6 would become 3.
    m_cursor = std::clamp(chosenLanguage(), 0, kItemCount - 1);
    m_list = std::make_unique<DebugScrollList>(kItemCount, kVisibleRows, 7, 3);
    m_list->top = LListUtil::calcScrollTop(m_cursor, 0, kVisibleRows, kItemCount, -1);
    m_title = new LTextLayer(0, 3, 1, 0, 0);
    m_title->setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    // The title stands two rows above the list; with a row height of 30 that is y 180 - 60 = 120.
    m_title->setPosition(kListX, kListY - 2.0f * float(m_list->rowHeight()));
    const int32_t language = TextTable::textLanguage();
    m_title->setText(language == 1 || language == TextTable::kLanguageBeforeSetUp ? u"表示言語の変更"
                                                                                   : u"Language Select");
    if (GameApp* app = GameApp::instance())
        app->fadeOut(1, 0.0f, 0.0f, 0.0f, 1.0f, 0);
}

void LGameMode_debug_languageSelect::exit()
{
    m_list.reset();
    m_title = nullptr;
}

void LGameMode_debug_languageSelect::suspend()
{
    // Only the blinking bar is hidden while another mode runs on top; the title and the rows stay.
    m_list->setBarVisible(false);
}

void LGameMode_debug_languageSelect::resume()
{
    m_list->setBarVisible(true);
}

int32_t LGameMode_debug_languageSelect::update()
{
    GameApp* app = GameApp::instance();
    int32_t finished = 0;
    switch (m_step) {
    case 0:
    case 1:
        debugfade::run(m_step, 1, 30, kGameModeInit, finished);
        break;
    case 100:
        // Read in this step only, so a save or a language change that has begun runs to its end.
        if (exitRequested)
            return 1;
        scanPlayers();
        break;
    case 200:
        // The save flow runs over this mode, which goes on once it has closed.
        LSubMode_saveData_confData::open();
        // Set right after opening, so that the save flow is not opened a second time when this
        // mode goes on.
        m_step = 1000;
        break;
    // Steps 1000 to 1002 are handled here and not by debugfade, which leaves room to set the
    // language between the wait and the finish.
    case 1000:
        m_step = 1001;
        break;
    case 1001:
        if (!app || !app->isFading(0)) {
            // The start-up value is turned into 1 before it reaches the app and the scripts.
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
    m_list->draw(m_cursor, 40.0f, kListY, 30.0f, [](int32_t item) { return kNames[size_t(item)]; });
    return finished;
}

void LGameMode_debug_languageSelect::scanPlayers()
{
    // Taken before the loop, so the moves of all players together give one sound and one scroll.
    // If one player moves down and the next moves up, the cursor ends where it was and nothing
    // sounds.
    const int32_t before = m_cursor;
    for (int32_t player = 0; player < 8; ++player) {
        // The first player to confirm or back out ends the loop, and later players are not read in
        // this update.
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
        m_cursor = m_list->moveCursor(player, m_cursor);
    }
    if (before != -1 && m_cursor != before)
        GameSound::playSe(kSeSelectNew, false);
    // Also runs after a choice, which keeps cursor and window matched for the draw that follows.
    m_list->follow(m_cursor, before);
}
