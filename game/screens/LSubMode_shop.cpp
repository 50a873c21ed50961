/*
 * Runs a shop as a step machine. Control passes from the opening animation (steps 0 and 1) to
 * browsing (100) or an empty list (110), then through the quantity window (200, 201) and the
 * confirmation (202, 210), and out through 900 to 1000. updateRows copies the number under the
 * cursor into item, which pricing, the quantity window and purchase read, so it must run after the
 * list or cursor changes. Dialogs and events are pushed as sub-modes, and the next step relies on
 * their being finished when it runs.
 */
#include "game/screens/LSubMode_shop.h"

#include <algorithm>

#include "engine/core/RMathUtil.h"
#include "engine/core/RStringUtil.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/input/RInputSnapshot.h"
#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/app/TextTable.h"
#include "game/app/TovPlayTables.h"
#include "game/screens/LListCursor.h"
#include "layout/LScreenText.h"
#include "game/screens/LSubMode_dialog.h"
#include "game/screens/LSubMode_saveData_confData.h"
#include "game/screens/LSubMode_tat_event.h"
#include "layout/LLayer.h"
#include "layout/LLayerBehavior.h"
#include "layout/LListUtil.h"
#include "script/TatManager.h"

namespace {

using screentext::placeCentred;
using screentext::placeRight;

constexpr int32_t kSeEnter = 1;
constexpr int32_t kSeCancel = 2;
constexpr int32_t kSeChime = 4;
constexpr int32_t kSeTicket = 87;
constexpr int32_t kSeSelect = 135;
constexpr int32_t kGuideHidden = 1;
constexpr int32_t kGuideDefault = 6;
constexpr int32_t kGuideAll = 8;
constexpr int32_t kTopMenuMode = 3;
constexpr int32_t kMenuMusic = 30;
constexpr int32_t kPriority = 300;
constexpr uint16_t kFont = 2;
constexpr int16_t kOncePlay = 1;
constexpr int16_t kLoopPlay = 2;
// SS layer roles.
constexpr size_t kPanel = 0;
constexpr size_t kCursor = 1;
constexpr size_t kSecondPanel = 11;
constexpr size_t kTitle = 12;
constexpr size_t kArrows = 13;
// Offsets added to kPriority, indexed by layer role: the panel at index 0 gets 309, the cursor 307
// and the arrows 305.
constexpr std::array<int32_t, 14> kSsPriorities{9, 7, 4, 4, 4, 4, 4, 4, 4, 4, 4, 6, 6, 5};
constexpr int16_t kArrowsFirstPage = 110;
constexpr int16_t kArrowsLastPage = 111;
constexpr int16_t kArrowsMiddle = 109;
constexpr float kFirstRowY = 206.0f;
constexpr float kRowStep = 40.0f;
constexpr float kNameX = 184.0f;
constexpr float kPriceRight = 664.0f;
constexpr float kCountRight = 744.0f;
constexpr float kCursorX = 217.0f;
constexpr float kOffScreenY = 800.0f;
// Cursor heights up to this value put the quantity window below the row, greater ones above it.
constexpr float kBelowLimitY = 480.0f;
constexpr float kRowGrey = 64.0f / 255.0f;
constexpr float kRowBlue = 160.0f / 255.0f;
constexpr float kDark = 16.0f / 255.0f;
constexpr float kDetailGrey = 96.0f / 255.0f;
constexpr float kLight = 240.0f / 255.0f;
constexpr float kTotalGrey = 192.0f / 255.0f;
constexpr uint32_t kLeaveButtons = RInputButton::kCancel | RInputButton::kStart;

// Texts start hidden, so nothing shows before the opening animation has brought the panels in.
rs_ptr<LTextLayer> makeText(int32_t priority, float scale)
{
    rs_ptr<LTextLayer> text = new LTextLayer(0, priority, kFont, 0, -4);
    text->setScale(scale, scale);
    text->setVisible(false);
    return text;
}

void showTexts(const LSubMode_shop::RowTexts& texts, bool shown)
{
    for (LTextLayer* text : {texts.name.get(), texts.price.get(), texts.count.get()})
        text->setVisible(shown);
}

// Without game data the player counts as having no money and, in owned, no items.
int32_t money()
{
    const LGameData* data = LGameData::instance();
    return data ? data->money : 0;
}

int32_t owned(int32_t item)
{
    const LGameData* data = LGameData::instance();
    return data ? data->itemCount(item) : 0;
}

}

