/*
 * Builds a modal dialog in its constructor and then runs it as a step machine. The open functions
 * push it on the application's sub-mode stack; the constructor measures the texts and works out
 * base offsets and steps, from which updateLayout() places the visible rows and the cursor bar.
 * Each update() counts down the wait or handles the current step, and lays out again when the
 * cursor has moved. A choice ends by giving the listener an index or -1; a plain message ends
 * without a report.
 */
#include "game/screens/LSubMode_dialog.h"

#include "engine/input/RInputUtil.h"
#include "engine/render/RGraphicContext.h"
#include "game/app/GameApp.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/app/TextTable.h"
#include "layout/LLayerBehavior.h"
#include "layout/LListUtil.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;
constexpr int32_t kPriority = 4;
constexpr uint16_t kMessageFont = 2;
// The story scene's layers stand still under a dialog.
constexpr uint32_t kStoryViewBit = 1u << 19;
constexpr uint32_t kUp = 0x2000;
constexpr uint32_t kDown = 0x4000;
constexpr uint32_t kLeft = 0x8000;
constexpr uint32_t kRight = 0x10000;
constexpr int32_t kSeEnter = 1;
constexpr int32_t kSeCancel = 2;
constexpr int32_t kSeSelectNew = 135;
constexpr int32_t kShowWait = 10;
constexpr int32_t kGuideClose = 2;
constexpr int32_t kGuideSelect = 4;
constexpr int32_t kGuideYesNo = 5;
constexpr float kGrey = 128.0f / 255.0f;
constexpr LColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr LColor kGreyText{kGrey, kGrey, kGrey, 1.0f};

LGameGuideBar* guideBar()
{
    LGameData* data = LGameData::instance();
    return data ? &data->guideBar() : nullptr;
}

rs_ptr<LAnimeData> animeData(int32_t row)
{
    rs_ptr<LAnimeData> data;
    if (GameApp* app = GameApp::instance())
        app->getAnimeData(data, row);
    return data;
}

void show(LLayer* layer, bool shown)
{
    if (layer)
        layer->setVisible(shown);
}

rs_ptr<LTextLayer> makeText(const std::u16string& text, const LColor& colour, float z)
{
    rs_ptr<LTextLayer> layer = new LTextLayer(0, kPriority, kMessageFont, 0, -2);
    layer->setText(text);
    layer->setColor(colour);
    layer->setPositionZ(z);
    return layer;
}

// The font's cell height, as the layout's integer rows use it.
int32_t rowHeightOf(const LTextLayer& text)
{
    return static_cast<int16_t>(text.spaceHeight());
}

// The nine frames of animation 0 from the base, in the frame's part order.
void setWindowParts(LFrameLayer& window, int32_t base)
{
    window.setParts(0, base, base + 1, base + 2, base + 3, base + 4, base + 5, base + 6, base + 7, base + 8);
}

bool isJapanese()
{
    const GameApp* app = GameApp::instance();
    const int32_t language = app ? app->language() : 4;
    return language == 1 || language == 4;
}

} // namespace

// The styling that varies by dialog type. partBase is the first of nine consecutive window frames;
// cursorInset is the room added to the bar's width for the text's indent. A button row ignores
// marginY and spaces itself by the row height.
struct LSubMode_dialog::Look {
    int32_t animeRow;
    int32_t partBase;
    LColor textColour;
    float marginX;
    float marginY;
    float cursorInset;
};

LSubMode_dialog* LSubMode_dialog::openMessage(int32_t type, const std::u16string& text, int32_t frames)
{
    // A frames value of 0 means no time limit. With a zero cancel mask, both A and B close the
    // message through the branch of update() that plays the enter sound.
    auto* dialog = new LSubMode_dialog(nullptr, type, text, 0, frames, 0, {});
    GameApp::instance()->pushSubMode(dialog);
    return dialog;
}

LSubMode_dialog* LSubMode_dialog::openChoice(LDialogListener* listener, int32_t type, const std::u16string& message,
                                             int32_t cursor, const std::vector<std::u16string>& choices)
{
    auto* dialog = new LSubMode_dialog(listener, type, message, cursor, 0, kButtonB, choices);
    GameApp::instance()->pushSubMode(dialog);
    return dialog;
}

