#pragma once
// What the collection library and the item screen share: their text and
// image layers, the item tags, the list keys, the recipe lines, the scroll
// marks and the NEW marks cleared on leaving.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/rs_ptr.h"
#include "engine/fs/RResourceUtil.h"
#include "game/app/LGameData.h"
#include "game/app/TextTable.h"
#include "game/app/TovPlayTables.h"
#include "layout/LImageLayer.h"
#include "layout/LSsLayer.h"
#include "layout/LTextLayer.h"

namespace librarycommon {

inline constexpr int32_t kPriority = 300;
inline constexpr uint16_t kFont = 2;
inline constexpr float kDark = 16.0f / 255.0f;
inline constexpr float kLabel = 96.0f / 255.0f;
inline constexpr float kRowGrey = 64.0f / 255.0f;
inline constexpr float kBlue = 160.0f / 255.0f;
inline constexpr float kRed = 224.0f / 255.0f;
inline constexpr std::array<const char*, 5> kTabParts{"tov_ui_tag_carsol", "tov_ui_tag_carsol02_1",
                                                     "tov_ui_tag_carsol03_1", "tov_ui_tag_carsol04_1",
                                                     "tov_ui_tag_carsol05_1"};

inline rs_ptr<LTextLayer> makeText(int32_t priority, float scale, float grey)
{
    rs_ptr<LTextLayer> text = new LTextLayer(0, priority, kFont, 0, -4);
    text->setScale(scale, scale);
    text->setColorRGBA(grey, grey, grey, 1.0f);
    text->setVisible(false);
    return text;
}

inline rs_ptr<LImageLayer> makeImage(int32_t priority, float x, float y)
{
    rs_ptr<LImageLayer> image = new LImageLayer(0, priority, nullptr);
    image->setPosition(x, y);
    image->setVisible(false);
    return image;
}

inline void placeCentred(LTextLayer& text, std::u16string_view value, float centreX, float y)
{
    text.setText(value);
    text.rebuild();
    text.setPosition(centreX - text.textWidth / 2.0f, y);
}

inline void placeRight(LTextLayer& text, float rightX, float y)
{
    text.rebuild();
    text.setPosition(rightX - text.textWidth, y);
}

inline void setGuide(int32_t id)
{
    if (LGameData* data = LGameData::instance())
        data->guideBar().set(id);
}

// The "Makable" and food tags at (860, 168) and (956, 168).
inline void buildTags(std::array<rs_ptr<LImageLayer>, 2>& images, std::array<rs_ptr<LTextLayer>, 2>& texts)
{
    constexpr std::array<const char16_t*, 2> kTextures{u"/spec_win/ui/itemui/tag01.rtex",
                                                       u"/spec_win/ui/itemui/tag02.rtex"};
    constexpr std::array<const char16_t*, 2> kKeys{u"ITEM_LIST:TAG_MAKE", u"ITEM_LIST:TAG_EAT"};
    for (size_t t = 0; t < images.size(); ++t) {
        const float x = 860.0f + 96.0f * float(t);
        images[t] = makeImage(kPriority + 1, x, 168.0f);
        images[t]->setTexture(RResourceUtil::loadTexture(u"", kTextures[t]));
        images[t]->ignorePivot();
        images[t]->setVisible(false);
        texts[t] = makeText(kPriority, 0.5f, kDark);
        placeCentred(*texts[t], TextTable::getUiText(kKeys[t]), x, 168.0f);
    }
}

using InfoLines = std::array<rs_ptr<LTextLayer>, 6>;

// The cursor after the up, down (both wrapping), right and left (paging,
// stopping at the ends) keys of a list of `count` rows.
int32_t movedCursor(int32_t player, int32_t cursor, int32_t count, int32_t page);
// The tab after the shoulder keys, wrapping over `tabs`.
int32_t pressedTab(int32_t player, int32_t tab, int32_t tabs);
// The recipe page of the item: the headers, then a line per ingredient
// with the stock against the required count, red where it falls short.
void drawRecipe(InfoLines& left, InfoLines& right, const TovItemInfo& item);
// Stopped when the list fits; else the first, last or middle animation,
// restarted only when it changes.
void playScrollMarks(LSsLayer& marks, int32_t top, int32_t count, int32_t visible,
                     const std::array<int16_t, 3>& firstLastMiddle);
// The opening: the window and the panel play their animations once, the
// title its own with the picture on part 1; the tab cursor parts wait hidden.
void openPanels(LSsLayer& window, LSsLayer& panel, LSsLayer& title, const rs_ptr<RTexture>& picture,
                const std::array<int16_t, 2>& animes, int16_t tabPartPriority);
// Only the tab's cursor part shows.
void selectTabPart(LSsLayer& window, int32_t tab);
// The tab labels come in one by one while the opening counts 15 to 35.
void revealTabLabels(std::array<rs_ptr<LTextLayer>, 5>& labels, int32_t counter);
// The closing animations; the list cursor and the scroll marks stop.
void closePanels(LSsLayer& window, LSsLayer& panel, LSsLayer& title, const std::array<int16_t, 2>& animes,
                 LSsLayer& cursor, LSsLayer& scroll);
// Clears the new bit of every seen flag; when any was cleared the save flow runs.
void clearSeenNewFlags(const std::vector<bool>& seen);
// Records the first-visit script and pushes its event, with the save flow
// over it so that the save runs first.
void startFirstVisitEvent(std::u16string_view script);

}