// The view mask belongs to the object's lifetime, not to enter: the destructor pops what is pushed
// here, so the two calls must stay paired.
LSubMode_shop::LSubMode_shop()
{
    pushViewMask(kViewMask);
}

LSubMode_shop::~LSubMode_shop()
{
    popViewMask();
}

int32_t LSubMode_shop::priceOf(int32_t item)
{
    const TovItemInfo* row = TovItemTable::row(item);
    return row ? row->shopValue : 0;
}

// Item 0, a missing row and a row without an icon name are refused first. The ticket leaves the
// shop once its flag is set. Any other item is sold if its shopFlag is set, or if it has a price
// and its own open flag is set: item 20, for example, looks at flag 352.
bool LSubMode_shop::isOnSale(int32_t item)
{
    const TovItemInfo* row = TovItemTable::row(item);
    if (item == 0 || !row || row->iconName.empty())
        return false;
    if (item == kTicket && SystemSaveData::getFlag(kEnablePelleFlag))
        return false;
    return row->shopFlag != 0 || (row->shopValue != 0 && SystemSaveData::getFlag(kOpenFlagBase + item));
}

void LSubMode_shop::enter()
{
    step = 0;
    wait = 0;
    cursor = 0;
    top = 0;
    detailShown = true;
    bought = false;
    cursorX = 0.0f;
    cursorY = kOffScreenY;
    buildLayers();
}