LSubMode_dialog* LSubMode_dialog::openButtons(LDialogListener* listener, int32_t type, const std::u16string& message,
                                              int32_t cursor, const char16_t* first, const char16_t* second,
                                              const char16_t* third)
{
    // The first text must not be null, as a string is built from it at once. If second is null and
    // third is not, third becomes index 1.
    std::vector<std::u16string> choices{first};
    for (const char16_t* text : {second, third}) {
        if (text)
            choices.emplace_back(text);
    }
    return openChoice(listener, type, message, cursor, choices);
}

LSubMode_dialog* LSubMode_dialog::openYesNo(LDialogListener* listener, const std::u16string& message, int32_t cursor)
{
    // Locals keep the c_str() pointers valid until openButtons() has copied the texts. Yes answers
    // 0 and No answers 1.
    const std::u16string yes = TextTable::getUiText(u"COMMON_ITEM:Yes");
    const std::u16string no = TextTable::getUiText(u"COMMON_ITEM:No");
    return openButtons(listener, kButtonRow, message, cursor, yes.c_str(), no.c_str(), nullptr);
}

LSubMode_dialog::LSubMode_dialog(LDialogListener* listener_, int32_t type_, const std::u16string& message,
                                 int32_t cursor_, int32_t frameLimit_, uint32_t cancelMask_,
                                 const std::vector<std::u16string>& choices)
    : listener(listener_), frameLimit(frameLimit_), cancelMask(cancelMask_), type(type_)
{
    const RGraphicContext* context = RGraphicContext::instance();
    veil = new LImageLayer(0, kPriority, context ? context->getBlackTexture() : nullptr);
    veil->usePivot();
    veil->setScale(81.0f, 46.0f);
    veil->setPosition(-8.0f, -8.0f);
    veil->setColorRGBA(1.0f, 1.0f, 1.0f, 48.0f / 255.0f);
    veil->setVisible(true);

    choiceCount = visibleRows = static_cast<int32_t>(choices.size());
    // A start of 7 among three choices becomes 2. Zero choices need their own case, since
    // std::clamp is undefined with an upper bound of -1.
    cursor = choiceCount > 0 ? std::clamp(cursor_, 0, choiceCount - 1) : 0;

    const bool hasChoices = choiceCount > 0;
    // This push is undone by the pop in exit(), so a constructed dialog must also go through the
    // sub-mode stack to keep the bar balanced.
    if (LGameGuideBar* bar = guideBar()) {
        bar->push();
        bar->set(type == kButtonRow ? kGuideYesNo : hasChoices ? kGuideSelect : kGuideClose);
    }

    static const Look kLooks[] = {
        {0, 0, kWhite, 32.0f, 16.0f, 34.0f},
        {0, 9, kGreyText, 32.0f, 16.0f, 34.0f},
        {1, 0, kWhite, 80.0f, 60.0f, 32.0f},
        {1, 0, kWhite, 80.0f, 60.0f, 32.0f},
    };
    const Look& look = kLooks[std::clamp(type, 0, 3)];
    const rs_ptr<LAnimeData> windowAnime = animeData(look.animeRow);
    messageWindow = new LFrameLayer(0, kPriority, windowAnime);
    setWindowParts(*messageWindow, look.partBase);
    messageText = makeText(message, look.textColour, z);
    // Rebuilt before its size is read, because the window and the positions below follow from it.
    messageText->rebuild();

    const float w = messageText->textWidth;
    const float t = messageText->textHeight;
    const float windowWidth = w + 2.0f * look.marginX;
    const float windowX = (kScreenWidth - windowWidth) / 2.0f;
    const int32_t rowHeight = rowHeightOf(*messageText);
    float windowHeight = 0.0f;
    float windowY = 0.0f;
    float textY = 0.0f;
    // One row of margin, the message, one empty row, the buttons and one row of margin. With rows
    // and message 30 high, the window is 150 high from 285, the message starts at 315 and the
    // buttons at 375.
    if (type == kButtonRow) {
        windowHeight = 4.0f * rowHeight + t;
        windowY = (kScreenHeight - windowHeight) / 2.0f;
        textY = windowY + rowHeight;
    } else {
        windowHeight = 2.0f * look.marginY + t;
        // A message alone is centred. With up to four choices the window's bottom edge sits at
        // mid-screen, 360; with more, its top goes to 60, the offset from which buildList()
        // measures the list area.
        if (choiceCount == 0)
            windowY = (kScreenHeight - windowHeight) / 2.0f;
        else if (choiceCount <= 4)
            windowY = kScreenHeight / 2.0f - windowHeight;
        else
            windowY = 60.0f;
        textY = windowY + look.marginY;
    }
    messageWindow->width = windowWidth;
    messageWindow->height = windowHeight;
    // Frame layers are placed by their centre and text layers by their top left corner, hence the
    // half sizes here.
    messageWindow->setPosition(windowX + windowWidth / 2.0f, windowY + windowHeight / 2.0f, z);
    messageWindow->setColor(kWhite);
    messageText->setPosition((kScreenWidth - w) / 2.0f, textY, z);

    if (!hasChoices)
        return;
    listWindow = new LFrameLayer(0, kPriority, windowAnime);
    cursorBar = new LFrameLayer(0, kPriority, animeData(0));
    for (const std::u16string& choice : choices) {
        rs_ptr<LTextLayer> text = makeText(choice, look.textColour, z);
        // Hidden until the first updateLayout() gives it a position and decides whether its row is
        // in view.
        text->setVisible(false);
        choiceTexts.push_back(text);
    }
    cursorBar->setBarParts(0, 21, 22, 23);
    step = kChoiceCreated;
    if (type == kButtonRow)
        buildButtonRow(look, windowY, windowHeight, rowHeight);
    else
        buildList(look, windowHeight, rowHeight);
}

