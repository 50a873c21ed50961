/*
 * Lists the fields known to TovFieldLoader and starts game play on the chosen one. enter copies
 * them into entries with finished labels, and debugfade::run moves m_step on until update reads
 * keys in step 100. decide then fills LGameData and sets m_nextMode and the leave step, which
 * debugfade::run carries out. savedCursor and m_top together decide which entries draw shows.
 */
#include "game/debug/LGameMode_test_selfld.h"

#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/app/LGameData.h"
#include "game/debug/DebugFadeSteps.h"
#include "game/debug/DebugInput.h"
#include "game/debug/DebugMenuRows.h"
#include "game/debug/DebugModeIds.h"
#include "game/play/TovFieldLoader.h"
#include "layout/LListUtil.h"

#include <algorithm>
#include <string>

namespace {

std::u16string_view labelOf(const FieldSelectEntry& entry)
{
    // The view's length is found by looking for the terminating zero, so the label array must
    // always contain one.
    return std::u16string_view(entry.label.data());
}

}

void LGameMode_test_selfld::enter()
{
    m_step = 0;
    m_top = 0;
    m_rows = debugmenu::makeRows(kVisibleRows);
    m_entries.clear();
    if (TovFieldLoader* loader = TovFieldLoader::instance()) {
        for (const auto& [id, info] : loader->fields()) {
            std::u16string label = u"> " + info->name + u", Grid:";
            for (char c : std::to_string(info->grid))
                label.push_back(char16_t(c));
            // Cutting at 49 leaves the last of the 50 zero-initialised elements untouched as the
            // terminator; a label of 60 characters loses its last 11.
            label.resize(std::min(label.size(), kLabelLength));
            FieldSelectEntry entry;
            entry.fieldId = id;
            entry.grid = info->grid;
            std::copy(label.begin(), label.end(), entry.label.begin());
            m_entries.push_back(entry);
        }
    }
    // The list may have become shorter since the field was chosen.
    savedCursor = std::clamp(savedCursor, 0, std::max(int32_t(m_entries.size()) - 1, 0));
    if (GameApp* app = GameApp::instance())
        app->fadeOutBlack(1, 0);
}

void LGameMode_test_selfld::exit()
{
    m_rows.clear();
}

int32_t LGameMode_test_selfld::update()
{
    if (exitRequested)
        return 1;
    int32_t finished = 0;
    if (m_step == 100) {
        const int32_t player = RInputUtil::getActivePlayer();
        moveCursor(player);
        // With no field listed there is nothing under the cursor to start.
        if (!m_entries.empty() && RInputUtil::isTriggered(player, debuginput::kA))
            decide();
    } else {
        debugfade::run(m_step, 1, 0, m_nextMode, finished);
    }
    draw();
    return finished;
}

void LGameMode_test_selfld::moveCursor(int32_t player)
{
    const int32_t count = int32_t(m_entries.size());
    const int32_t before = savedCursor;
    // Single steps go through moveWrapped, while the page jumps below stop at the ends: with 20
    // fields, a jump right from row 15 gives 24, which is clamped to 19.
    int32_t cursor = debugmenu::moveWrapped(player, savedCursor, count);
    if (RInputUtil::isRepeatedFast(player, debuginput::kLeft))
        cursor -= kVisibleRows;
    if (RInputUtil::isRepeatedFast(player, debuginput::kRight))
        cursor += kVisibleRows;
    // With no fields the upper bound is raised from -1 to 0, since std::clamp needs a range whose
    // low end is not above its high end.
    savedCursor = std::clamp(cursor, 0, std::max(count - 1, 0));
    m_top = LListUtil::calcScrollTop(savedCursor, m_top, kVisibleRows, count, before);
}

void LGameMode_test_selfld::decide()
{
    // Needs a list with entries, which update checks before the call; moveCursor has just clamped
    // the index.
    const FieldSelectEntry& entry = m_entries[size_t(savedCursor)];
    if (LGameData* data = LGameData::instance()) {
        data->fieldNumber = entry.fieldId;
        data->entryNumber = entry.grid;
        if (rs_ptr<GamePlay::TovBackpack> backpack = data->getBackpack())
            backpack->clearStock();
        data->gauges[0] = 1.0f;
    }
    m_nextMode = kGameModeGamePlay;
    m_step = debugfade::kLeave;
}

void LGameMode_test_selfld::draw()
{
    for (int32_t r = 0; r < kVisibleRows; ++r) {
        const int32_t index = m_top + r;
        // With fewer than nine fields the remaining row layers are simply not drawn.
        if (index >= int32_t(m_entries.size()))
            break;
        debugmenu::drawListRow(*m_rows[size_t(r)], labelOf(m_entries[size_t(index)]), index == savedCursor, r);
    }
}