void LSubMode_shop::buildLayers()
{
    rs_ptr<LAnimeData> cells;
    rs_ptr<LAnimeData> frames;
    rs_ptr<LAnimeData> common;
    if (GameApp* app = GameApp::instance()) {
        app->getAnimeData(cells, 6);
        app->getAnimeData(frames, 1);
        app->getAnimeData(common, 0);
    }
    for (size_t i = 0; i < ssLayers.size(); ++i) {
        ssLayers[i] = new LSsLayer(0, kPriority + kSsPriorities[i], cells, 0);
        ssLayers[i]->setOffset(640.0f, 360.0f);
        ssLayers[i]->setVisible(false);
    }
    // Unlike the other layers, which keep the offset 640, 360, the cursor is positioned by its
    // offset, so it is parked out of view until updateRows gives it a row.
    LSsLayer& cursorLayer = *ssLayers[kCursor];
    cursorLayer.play(1, kLoopPlay);
    cursorLayer.setPartPriority("tov_ui_titlemenu_carsol", kPriority + 5);
    cursorLayer.setOffset(0.0f, kOffScreenY);
    // Playing shows a layer; the cursor waits for the panels' intro.
    cursorLayer.setVisible(false);
    m_title = RResourceUtil::loadTexture(u"", u"/spec_win/ssdata/sys_ui/title_shop.rtex");

    for (RowTexts& row : rows) {
        row.name = makeText(kPriority, 0.76f);
        row.price = makeText(kPriority, 0.6666f);
        row.count = makeText(kPriority, 0.6666f);
        for (LTextLayer* text : {row.name.get(), row.price.get(), row.count.get()})
            text->setSubColorRGBA(kRowGrey, kRowGrey, kRowBlue, 1.0f);
    }
    header.name = makeText(kPriority, 0.5f);
    header.price = makeText(kPriority, 0.5f);
    header.count = makeText(kPriority, 0.5f);
    for (LTextLayer* text : {header.name.get(), header.price.get(), header.count.get()})
        text->setSubColorRGBA(kDark, kDark, kDark, 1.0f);
    header.name->setText(TextTable::getUiText(u"ITEM_LIST:INFO_ItemName"));
    header.name->setPosition(184.0f, 158.0f);
    header.price->setText(TextTable::getUiText(u"SHOP_LIST:ITEM_Price"));
    placeRight(*header.price, kPriceRight, 158.0f);
    header.count->setText(TextTable::getUiText(u"SHOP_LIST:ITEM_Count"));
    placeCentred(*header.count, 736.0f, 158.0f);

    thumbnail = new LImageLayer(0, kPriority, nullptr);
    thumbnail->setPosition(840.0f, 180.0f);
    thumbnail->setVisible(false);
    detailName = makeText(kPriority, 0.45f);
    detailName->setSubColorRGBA(kDark, kDark, kDark, 1.0f);
    detailName->setPosition(840.0f, 408.0f);
    detailDesc = makeText(kPriority, 0.5f);
    detailDesc->setSubColorRGBA(kDark, kDark, kDark, 1.0f);
    detailDesc->setPosition(840.0f, 432.0f);

    quantityWindow = new LFrameLayer(0, 62, frames);
    quantityWindow->setParts(0, 0, 1, 2, 3, 4, 5, 6, 7, 8);
    quantityWindow->width = 400.0f;
    quantityWindow->height = 160.0f;
    quantityWindow->setPositionZ(-6.0f);
    quantityWindow->setVisible(false);
    quantityBar = new LFrameLayer(0, 61, common);
    quantityBar->setBarParts(0, 21, 22, 23);
    quantityBar->width = 320.0f;
    quantityBar->setPositionZ(-6.0f);
    quantityBar->setSubColorRGBA(135.0f / 255.0f, 206.0f / 255.0f, 250.0f / 255.0f, 1.0f);
    quantityBar->setVisible(false);
    // The three lines are the quantity, the total price and the close option, in that order;
    // updateQuantityTexts rewrites the first two.
    for (rs_ptr<LTextLayer>& text : windowTexts) {
        text = new LTextLayer(0, 60, kFont, 0, -4);
        text->setScale(0.6666f, 0.6666f);
        text->setSubColorRGBA(kLight, kLight, kLight, 1.0f);
        text->setVisible(false);
    }
    windowTexts[1]->setSubColorRGBA(kTotalGrey, kTotalGrey, kTotalGrey, 1.0f);
}

// Sorts the whole item table by its list word, then keeps what isOnSale accepts. A missing row
// gets order 0 here but is dropped by that filter. The cursor returns to 0 because an old index
// could point at another item or past the end.
void LSubMode_shop::buildGoods()
{
    std::vector<std::pair<int32_t, int32_t>> orders;
    for (int32_t k = 0; k < TovItemTable::kCount; ++k) {
        const TovItemInfo* row = TovItemTable::row(k);
        // Orders compare as unsigned 16-bit numbers, so a stored -1 counts as 65535 and sorts
        // behind the rest.
        orders.emplace_back(row ? static_cast<uint16_t>(row->listWords[0]) : 0, k);
    }
    // The stable sort keeps items with equal order words in item number order.
    std::ranges::stable_sort(orders, {}, &std::pair<int32_t, int32_t>::first);
    goods.clear();
    for (const auto& [order, k] : orders) {
        if (isOnSale(k))
            goods.push_back(k);
    }
    cursor = 0;
}

void LSubMode_shop::refreshList()
{
    buildGoods();
    const int32_t count = static_cast<int32_t>(goods.size());
    // With an empty list the upper bound would be -1; std::max raises it to 0 so the clamp range
    // stays valid.
    cursor = RMathUtil::clampi(cursor, 0, std::max(count - 1, 0));
    top = LListUtil::calcScrollTop(cursor, top, kVisibleRows, count, cursor);
    updateRows();
}