void LSubMode_dialog::buildButtonRow(const Look& look, float windowY, float windowHeight, int32_t rowHeight)
{
    float widest = 0.0f;
    for (const rs_ptr<LTextLayer>& text : choiceTexts) {
        text->rebuild();
        widest = std::max(widest, text->textWidth);
    }
    cursorBar->width = widest + look.cursorInset + 32.0f;
    cursorBar->height = static_cast<float>(rowHeight);
    cursorBar->setColorRGBA(135.0f / 255.0f, 206.0f / 255.0f, 250.0f / 255.0f, 1.0f);
    cursorBar->setPositionZ(z);
    LLayerBehavior::link(new LLayerBehavior_blinkAlpha(cursorBar, 60, 1.0f, 0.5f));
    const float rowY = windowY + windowHeight - 2.0f * rowHeight;
    firstItemX = 540.0f;
    firstItemY = rowY;
    itemSpacing = 200.0f;
    cursorStep = 200.0f;
    // A bar 120 wide gets a base of 510, or about 500 in Japanese. updateLayout() takes off 28 and
    // adds half the width, so its centre is at 542 or about 532 on the first button.
    cursorBaseX = 540.0f - cursorBar->width * (isJapanese() ? 0.333f : 0.25f);
    cursorBaseY = rowY + 2.0f;
    // A row of buttons has no cancel: one of them is the answer.
    cancelMask = 0;
}

