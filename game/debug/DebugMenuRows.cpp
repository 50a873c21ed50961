/*
 * Builds, draws and navigates the text rows of a menu whose cursor is held by the caller. The rows
 * keep no selection state, so a menu redraws them all after moving the cursor.
 */
#include "game/debug/DebugMenuRows.h"

#include "engine/input/RInputUtil.h"
#include "game/debug/DebugInput.h"

#include <algorithm>

std::vector<rs_ptr<LTextLayer>> debugmenu::makeRows(int32_t count)
{
    std::vector<rs_ptr<LTextLayer>> rows;
    for (int32_t i = 0; i < count; ++i)
        rows.push_back(new LTextLayer(0, 100, 1, 0, 0));
    return rows;
}

void debugmenu::drawRow(LTextLayer& text, std::u16string_view label, bool selected, float x, float y)
{
    text.clearText();
    if (selected) {
        text.setPosition(x, y);
        text.setColorRGBA(192.0f / 255.0f, 1.0f, 128.0f / 255.0f, 1.0f);
        text.setText(label);
    } else {
        text.setPosition(x + 40.0f, y);
        text.setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
        // Cuts off the two marker characters; the min keeps substr from throwing on a shorter
        // label, which gives an empty row.
        text.setText(label.substr(std::min<size_t>(2, label.size())));
    }
}

void debugmenu::drawListRow(LTextLayer& text, std::u16string_view label, bool selected, int32_t row)
{
    drawRow(text, label, selected, 80.0f, 60.0f * float(row) + 80.0f);
}

int32_t debugmenu::moveWrapped(int32_t player, int32_t cursor, int32_t count)
{
    // With 7 rows, Up on row 0 gives 6 and Down on row 6 gives 0.
    if (RInputUtil::isRepeatedFast(player, debuginput::kUp))
        cursor = cursor > 0 ? cursor - 1 : count - 1;
    if (RInputUtil::isRepeatedFast(player, debuginput::kDown))
        cursor = cursor < count - 1 ? cursor + 1 : 0;
    return cursor;
}