// Redraws the visible page from goods, top and cursor. Everything is cleared and hidden first, so
// rows past the end of a short list stay blank and no details remain from an earlier selection.
// With an empty list item keeps its old value, which is why the empty shop uses step 110, where
// nothing can be bought.
void LSubMode_shop::updateRows()
{
    const int32_t count = static_cast<int32_t>(goods.size());
    for (const RowTexts& row : rows) {
        for (LTextLayer* text : {row.name.get(), row.price.get(), row.count.get()})
            text->clearText();
        showTexts(row, false);
    }
    detailName->setVisible(false);
    detailDesc->setVisible(false);
    thumbnail->setVisible(false);
    for (int32_t r = 0; r < kVisibleRows; ++r) {
        const int32_t i = top + r;
        if (i < 0 || i >= count)
            continue;
        const RowTexts& row = rows[size_t(r)];
        const int32_t k = goods[size_t(i)];
        // Row 2, for instance, has y = 206 + 2 * 40 = 286, which puts its name at 282 and the
        // cursor at 290.
        const float y = kFirstRowY + kRowStep * static_cast<float>(r);
        row.name->setText(TextTable::getItemName(k));
        row.name->setPosition(kNameX, y - 4.0f);
        row.price->setTextf(u"%d", priceOf(k));
        placeRight(*row.price, kPriceRight, y);
        // The ticket shows a dash in place of a count.
        if (k == kTicket)
            row.count->setText(u"-");
        else
            row.count->setTextf(u"%d", owned(k));
        placeRight(*row.count, kCountRight, y);
        showTexts(row, true);
        if (i != cursor)
            continue;
        // From here on browse, quantityLimit and purchase work with this item.
        item = k;
        cursorX = kCursorX;
        cursorY = y + 4.0f;
        ssLayers[kCursor]->setOffset(cursorX, cursorY);
        if (!detailShown)
            continue;
        detailName->setPosition(868.0f, 408.0f);
        detailName->setSubColorRGBA(kDetailGrey, kDetailGrey, kDetailGrey, 1.0f);
        // The strings returned by both calls live until the end of this statement, so the c_str
        // pointers stay valid while the text is formatted.
        detailName->setTextf(u"%ls：%ls", TextTable::getUiText(u"ITEM_LIST:INFO_ItemName").c_str(),
                             TextTable::getItemName(k).c_str());
        detailName->setVisible(true);
        detailDesc->setText(TextTable::getItemDesc(k));
        detailDesc->setVisible(true);
        const TovItemInfo* info = TovItemTable::row(k);
        const std::u16string path =
            RStringUtil::format(u"%ls%ls.rtex", u"/spec_win/ui/item/small/", info ? info->iconName.c_str() : u"");
        // An item whose picture file is absent keeps its texts and simply shows no thumbnail.
        if (info && RResourceUtil::exists(u"", path)) {
            thumbnail->setTexture(RResourceUtil::loadTexture(u"", path));
            thumbnail->setVisible(true);
        }
    }
    LSsLayer& arrows = *ssLayers[kArrows];
    if (count < kVisibleRows) {
        arrows.stop();
        arrows.setVisible(false);
        // No animation number is -1, so the next list long enough for arrows starts them again.
        m_arrowAnime = -1;
        return;
    }
    // With 12 items, top 0 selects the first-page animation, top 3 (12 - 9) the last-page one, and
    // tops 1 and 2 the middle one.
    const int16_t anime = top == 0 ? kArrowsFirstPage : top == count - kVisibleRows ? kArrowsLastPage : kArrowsMiddle;
    // Playing only on a change leaves the running loop undisturbed while the cursor moves within a
    // page.
    if (anime != m_arrowAnime) {
        arrows.play(anime, kLoopPlay);
        m_arrowAnime = anime;
    }
}

// Owning 990 leaves room for 9. The lower bound of 1 keeps the limit usable as a quantity; browse
// has already turned away an item with 999 owned.
int32_t LSubMode_shop::quantityLimit() const
{
    return std::max(kMaxCount - owned(item), 1);
}

