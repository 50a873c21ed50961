/*
 * Creates and places text and image layers that stay hidden until a caller shows them. makeText
 * and makeImage hand back new layers with visibility off, and the two place functions measure a
 * text before they move it to a centre or a right edge. buildTags joins these pieces and fills two
 * arrays owned by the caller. The functions keep no state of their own.
 */
#pragma once
// The layer set-up the collection library and the item screen share: their
// text and image layers, the tab cursor parts and the item tags.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/rs_ptr.h"
#include "engine/fs/RResourceUtil.h"
#include "game/app/LGameData.h"
#include "game/app/TextTable.h"
#include "layout/LImageLayer.h"
#include "layout/LTextLayer.h"

namespace librarylayers {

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

// One grey value fills all three colour channels at full alpha. The layer has no text yet, so the
// caller sets it.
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
    // textWidth is read after rebuild so that it belongs to the new text. A text 100 wide centred
    // on 640 starts at x 590.
    text.setText(value);
    text.rebuild();
    text.setPosition(centreX - text.textWidth / 2.0f, y);
}

inline void placeRight(LTextLayer& text, float rightX, float y)
{
    // The text must be set before this call. With rightX 1248 and a width of 80 it starts at x
    // 1168.
    text.rebuild();
    text.setPosition(rightX - text.textWidth, y);
}

inline void setGuide(int32_t id)
{
    // Without an LGameData instance the guide bar is left as it is.
    if (LGameData* data = LGameData::instance())
        data->guideBar().set(id);
}

// The "Makable" and food tags at (860, 168) and (956, 168).
inline void buildTags(std::array<rs_ptr<LImageLayer>, 2>& images, std::array<rs_ptr<LTextLayer>, 2>& texts)
{
    constexpr std::array<const char16_t*, 2> kTextures{u"/spec_win/ui/itemui/tag01.rtex",
                                                       u"/spec_win/ui/itemui/tag02.rtex"};
    constexpr std::array<const char16_t*, 2> kKeys{u"ITEM_LIST:TAG_MAKE", u"ITEM_LIST:TAG_EAT"};
    // The index t ties a tag's image, texture, text key and text together.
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

}
