/*
 * Provides the input, drawing and closing routines that a tabbed list screen calls from its own
 * steps. They keep no state here: the caller owns the layers, cursor, tab and counter and passes
 * them in. openPanels hides the tab parts, selectTabPart and revealTabLabels then bring the tabs
 * in, and closePanels and clearSeenNewFlags belong to leaving.
 */
#include "game/screens/LSubMode_libraryCommon.h"

#include <algorithm>

#include "engine/input/RInputSnapshot.h"
#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/app/SystemSaveData.h"
#include "game/screens/LSubMode_saveData_confData.h"
#include "game/screens/LSubMode_tat_event.h"
#include "script/TatManager.h"

namespace librarycommon {

namespace {

constexpr int32_t kTopMenuMode = 3;
constexpr int16_t kOncePlay = 1;
constexpr int16_t kLoopPlay = 2;
constexpr int16_t kTitleOpen = 66;
constexpr int16_t kTitleClose = 67;

}

// Keys are tested in the order up, down, right, left, and the first match decides. count must be
// above 0. With 12 rows and a page of 9, right from row 10 stops at 11.
int32_t movedCursor(int32_t player, int32_t cursor, int32_t count, int32_t page)
{
    // Adding count avoids a negative remainder, so up from row 0 of 12 gives 11.
    if (RInputUtil::isRepeated(player, RInputButton::kUp))
        return (cursor - 1 + count) % count;
    if (RInputUtil::isRepeated(player, RInputButton::kDown))
        return (cursor + 1) % count;
    if (RInputUtil::isRepeated(player, RInputButton::kRight))
        return std::min(cursor + page, count - 1);
    if (RInputUtil::isRepeated(player, RInputButton::kLeft))
        return std::max(cursor - page, 0);
    return cursor;
}

// An unchanged tab tells the caller that neither key was pressed. From tab 0 of 5, L gives (0 + 5
// - 1) % 5 = 4.
int32_t pressedTab(int32_t player, int32_t tab, int32_t tabs)
{
    if (RInputUtil::isTriggered(player, RInputButton::kL))
        return (tab + tabs - 1) % tabs;
    if (RInputUtil::isTriggered(player, RInputButton::kR))
        return (tab + 1) % tabs;
    return tab;
}

void drawRecipe(InfoLines& left, InfoLines& right, const TovItemInfo& item)
{
    const LGameData* data = LGameData::instance();
    left[0]->setPosition(840.0f, 408.0f);
    left[0]->setColorRGBA(kLabel, kLabel, kLabel, 1.0f);
    left[0]->setText(TextTable::getUiText(u"ITEM_LIST:INFO_Recipe"));
    right[0]->setColorRGBA(kLabel, kLabel, kLabel, 1.0f);
    right[0]->setText(TextTable::getUiText(u"ITEM_LIST:INFO_Quantity"));
    left[0]->setVisible(true);
    right[0]->setVisible(true);
    if (item.ingredients[0][0] == 0) {
        left[1]->setText(u"レシピが設定されていません");
        left[1]->setVisible(true);
        return;
    }
    size_t line = 1;
    for (const auto& [ingredient, required] : item.ingredients) {
        // An empty slot uses up no line, so the ingredients after it move up without a gap.
        if (ingredient == 0)
            continue;
        const int32_t stock = data ? data->itemCount(ingredient) : 0;
        const float y = 432.0f + 24.0f * float(line - 1);
        // Only the red channel changes. A stock of 3 against 5 required is drawn red; without game
        // data the stock counts as 0.
        const float red = stock < required ? kRed : kDark;
        left[line]->setText(TextTable::getItemName(ingredient));
        left[line]->setPosition(840.0f, y);
        right[line]->setTextf(u"%d/%3d", stock, int32_t(required));
        placeRight(*right[line], 1160.0f, y);
        for (LTextLayer* text : {left[line].get(), right[line].get()}) {
            text->setColorRGBA(red, kDark, kDark, 1.0f);
            text->setVisible(true);
        }
        ++line;
    }
}

void playScrollMarks(LSsLayer& marks, int32_t top, int32_t count, int32_t visible,
                     const std::array<int16_t, 3>& firstLastMiddle)
{
    if (count < visible) {
        marks.stop();
        return;
    }
    // With 12 rows and 9 visible, top 0 picks the first animation, top 3 the last, and 1 or 2 the
    // middle one.
    const int16_t anime = top == 0 ? firstLastMiddle[0] : top == count - visible ? firstLastMiddle[1]
                                                                                  : firstLastMiddle[2];
    // Replaying on each redraw would restart the loop. The play state test lets marks that were
    // stopped start again with the same animation.
    if (marks.anime() != anime || marks.getPlayState() != 1)
        marks.play(anime, kLoopPlay);
}

void openPanels(LSsLayer& window, LSsLayer& panel, LSsLayer& title, const rs_ptr<RTexture>& picture,
                const std::array<int16_t, 2>& animes, int16_t tabPartPriority)
{
    window.play(animes[0], kOncePlay);
    panel.play(animes[1], kOncePlay);
    title.setPartOverride(1, picture);
    title.play(kTitleOpen, kOncePlay);
    for (const char* part : kTabParts) {
        window.setPartVisible(part, false);
        window.setPartPriority(part, tabPartPriority);
    }
}

void selectTabPart(LSsLayer& window, int32_t tab)
{
    for (size_t t = 0; t < kTabParts.size(); ++t)
        window.setPartVisible(kTabParts[t], int32_t(t) == tab);
}

void revealTabLabels(std::array<rs_ptr<LTextLayer>, 5>& labels, int32_t counter)
{
    for (size_t t = 0; t < labels.size(); ++t) {
        // Label t appears at 15 + 5t, so the third one at 25. From 35 on, all of them are shown
        // whatever counts came before.
        if (counter == 15 + 5 * int32_t(t) || counter >= 35)
            labels[t]->setVisible(true);
    }
}

void closePanels(LSsLayer& window, LSsLayer& panel, LSsLayer& title, const std::array<int16_t, 2>& animes,
                 LSsLayer& cursor, LSsLayer& scroll)
{
    window.play(animes[0], kOncePlay);
    panel.play(animes[1], kOncePlay);
    title.play(kTitleClose, kOncePlay);
    cursor.stop();
    scroll.stop();
}

void clearSeenNewFlags(const std::vector<bool>& seen)
{
    bool cleared = false;
    for (size_t flag = 1; flag < seen.size(); ++flag) {
        if (!seen[flag] || !SystemSaveData::isFlagNew(int32_t(flag)))
            continue;
        SystemSaveData::clearFlagNew(int32_t(flag));
        cleared = true;
    }
    // One save covers all the cleared flags, and a visit that changed nothing opens none.
    if (cleared)
        LSubMode_saveData_confData::open();
}

void startFirstVisitEvent(std::u16string_view script)
{
    // The script is set before the event mode that uses it is pushed. Without a GameApp no event
    // is pushed, but the save flow still opens.
    TatManager::setEventScript(RResourceUtil::scriptPath(std::u16string(script)), kTopMenuMode);
    if (GameApp* app = GameApp::instance())
        app->pushSubMode(new LSubMode_tat_event());
    LSubMode_saveData_confData::open();
}

}