// Starts each purchase at quantity 1 with the quantity line selected. The window's place comes
// from the cursor set by updateRows, so the selected row must be current.
void LSubMode_shop::openQuantityWindow()
{
    optionCount = 2;
    option = 0;
    quantity = 1;
    const float x0 = cursorX + 200.0f;
    // Row 6 has cursorY 450, so the window starts below it at 466; row 7 has 490, so the window
    // starts above it at 336.
    const float y0 = cursorY <= kBelowLimitY ? cursorY + 16.0f : cursorY - 154.0f;
    // The added 200 and 80 are half the window's width and height.
    quantityWindow->setPosition(x0 + 200.0f, y0 + 80.0f, -6.0f);
    updateQuantityTexts();
    windowTexts[2]->setText(TextTable::getUiText(u"SHOP_LIST:DIALOG_CLOSE"));
    for (size_t line = 0; line < windowTexts.size(); ++line)
        placeCentred(*windowTexts[line], x0 + 200.0f, y0 + 32.0f * static_cast<float>(line + 1));
    placeBar();
    // The bar is reused for every opening, so the old blink is removed before a new one is linked;
    // otherwise they would pile up on the same layer.
    LLayerBehavior::removeAllForLayer(quantityBar);
    LLayerBehavior::link(new LLayerBehavior_blinkAlpha(quantityBar, 60, 0.75f, 0.25f));
    showWindow(true);
}

void LSubMode_shop::updateQuantityTexts()
{
    windowTexts[0]->setText(RStringUtil::format(TextTable::getUiText(u"SHOP_LIST:DIALOG_Buy"), quantity));
    windowTexts[1]->setText(RStringUtil::format(TextTable::getUiText(u"SHOP_LIST:DIALOG_Total"), priceOf(item) * quantity));
    // New digits can change the width of a line, so both lines are centred again, from the same
    // origin that openQuantityWindow uses.
    const float x0 = cursorX + 200.0f;
    const float y0 = cursorY <= kBelowLimitY ? cursorY + 16.0f : cursorY - 154.0f;
    for (size_t line = 0; line < 2; ++line)
        placeCentred(*windowTexts[line], x0 + 200.0f, y0 + 32.0f * static_cast<float>(line + 1));
}

void LSubMode_shop::placeBar()
{
    const float x0 = cursorX + 200.0f;
    const float y0 = cursorY <= kBelowLimitY ? cursorY + 16.0f : cursorY - 154.0f;
    // The first option covers the quantity and total lines, hence 64 high from y0 + 32; the close
    // option is one line of 32, starting at y0 + 96.
    quantityBar->height = option == 0 ? 64.0f : 32.0f;
    quantityBar->setTopLeft(x0 + 40.0f, y0 + 32.0f + 64.0f * static_cast<float>(option));
}

void LSubMode_shop::showWindow(bool shown)
{
    quantityWindow->setVisible(shown);
    quantityBar->setVisible(shown);
    for (const rs_ptr<LTextLayer>& text : windowTexts)
        text->setVisible(shown);
}

// Charges for and adds the chosen quantity, relying on browse and chooseQuantity to have checked
// money and count. The rows are redrawn so the new count shows, and bought makes step 901 store
// the items when the shop closes.
void LSubMode_shop::purchase()
{
    if (LGameData* data = LGameData::instance()) {
        data->money = std::max(data->money - priceOf(item) * quantity, 0);
        data->addItem(item, quantity);
    }
    bought = true;
    updateRows();
    LSubMode_dialog::openMessage(2, TextTable::getUiText(u"SHOP_LIST:DIALOG_INFO"), 0);
}

