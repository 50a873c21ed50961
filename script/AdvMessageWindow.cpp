/*
 * Types a message unit by unit onto a text writer and waits for a key, as two state machines
 * stepped once per update. A start method fills text and sets messageState to 1; stepTyping() then
 * opens the window, lets beginTyping() put the name line and typeStep() the rest, and returns to
 * 0. keyWaitState runs on its own in stepKeyWait(), entered by startKeyWait(), a "#KW" code or the
 * end of a free text. The two meet in state 10, where typing holds until the key wait is over.
 * readPos is the next unit to type.
 */
#include "script/AdvMessageWindow.h"

#include "engine/input/RInputUtil.h"
#include "engine/scene/RSprite.h"
#include "game/app/GameStoryFastForward.h"
#include "game/app/LGameData.h"
#include "layout/LImageLayer.h"
#include "layout/LSsLayer.h"
#include "script/AdvMessageColors.h"
#include "script/AdvSoundEffects.h"

namespace {

constexpr int16_t kTextX = 180;
constexpr int16_t kTextY = 482;
constexpr int16_t kRelayoutY = 450;
constexpr int16_t kTextWidth = 1280;
constexpr int16_t kTextHeight = 160;
constexpr int16_t kFreeTextHeight = 512;
constexpr int16_t kFreeTextLineHeight = 32;
constexpr float kFirstLineDrop = 14.0f;
constexpr float kButtonGlyphDrop = 4.0f;
constexpr char16_t kButtonGlyph = 0x24B6;
constexpr char16_t kBlankName = 0x3000;
constexpr int32_t kKeyWaitFrames = 180;
constexpr int32_t kOpeningKeyWaitFrames = 60;
constexpr float kWindowWidth = 928.0f;

// An inline code at a "#": its kind, its length in units and its value.
struct Code {
    enum Kind { kStray, kColour, kSpeed, kWait, kKeyWait, kEnd } kind = kStray;
    int32_t length = 1;
    int32_t value = 0;
};

// 0-9; A-F and a-f give 11-16.
int32_t speedOfDigit(char16_t digit)
{
    if (digit >= u'0' && digit <= u'9')
        return digit - u'0';
    // Letters start at 11, so no digit gives 10; 'C' is 13.
    if (digit >= u'A' && digit <= u'F')
        return digit - u'A' + 11;
    if (digit >= u'a' && digit <= u'f')
        return digit - u'a' + 11;
    return -1;
}

bool isDecimal(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

// A code that is not complete is a stray "#", one unit long.
Code codeAt(const AdvMessageText& text, int32_t position)
{
    // Looking ahead needs no length test: at() gives the end mark past the end, and that matches
    // no code.
    const char16_t first = text.at(position + 1);
    const char16_t second = text.at(position + 2);
    if (first == u'C' && advcolours::indexOfDigit(second) >= 0)
        return {Code::kColour, 3, advcolours::indexOfDigit(second)};
    if (first == u'S' && speedOfDigit(second) >= 0)
        return {Code::kSpeed, 3, speedOfDigit(second)};
    // "#W25" gives length 4 and value 25. Both digits are required, so "#W5" before a letter is a
    // stray "#" and "W5" is typed as text.
    if (first == u'W' && isDecimal(second) && isDecimal(text.at(position + 3)))
        return {Code::kWait, 4, (second - u'0') * 10 + (text.at(position + 3) - u'0')};
    if (first == u'K' && second == u'W')
        return {Code::kKeyWait, 3, 0};
    if (first == u'E' && second == u'D')
        return {Code::kEnd, 3, 0};
    return {};
}

bool openingEvent()
{
    const LGameData* data = LGameData::instance();
    return data && data->openingEvent;
}

bool textAutoFeed()
{
    const LGameData* data = LGameData::instance();
    return data && data->textAutoFeed;
}

} // namespace

AdvMessageWindow::AdvMessageWindow() = default;

AdvMessageWindow::~AdvMessageWindow()
{
    releaseWriter();
}

void AdvMessageWindow::build(const rs_ptr<RFont>& font, const rs_ptr<LImageLayer>& windowImage,
                             const rs_ptr<LSsLayer>& keyIcon)
{
    m_writer.init(m_glyphs.data(), kGlyphSprites, font);
    m_writer.screenId = 0;
    m_writer.originX = 0;
    m_writer.originY = 456;
    m_writer.wrapWidth = 1056;
    m_writer.boxHeight = 128;
    m_writer.penX = 0.0f;
    m_writer.penY = 456.0f;
    m_writer.renderPriority = 202;
    m_writer.colour = {1.0f, 1.0f, 1.0f, 1.0f};
    // A rebuild puts scale, zoom and offsets back to these defaults, whatever was set before.
    textScale = 0.85f;
    textZoom = 1.0f;
    textOffsetX = 32;
    textOffsetY = 2;
    m_writer.scaleX = m_writer.scaleY = textScale;
    m_windowImage = windowImage;
    m_keyIcon = keyIcon;
    layoutWindow();
    showWindowImage(false);
    showKeyIcon(false);
    messageState = keyWaitState = keyIconWanted = 0;
    frameCount = waitCount = readPos = 0;
    text.clear();
}

void AdvMessageWindow::releaseWriter()
{
    // The writer works on m_glyphs, handed over in build(), so it releases its sprites before the
    // references here are dropped.
    m_writer.releaseSprites();
    m_writer.font = nullptr;
    for (rs_ptr<RSprite>& glyph : m_glyphs)
        glyph = nullptr;
    m_windowImage = nullptr;
    m_keyIcon = nullptr;
}

void AdvMessageWindow::reset()
{
    m_writer.clear();
    showWindowImage(false);
    showKeyIcon(false);
    windowShown = 0;
    messageState = keyWaitState = keyIconWanted = 0;
    text.clear();
    readPos = frameCount = waitCount = 0;
    textZoom = 1.0f;
}

// Clears the text, so a start method calls it before its first append. The interval is set afresh
// because a speed code changes charInterval for the rest of its message.
void AdvMessageWindow::begin(int32_t mode)
{
    m_writer.clear();
    text.clear();
    readPos = frameCount = 0;
    keyIconWanted = 3;
    messageState = 1;
    charInterval = defaultInterval;
    messageMode = mode;
}

void AdvMessageWindow::setArea(int16_t x, int16_t y, int16_t height)
{
    m_writer.originX = x;
    m_writer.originY = y;
    m_writer.wrapWidth = kTextWidth;
    m_writer.boxHeight = height;
    m_writer.penX = x;
    m_writer.penY = y;
    // Full size for the name line; beginTyping() switches to the body's scale after that line is
    // put.
    m_writer.scaleX = m_writer.scaleY = 1.0f;
}

void AdvMessageWindow::startSpeaker(std::u16string_view name, std::u16string_view body, bool read)
{
    begin(kSpeaker);
    // Name and body share one text, split by the first line feed, which is where putNameLine()
    // stops.
    text.append(name);
    text.endMarkToLineFeed();
    text.append(body);
    setArea(kTextX, kTextY, kTextHeight);
    // A name of just one U+3000 space gets the window picture without the name part, as narration
    // does.
    narrationLayout = name == std::u16string_view(&kBlankName, 1) ? 1 : 0;
    layoutWindow();
    readFlag = read ? 1 : 0;
}

void AdvMessageWindow::startNarration(std::u16string_view body, bool read)
{
    begin(kNarration);
    text.append(body);
    setArea(kTextX, kTextY, kTextHeight);
    narrationLayout = 1;
    layoutWindow();
    readFlag = read ? 1 : 0;
}

void AdvMessageWindow::startFreeText(std::u16string_view body, int32_t line)
{
    begin(kFreeText);
    text.append(body);
    setArea(kTextX, static_cast<int16_t>(kFreeTextLineHeight * line + 2), kFreeTextHeight);
    readFlag = 0;
    narrationLayout = 1;
    layoutWindow();
}

void AdvMessageWindow::close()
{
    m_writer.clear();
    // Whatever was being typed is abandoned; state 8 hides the window in the next stepTyping().
    messageState = 8;
}

void AdvMessageWindow::clearText()
{
    m_writer.clear();
}

bool AdvMessageWindow::startKeyWait(bool fastForwarding)
{
    if (fastForwarding) {
        keyWaitState = 0;
        // With no wait there is no endKeyWait() to end the zoom, so it is done here.
        resetZoom();
        return false;
    }
    keyWaitState = 1;
    return true;
}

void AdvMessageWindow::resetZoom()
{
    textZoom = 1.0f;
    m_writer.scaleX = m_writer.scaleY = textScale;
}

void AdvMessageWindow::layoutWindow()
{
    if (!m_windowImage)
        return;
    // One texture holds both pictures, one above the other: the speaker's in rows 0 to 199, the
    // narration's from row 200.
    if (narrationLayout)
        m_windowImage->setSourceRect(0.0f, 200.0f, kWindowWidth, 184.0f);
    else
        m_windowImage->setSourceRect(0.0f, 0.0f, kWindowWidth, 200.0f);
}

void AdvMessageWindow::showWindowImage(bool on)
{
    if (m_windowImage)
        m_windowImage->setVisible(on);
}

void AdvMessageWindow::showKeyIcon(bool on)
{
    if (m_keyIcon)
        m_keyIcon->setVisible(on);
}

void AdvMessageWindow::showLayers(bool on)
{
    m_writer.setVisible(on);
    // windowShown is tested so that ending a hide does not bring back a window that is closed or
    // was never opened.
    showWindowImage(on && windowShown);
}

void AdvMessageWindow::shiftPen()
{
    m_writer.penX += static_cast<float>(textOffsetX);
    m_writer.penY += static_cast<float>(textOffsetY);
}

int32_t AdvMessageWindow::stepTyping()
{
    switch (messageState) {
    case 1:
        if (messageMode == kFreeText) {
            showWindowImage(false);
            messageState = 3;
        } else if (!windowShown) {
            showWindowImage(true);
            windowShown = 1;
            // State 2 puts one more step between the window's appearance and the first text.
            messageState = 2;
        } else {
            messageState = 3;
        }
        return 1;
    case 2:
        messageState = 3;
        return 1;
    case 3:
        beginTyping();
        return 1;
    case 4:
        typeStep();
        return 1;
    case 5:
        if (++frameCount > 0) {
            messageState = 6;
            resetZoom();
        }
        return 1;
    case 6:
        messageState = 0;
        // A free text starts its own key wait. AdvPictureManager steps the key wait after the
        // typing, so it begins in the same update although 0 is returned here.
        if (messageMode == kFreeText)
            keyWaitState = 1;
        return 0;
    case 7:
        messageState = 0;
        return 1;
    case 8:
        messageState = windowShown ? 9 : 0;
        showWindowImage(false);
        windowShown = 0;
        return 1;
    case 9:
        messageState = 0;
        showWindowImage(false);
        return 1;
    case 10:
        // endKeyWait() sets keyWaitState to 0. readPos is already past the "#KW", so typing goes
        // on with the unit after it.
        if (keyWaitState == 0)
            messageState = 4;
        return 1;
    default:
        return 0;
    }
}

void AdvMessageWindow::putNameLine()
{
    while (readPos < text.length() && text.at(readPos) != u'\n') {
        const char16_t unit = text.at(readPos);
        if (unit != u'#') {
            m_writer.putChar(unit);
            ++readPos;
            continue;
        }
        const Code code = codeAt(text, readPos);
        if (code.kind == Code::kColour)
            m_writer.setColor(advcolours::colour(code.value));
        // Only colours, speeds and key waits belong in a name; any other "#" is dropped alone.
        const bool kept = code.kind == Code::kColour || code.kind == Code::kSpeed || code.kind == Code::kKeyWait;
        // Speed and key-wait codes are skipped without effect. For any other code just the "#"
        // goes, so "#W25" in a name shows as "W25".
        readPos += kept ? code.length : 1;
    }
    if (text.at(readPos) == u'\n') {
        m_writer.putChar(u'\n');
        ++readPos;
    }
}

// Puts the name line whole, or an empty line when there is no speaker, then sets pen, scale and
// colour for the body. The scale is changed after the name, which keeps the size from setArea().
void AdvMessageWindow::beginTyping()
{
    m_writer.setColor(advcolours::colour(advcolours::kDefault));
    if (messageMode == kSpeaker)
        putNameLine();
    else
        m_writer.putChar(u'\n');
    shiftPen();
    const RTextWriter::Cursor cursor = m_writer.getCursor();
    m_writer.penX = cursor.x;
    m_writer.penY = cursor.y + kFirstLineDrop;
    m_writer.scaleX = m_writer.scaleY = textScale * textZoom;
    m_writer.setColor(advcolours::colour(readFlag ? advcolours::kRead : advcolours::kDefault));
    // Starts with the interval already used up, so the first unit appears in the next step.
    frameCount = charInterval;
    messageState = 4;
}

void AdvMessageWindow::typeStep()
{
    if (messageMode != kFreeText)
        windowShown = 1;
    ++frameCount;
    if (waitCount > 0)
        --waitCount;
    const bool opening = openingEvent();
    // A press or fast-forward types on without pause, but not during the opening event. The flag
    // is local, so a press has no effect beyond this step.
    bool fast = !opening && (RInputUtil::isTriggered(RInputUtil::getActivePlayer(), kAdvanceMask) ||
                             GameStoryFastForward::isActive());
    // A wait code also holds back a fast step. Otherwise a unit is due once frameCount reaches
    // charInterval: with 3, every third step.
    if (waitCount >= 1 || (frameCount < charInterval && !fast))
        return;
    for (;;) {
        const char16_t unit = text.at(readPos);
        if (unit == AdvMessageText::kEndMark) {
            messageState = GameStoryFastForward::isActive() ? 5 : 6;
            frameCount = 0;
            return;
        }
        if (unit == u'#') {
            const Code code = codeAt(text, readPos);
            // Moved past the code before acting on it, so the cases that return resume behind it.
            // Colours and stray marks use no time of their own.
            readPos += code.length;
            switch (code.kind) {
            case Code::kStray:
                continue;
            case Code::kColour:
                m_writer.setColor(advcolours::colour(code.value));
                continue;
            case Code::kSpeed:
                if (code.value == 0) {
                    // "#S0" types the following text in one go, until another speed, a wait, a key
                    // wait or the end returns from the loop.
                    fast = true;
                    continue;
                }
                charInterval = code.value;
                return;
            case Code::kWait:
                // After "#W25" typing goes on in the 25th step from here, when the count is back
                // at 0.
                waitCount += code.value;
                return;
            case Code::kKeyWait:
                messageState = 10;
                keyWaitState = 1;
                return;
            case Code::kEnd:
                // Ends at once without states 5 and 6, so no key wait is started for a free text.
                messageState = 0;
                return;
            }
        }
        ++readPos;
        if (unit == u'\n') {
            m_writer.putChar(u'\n');
            // frameCount is not set back for a line feed, so the next unit follows in the next
            // step whatever the interval.
            shiftPen();
        } else if (unit == kButtonGlyph) {
            if (rs_ptr<RSprite> glyph = m_writer.putChar(unit))
                glyph->setPositionXY(glyph->position[0], glyph->position[1] + kButtonGlyphDrop);
        } else {
            // A full glyph array refuses the character; typing goes on regardless.
            m_writer.putChar(unit);
            frameCount = waitCount = 0;
        }
        if (!fast)
            return;
    }
}

// Shows the icon and sets the countdown in state 1, then looks for the end in state 2. In the
// opening event the countdown alone ends it, after 60 steps, and buttons are ignored.
int32_t AdvMessageWindow::stepKeyWait()
{
    const bool opening = openingEvent();
    switch (keyWaitState) {
    case 1:
        showKeyIcon(keyIconWanted != 0);
        keyWaitCount = kKeyWaitFrames;
        if (opening) {
            showKeyIcon(false);
            keyWaitCount = kOpeningKeyWaitFrames;
        }
        keyWaitState = 2;
        return 1;
    case 2: {
        // The wait ends in the update that finds its end, so the script
        // resumes in the step of the press.
        bool ended = false;
        if (opening) {
            ended = --keyWaitCount <= 0;
        } else {
            const int32_t player = RInputUtil::getActivePlayer();
            showLayers(!RInputUtil::isHeld(player, kHideMask));
            // The countdown stands last in the test, so it runs only while auto feed is on and
            // nothing else has ended the wait.
            ended = RInputUtil::isTriggered(player, kAdvanceMask) || GameStoryFastForward::isActive() ||
                    (textAutoFeed() && --keyWaitCount <= 0);
        }
        if (!ended)
            return 1;
        endKeyWait(opening);
        return 0;
    }
    case 3:
        showWindowImage(true);
        keyWaitState = 1;
        return 1;
    default:
        return 0;
    }
}

void AdvMessageWindow::endKeyWait(bool opening)
{
    showKeyIcon(false);
    keyWaitState = 0;
    // A zoom lasts until the next key wait ends; what is typed after a "#KW" is back at textScale.
    resetZoom();
    if (!opening)
        advsound::play(u"SEID_MsgKey");
}

AdvMessageWindow::HeldMessage AdvMessageWindow::held() const
{
    return {text, messageMode, readFlag, narrationLayout};
}

// Puts the whole message in one pass instead of starting it again, so nothing is typed or waited
// for twice. keyWaitState is left alone.
void AdvMessageWindow::relayout(const HeldMessage& message)
{
    text = message.text;
    messageMode = message.mode;
    readFlag = message.readFlag;
    narrationLayout = message.narrationLayout;
    m_writer.clear();
    setArea(kTextX, kRelayoutY, kTextHeight);
    int32_t position = 0;
    m_writer.setColor(advcolours::colour(advcolours::kDefault));
    bool nameLine = messageMode == kSpeaker;
    if (!nameLine)
        m_writer.setColor(advcolours::colour(readFlag ? advcolours::kRead : advcolours::kDefault));
    while (text.at(position) != AdvMessageText::kEndMark) {
        const char16_t unit = text.at(position);
        if (unit == u'#') {
            // Codes are stepped over and not acted on: the text takes the default or read colour,
            // with no speeds or waits.
            position += codeAt(text, position).length;
            continue;
        }
        ++position;
        m_writer.putChar(unit);
        if (unit != u'\n')
            continue;
        shiftPen();
        if (nameLine) {
            nameLine = false;
            m_writer.setColor(advcolours::colour(readFlag ? advcolours::kRead : advcolours::kDefault));
        }
    }
    // Position and state are left as after a finished message, so stepTyping() has nothing more to
    // do.
    readPos = position;
    messageState = 0;
    layoutWindow();
    windowShown = 1;
    showWindowImage(true);
}
