/*
 * Lists the scripts of ScenarioScriptTable and sends the chosen one to the event mode. update
 * walks the steps: 0 leads to 100, where scanPlayer reads the keys; A leads through 1000 to 1001,
 * which waits for a running fade, and 1002 sets the script. testScenarioIndex carries the cursor
 * from one exit to the next enter.
 */
#include "game/debug/LGameMode_test_scenario.h"

#include "engine/core/RSystem.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameSound.h"
#include "game/debug/DebugInput.h"
#include "game/debug/ScenarioScriptTable.h"
#include "layout/LListUtil.h"
#include "layout/LSsLayer.h"
#include "script/TatManager.h"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t kCount = int32_t(ScenarioScriptTable.size());
constexpr float kListX = 60.0f;
constexpr float kListY = 80.0f;
constexpr int32_t kSeEnter = 1;
constexpr int32_t kSeSelectNew = 135;

}

void LGameMode_test_scenario::enter()
{
    m_step = 0;
    // The stored index is forced into the table: -1 would become 0, and kCount would become kCount
    // - 1.
    m_cursor = std::clamp(testScenarioIndex, 0, kCount - 1);
    m_list = std::make_unique<DebugScrollList>(kCount, kVisibleRows, 110, 100);
    m_list->top = LListUtil::calcScrollTop(m_cursor, 0, kVisibleRows, kCount, -1);
    GameApp* app = GameApp::instance();
    m_title = new LTextLayer(0, 100, 1, 0, 0);
    m_title->setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    // The title starts three row heights above the list, which leaves room for its two lines.
    m_title->setPosition(kListX, kListY - 3.0f * float(m_list->rowHeight()));
    m_title->setTextf(u"スクリプト実行テスト\n%ls %ls", RSystem::title(), app ? app->version() : std::u16string());
    if (app) {
        app->fadeIn(1, 0);
        if (const rs_ptr<LSsLayer>& transition = app->transition().layer)
            transition->stop();
    }
}

void LGameMode_test_scenario::exit()
{
    testScenarioIndex = m_cursor;
    m_list.reset();
    m_title = nullptr;
}

void LGameMode_test_scenario::suspend()
{
    m_list->setBarVisible(false);
}

void LGameMode_test_scenario::resume()
{
    m_list->setBarVisible(true);
}

int32_t LGameMode_test_scenario::update()
{
    GameApp* app = GameApp::instance();
    int32_t finished = 0;
    switch (m_step) {
    case 0:
        m_step = 100;
        break;
    case 100:
        if (exitRequested)
            return 1;
        finished = scanPlayer();
        break;
    case 1000:
        m_step = 1001;
        break;
    case 1001:
        if (!app || !app->isFading(0))
            m_step = 1002;
        break;
    case 1002:
        // On success the event mode is requested and 1 ends this mode. On failure the step falls
        // back to 0, so the list takes keys again on the second update after this one.
        if (TatManager::setEventScript(RResourceUtil::scriptPath(std::u16string(ScenarioScriptTable[size_t(m_cursor)])),
                                       kGameModeTestScenario)) {
            if (app)
                app->requestChangeMode(kGameModeTatEvent);
            return 1;
        }
        m_step = 0;
        break;
    default:
        break;
    }
    // The waiting steps reach this too, so the list stays on screen until the mode changes.
    m_list->draw(m_cursor, 80.0f, kListY, 70.0f, [](int32_t item) { return ScenarioScriptTable[size_t(item)]; });
    return finished;
}

int32_t LGameMode_test_scenario::scanPlayer()
{
    const int32_t player = RInputUtil::getActivePlayer();
    // Step 1002 indexes the table with m_cursor unchecked, so the range is tested here before the
    // run begins.
    if (RInputUtil::isTriggered(player, debuginput::kA) && m_cursor >= 0 && m_cursor < kCount) {
        GameSound::playSe(kSeEnter, false);
        m_step = 1000;
        return 0;
    }
    if (RInputUtil::isTriggered(player, debuginput::kB)) {
        if (GameApp* app = GameApp::instance())
            app->requestChangeMode(kGameModeInit);
        return 1;
    }
    const int32_t before = m_cursor;
    m_cursor = m_list->moveCursor(player, m_cursor);
    // The sound belongs to a real change of row; a key that leaves the cursor where it was stays
    // silent.
    if (before != -1 && m_cursor != before)
        GameSound::playSe(kSeSelectNew, false);
    m_list->follow(m_cursor, before);
    return 0;
}