void LSubMode_shop::browse(int32_t player)
{
    const int32_t count = static_cast<int32_t>(goods.size());
    const int32_t previous = cursor;
    // The old index is kept because the scroll calculation needs both positions, and because sound
    // and redraw are wanted only on a real move.
    cursor = listcursor::move(player, cursor, count, kVisibleRows);
    if (cursor != previous) {
        top = LListUtil::calcScrollTop(cursor, top, kVisibleRows, count, previous);
        GameSound::playSe(kSeSelect, false);
        detailShown = true;
        updateRows();
    }
    if (RInputUtil::isTriggered(player, RInputButton::kAccept)) {
        // A full count takes no more; the purchase would charge for nothing.
        if (money() < priceOf(item) || owned(item) >= kMaxCount) {
            GameSound::playSe(kSeChime, false);
            LSubMode_dialog::openMessage(2, TextTable::getUiText(u"SHOP_LIST:DIALOG_ERROR"), 0);
        } else if (item == kTicket) {
            // The ticket skips the quantity window, so the values that window would set are filled
            // in here: step 202 asks for confirmation only with option 0, and purchase reads
            // quantity.
            quantity = 1;
            option = 0;
            step = 202;
        } else {
            step = 200;
        }
    } else if (RInputUtil::isTriggered(player, kLeaveButtons)) {
        GameSound::playSe(kSeCancel, false);
        step = 900;
    }
}

void LSubMode_shop::chooseQuantity(int32_t player)
{
    if (RInputUtil::isTriggered(player, RInputButton::kUp | RInputButton::kDown)) {
        // With two options, up and down both lead to the other one.
        option = (option + 1) % optionCount;
        GameSound::playSe(kSeSelect, false);
        placeBar();
    } else if (option == 0) {
        const int32_t before = quantity;
        // Left stops at 1. Right needs money for one more than the present quantity: with 500 in
        // hand and a price of 120, 4 cost 480 and are allowed, but a fifth would need 600 and is
        // refused.
        if (RInputUtil::isRepeated(player, RInputButton::kLeft))
            quantity = std::max(quantity - 1, 1);
        else if (RInputUtil::isRepeated(player, RInputButton::kRight) &&
                 money() >= priceOf(item) * (quantity + 1) && quantity < quantityLimit())
            ++quantity;
        if (quantity != before) {
            GameSound::playSe(kSeSelect, false);
            updateQuantityTexts();
        }
    }
    if (RInputUtil::isTriggered(player, RInputButton::kAccept)) {
        // Accept on either option goes to step 202, which tells buying from closing.
        step = 202;
    } else if (RInputUtil::isTriggered(player, RInputButton::kCancel)) {
        GameSound::playSe(kSeCancel, false);
        showWindow(false);
        setGuide(kGuideDefault);
        step = 100;
    }
}

void LSubMode_shop::startEvent(const char16_t* script)
{
    // The script must be recorded before the event is pushed, because LSubMode_tat_event starts
    // the recorded script when it is entered.
    TatManager::setEventScript(RResourceUtil::scriptPath(script), kTopMenuMode);
    if (GameApp* app = GameApp::instance())
        app->pushSubMode(new LSubMode_tat_event());
    LSubMode_saveData_confData::open();
}

// The layer is moved away, not made invisible, so updateRows can bring it back just by setting its
// offset.
void LSubMode_shop::hideCursor()
{
    cursorX = 0.0f;
    cursorY = kOffScreenY;
    ssLayers[kCursor]->setOffset(cursorX, cursorY);
}

void LSubMode_shop::setGuide(int32_t id)
{
    if (LGameData* data = LGameData::instance())
        data->guideBar().set(id);
}

void LSubMode_shop::leave()
{
    setGuide(kGuideHidden);
    ssLayers[kPanel]->play(113, kOncePlay);
    ssLayers[kSecondPanel]->play(115, kOncePlay);
    ssLayers[kTitle]->play(67, kOncePlay);
    for (size_t layer : {kCursor, kArrows}) {
        ssLayers[layer]->stop();
        ssLayers[layer]->setVisible(false);
    }
    m_arrowAnime = -1;
    for (const RowTexts& row : rows)
        showTexts(row, false);
    showTexts(header, false);
    detailName->setVisible(false);
    detailDesc->setVisible(false);
    thumbnail->setVisible(false);
    // Holds step 901 back for 14 updates while the closing animations run.
    wait = 14;
}