void LSubMode_dialog::buildList(const Look& look, float windowHeight, int32_t rowHeight)
{
    float widest = 0.0f;
    float total = 0.0f;
    for (const rs_ptr<LTextLayer>& text : choiceTexts) {
        text->rebuild();
        widest = std::max(widest, text->textWidth);
        total += text->textHeight + 1.0f;
    }
    const float barWidth = widest + look.cursorInset + 32.0f;
    const float listWidth = barWidth + 32.0f;
    const float listLeft = (kScreenWidth - listWidth) / 2.0f;
    // The list gets the space below the message: a window 150 high leaves 720 - 210 - 32 = 478.
    // Twenty rows of 30 need 620 with their gaps, so floor(478 / 30) = 15 rows show and the rest
    // scroll.
    const float areaTop = windowHeight + 60.0f;
    const float areaHeight = kScreenHeight - areaTop - 32.0f;
    // A message taller than the screen leaves no whole row; one still shows.
    if (areaHeight < std::trunc(total) && rowHeight > 0)
        visibleRows = std::clamp(static_cast<int32_t>(std::floor(areaHeight / rowHeight)), 1, choiceCount);
    const float rows = static_cast<float>(rowHeight * visibleRows + visibleRows - 1);
    const float listTop = (areaHeight - rows) / 2.0f + areaTop;
    listWindow->width = listWidth;
    listWindow->height = rows + 32.0f;
    listWindow->setPosition(listLeft + listWidth / 2.0f, listTop + listWindow->height / 2.0f, z);
    setWindowParts(*listWindow, look.partBase);
    listWindow->setColor(kWhite);
    cursorBar->width = barWidth;
    cursorBar->height = static_cast<float>(rowHeight);
    cursorBar->setColorRGBA(236.0f / 255.0f, 215.0f / 255.0f, 158.0f / 255.0f, 1.0f);
    cursorBar->setPositionZ(z);
    LLayerBehavior::link(new LLayerBehavior_blinkAlpha(cursorBar, 60, 1.0f, 0.2f));
    // With a bar 200 wide and an inset of 32, the list's left edge is at 524 and the text starts
    // at 572. The bar is drawn from cursorBaseX + 16 = 548, so the text begins 24 inside it.
    firstItemX = (kScreenWidth - barWidth) / 2.0f + look.cursorInset;
    firstItemY = listTop + 16.0f;
    itemSpacing = 1.0f;
    cursorBaseX = listLeft + 8.0f;
    cursorBaseY = firstItemY;
    // Must equal what updateLayout() adds to y for each row, itemSpacing plus the row height, or
    // the bar drifts off the text further down the list.
    cursorStep = static_cast<float>(rowHeight + 1);
}

LSubMode_dialog::~LSubMode_dialog()
{
    veil = nullptr;
    choiceTexts.clear();
    messageText = nullptr;
    cursorBar = nullptr;
    listWindow = nullptr;
    messageWindow = nullptr;
}

void LSubMode_dialog::enter()
{
    pushViewMask(g_activeViewMask & ~kStoryViewBit);
}

void LSubMode_dialog::exit()
{
    if (LGameGuideBar* bar = guideBar())
        bar->pop();
    popViewMask();
}

// The veil is not touched, so it stays as it was while the windows and texts are hidden.
void LSubMode_dialog::suspend()
{
    show(messageWindow.get(), false);
    show(messageText.get(), false);
    show(listWindow.get(), false);
    for (const rs_ptr<LTextLayer>& text : choiceTexts)
        show(text.get(), false);
    show(cursorBar.get(), false);
}

void LSubMode_dialog::resume()
{
    // A dialog already asked to exit stays hidden instead of showing again just before it closes.
    if (exitRequested)
        return;
    show(messageWindow.get(), true);
    show(messageText.get(), true);
    show(listWindow.get(), true);
    for (int32_t row = 0; row < choiceCount; ++row)
        show(choiceTexts[size_t(row)].get(), isShownRow(row));
    updateLayout();
}

void LSubMode_dialog::updateLayout()
{
    if (!cursorBar)
        return;
    cursorBar->setVisible(true);
    // Settled first, because isShownRow() and the bar's position depend on topRow. When update()
    // calls this, previousCursor still holds the cursor of the last layout; the new one is stored
    // afterwards.
    topRow = LListUtil::calcScrollTop(cursor, topRow, visibleRows, choiceCount, previousCursor);
    const bool buttons = type == kButtonRow;
    float x = firstItemX;
    float y = firstItemY;
    for (int32_t row = 0; row < choiceCount; ++row) {
        LTextLayer& text = *choiceTexts[size_t(row)];
        if (!isShownRow(row)) {
            text.setVisible(false);
            continue;
        }
        text.setVisible(true);
        if (buttons) {
            text.rebuild();
            text.setPosition(x - text.textWidth / 2.0f, firstItemY, z);
            text.setColor(row == cursor ? kWhite : kGreyText);
            x += itemSpacing;
        } else {
            text.setPosition(firstItemX, y, z);
            y += itemSpacing + rowHeightOf(text);
        }
    }
    // The cursor's row within the visible part: cursor 17 with topRow 5 gives 12, which at a step
    // of 31 puts the bar 372 below the first row.
    const float shown = static_cast<float>(cursor - topRow);
    if (buttons)
        cursorBar->setPosition(shown * cursorStep + cursorBaseX - 28.0f + cursorBar->width / 2.0f,
                               cursorBaseY + cursorBar->height / 2.0f, z);
    else
        cursorBar->setPosition(cursorBaseX + 16.0f + cursorBar->width / 2.0f,
                               shown * cursorStep + cursorBaseY + cursorBar->height / 2.0f, z);
}