int32_t LSubMode_shop::update()
{
    // Tested ahead of the wait, so a requested exit takes effect even while the counter is
    // running.
    if (exitRequested)
        return 1;
    if (wait != 0) {
        --wait;
        return 0;
    }
    const int32_t player = RInputUtil::getActivePlayer();
    switch (step) {
    case 0:
        openingCounter = 0;
        ssLayers[kPanel]->play(112, kOncePlay);
        ssLayers[kSecondPanel]->play(114, kOncePlay);
        ssLayers[kTitle]->setPartOverride(1, m_title);
        ssLayers[kTitle]->play(66, kOncePlay);
        ssLayers[kCursor]->setVisible(true);
        step = 1;
        break;
    // The list is filled at count 20, while the opening is still running, and input starts at 35.
    // The check for an empty list depends on that earlier fill.
    case 1:
        ++openingCounter;
        if (openingCounter == 20) {
            refreshList();
            showTexts(header, true);
        }
        if (openingCounter < 35)
            break;
        step = goods.empty() ? 110 : 100;
        if (goods.empty())
            hideCursor();
        if (SystemSaveData::isFlagNew(kSelectShopFlag)) {
            SystemSaveData::clearFlagNew(kSelectShopFlag);
            // The event of step 300 comes first; step 301 then returns to browsing or to the empty
            // list, whichever was chosen above.
            resumeStep = step;
            step = 300;
        } else {
            setGuide(kGuideDefault);
        }
        break;
    // Reached after the ticket's event; the list is rebuilt and may now be empty.
    case 99:
        refreshList();
        setGuide(kGuideDefault);
        step = goods.empty() ? 110 : 100;
        if (goods.empty())
            hideCursor();
        break;
    case 100:
        browse(player);
        break;
    case 110:
        if (RInputUtil::isTriggered(player, kLeaveButtons)) {
            GameSound::playSe(kSeCancel, false);
            step = 900;
        }
        break;
    case 200:
        openQuantityWindow();
        setGuide(kGuideAll);
        GameSound::playSe(kSeEnter, false);
        step = 201;
        break;
    case 201:
        chooseQuantity(player);
        break;
    case 202:
        setGuide(kGuideHidden);
        GameSound::playSe(kSeEnter, false);
        // Cleared before asking, so an earlier answer can't confirm this purchase. The close
        // option opens no dialog, and step 210 then finds yes still false and just closes the
        // window.
        yes = false;
        if (option == 0)
            LSubMode_dialog::openYesNo(this, TextTable::getUiText(u"SHOP_LIST:DIALOG_CONFIRM"), 0);
        step = 210;
        break;
    case 210:
        if (yes)
            purchase();
        showWindow(false);
        if (yes && item == kTicket) {
            GameSound::playSe(kSeTicket, false);
            // Set before step 400 refreshes the list, which therefore no longer offers the ticket.
            SystemSaveData::setFlag(kEnablePelleFlag, true);
            step = 400;
        } else {
            setGuide(kGuideDefault);
            step = 100;
        }
        break;
    case 300:
        startEvent(u"sub/firstaction_shop.txt");
        step = 301;
        break;
    case 301:
        step = resumeStep;
        setGuide(kGuideDefault);
        break;
    case 400:
        if (LGameData* data = LGameData::instance())
            data->resetGuideBar();
        startEvent(u"quest/pelle_001_shop.txt");
        refreshList();
        hideCursor();
        step = 401;
        break;
    case 401:
        setGuide(kGuideDefault);
        GameSound::playBgm(kMenuMusic, 0, true);
        step = 99;
        break;
    case 900:
        leave();
        step = 901;
        break;
    case 901:
        // A visit without a purchase skips storing the items and the save flow.
        if (bought) {
            if (LGameData* data = LGameData::instance())
                data->storeItemsToSave();
            LSubMode_saveData_confData::open();
        }
        step = 1000;
        break;
    case 1000:
        return 1;
    default:
        break;
    }
    return 0;
}