int32_t LSubMode_dialog::update()
{
    // No input is read during the wait, and a forceCancel() made meanwhile is reported only once
    // the countdown has ended.
    if (wait > 0) {
        --wait;
        return 0;
    }
    const int32_t player = RInputUtil::getActivePlayer();
    switch (step) {
    case kMessageCreated:
        wait = kShowWait;
        step = kMessageShown;
        break;
    case kMessageShown:
        // The counter starts at -1, so the first pass counts as 0 and a limit of 600 is met on the
        // 601st pass.
        ++frameCounter;
        if (exitRequested || (listener && listener->shouldClose(frameCounter)) ||
            (frameLimit != 0 && frameCounter >= frameLimit)) {
            step = kFinished;
        } else if (cancelMask != 0 && RInputUtil::isTriggered(player, cancelMask)) {
            // Tested before the plain A and B check, so a button in the mask closes the message
            // without a sound.
            step = kFinished;
        } else if (RInputUtil::isTriggered(player, kButtonA | kButtonB) || RInputUtil::isCounterDecreased()) {
            GameSound::playSe(kSeEnter, false);
            step = kFinished;
        }
        break;
    case kFinished:
        return 1;
    case kChoiceCreated:
        wait = kShowWait;
        step = kChoosing;
        break;
    case kChoosing:
        chooseStep();
        break;
    case kAccepted:
        if (listener)
            listener->onDialogResult(cursor);
        return 1;
    // Both kCancelled and kForced end here, so the listener can't tell a cancel by the player from
    // a forced one.
    default:
        if (listener)
            listener->onDialogResult(-1);
        return 1;
    }
    // previousCursor starts at -1, so a choice dialog gets its first layout on its first update,
    // before the wait begins and without any key.
    if (choiceCount > 0 && (cursor != previousCursor || topRow != previousTopRow)) {
        updateLayout();
        previousCursor = cursor;
        previousTopRow = topRow;
    }
    return 0;
}

void LSubMode_dialog::chooseStep()
{
    const int32_t player = RInputUtil::getActivePlayer();
    ++frameCounter;
    if (exitRequested || (listener && listener->shouldClose(frameCounter))) {
        step = kCancelled;
    } else if (RInputUtil::isTriggered(player, kButtonA)) {
        GameSound::playSe(kSeEnter, false);
        step = kAccepted;
    } else if (cancelMask != 0 && RInputUtil::isTriggered(player, cancelMask)) {
        GameSound::playSe(kSeCancel, false);
        step = kCancelled;
    } else {
        moveCursor();
    }
}

void LSubMode_dialog::moveCursor()
{
    const int32_t player = RInputUtil::getActivePlayer();
    const int32_t remembered = cursor;
    // At either end a fresh press is needed as well as the repeat, so holding Up stops at entry 0
    // and pressing it again wraps to the last entry.
    const bool up = RInputUtil::isRepeatedFast(player, kUp) && (cursor != 0 || RInputUtil::isTriggered(player, kUp));
    const bool down = RInputUtil::isRepeatedFast(player, kDown) &&
                      (cursor != choiceCount - 1 || RInputUtil::isTriggered(player, kDown));
    if (up)
        cursor = cursor == -1 ? 0 : (cursor + choiceCount - 1) % choiceCount;
    if (down)
        cursor = cursor == -1 ? 0 : (cursor + 1) % choiceCount;
    // Left and Right move by a page and stop at the ends: with 20 choices and 15 rows, Right goes
    // from 3 to 18 and from 5 to 19. When everything fits, they jump to the first or last entry.
    if (RInputUtil::isRepeated(player, kLeft))
        cursor = cursor <= visibleRows ? 0 : cursor - visibleRows;
    if (RInputUtil::isRepeated(player, kRight))
        cursor = cursor >= choiceCount - visibleRows ? choiceCount - 1 : cursor + visibleRows;
    // Compared after all four keys, so Up and Down together cancel out silently. Leaving -1 makes
    // no sound either.
    if (remembered != -1 && remembered != cursor)
        GameSound::playSe(kSeSelectNew, false);
}
