/*
 * Runs a pick-one menu as a state machine on choiceState, with at most one change of state per
 * step() call. clear() empties the list, add() fills items by number, and run() lays everything
 * out and enters state 1. From there step() goes through 2 (opening), 3 (input), 4 and 5 (pick
 * taken) and 6 (closing) back to 0. Items are numbered from 0, but cursor and chosenItem count
 * from 1, with 0 for none. Layers are tested for null before use, so the states advance without
 * them.
 */
#include "script/AdvChoiceMenu.h"

#include "engine/input/RInputUtil.h"
#include "layout/LFrameLayer.h"
#include "layout/LTextLayer.h"
#include "script/AdvMessageWindow.h"
#include "script/AdvSoundEffects.h"

#include <algorithm>

namespace {

constexpr float kScreenCentreY = 360.0f;
constexpr float kCursorWidth = 576.0f;
// Start height of the cursor while no item is selected; the first selection makes it glide in from
// here.
constexpr float kNoCursorY = 600.0f;
constexpr float kOpenStep = 0.1f;
// Ten steps of 0.1 do not land exactly on 0.
constexpr float kClosedBelow = 1e-4f;

}

void AdvChoiceMenu::build(const rs_ptr<LFrameLayer>& cursorFrame, const rs_ptr<LFrameLayer>& window,
                          const std::array<rs_ptr<LTextLayer>, kItems>& texts)
{
    m_cursorFrame = cursorFrame;
    m_window = window;
    m_texts = texts;
}

void AdvChoiceMenu::releaseLayers()
{
    m_cursorFrame = nullptr;
    m_window = nullptr;
    m_texts = {};
}

void AdvChoiceMenu::reset()
{
    if (m_cursorFrame)
        m_cursorFrame->setVisible(false);
    if (m_window)
        m_window->setVisible(false);
    emptyTexts();
    choiceOpen = 0;
    choiceState = 0;
}

void AdvChoiceMenu::emptyTexts()
{
    for (const rs_ptr<LTextLayer>& text : m_texts) {
        if (text)
            text->clearText();
    }
}

void AdvChoiceMenu::clear()
{
    choiceCount = 0;
    emptyTexts();
    choiceTextX = 88.0f;
    choiceTopY = 72.0f;
}

void AdvChoiceMenu::placeItem(int32_t item)
{
    // Text of item n sits 2 above the cursor line n + 1. With choiceTopY 280, item 2 gets y 342
    // and lineY(3) gives 344, so a change here needs the same change in lineY().
    if (const rs_ptr<LTextLayer>& text = m_texts[static_cast<size_t>(item)])
        text->setPosition(choiceTextX + kLineHeight, kLineHeight * static_cast<float>(item) - 2.0f + choiceTopY);
}

bool AdvChoiceMenu::add(int32_t number, std::u16string_view label)
{
    if (number < 0 || number >= kItems)
        return false;
    // The highest number counts, not how many were added: adding only number 4 gives five lines.
    // Adding a number again replaces its label and leaves the count.
    choiceCount = std::max(choiceCount, number + 1);
    if (const rs_ptr<LTextLayer>& text = m_texts[static_cast<size_t>(number)]) {
        text->setText(label);
        text->setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    }
    placeItem(number);
    return true;
}

void AdvChoiceMenu::placeWindow()
{
    if (!m_window)
        return;
    // The position is the window's centre, so it moves as the scale grows. With choiceWindowX 640
    // the right edge is 944: scale 0.2 puts the centre at 883.2, scale 1 at 640.
    const float scale = 0.2f + 0.8f * choiceOpenProgress;
    // The right edge stays put while the window widens to the left.
    const float rightEdge = choiceWindowX + kWindowWidth / 2.0f;
    m_window->setScale(scale, 1.0f);
    m_window->setPosition(rightEdge - scale * kWindowWidth / 2.0f, choiceWindowTop + m_window->height / 2.0f);
}

void AdvChoiceMenu::run()
{
    choiceState = 1;
    chosenItem = 0;
    cursor = 0;
    const bool tall = choiceCount > 2;
    const float height = tall ? kLineHeight * static_cast<float>(choiceCount + 1) : 128.0f;
    topMargin = tall ? 16.0f : 32.0f;
    choiceWindowTop = kScreenCentreY - height / 2.0f;
    choiceTopY = choiceWindowTop + topMargin;
    choiceWindowX = 640.0f;
    choiceTextX = 352.0f;
    if (m_cursorFrame) {
        m_cursorFrame->width = kCursorWidth;
        m_cursorFrame->height = kLineHeight;
        m_cursorFrame->dirty = true;
    }
    if (m_window) {
        m_window->width = kWindowWidth;
        m_window->height = height;
        m_window->dirty = true;
    }
    // Needs the new height and choiceWindowTop, so it follows both.
    placeWindow();
    // add() placed the items by the origin that held at that time, so they are placed again now
    // that choiceTextX and choiceTopY are final.
    for (int32_t item = 0; item < kItems; ++item)
        placeItem(item);
}

void AdvChoiceMenu::showLayers(bool on)
{
    if (m_window)
        m_window->setVisible(on);
    for (const rs_ptr<LTextLayer>& text : m_texts) {
        if (text)
            text->setVisible(on);
    }
    if (m_cursorFrame)
        m_cursorFrame->setVisible(on && cursor != 0);
}

void AdvChoiceMenu::moveCursor()
{
    const int32_t player = RInputUtil::getActivePlayer();
    const int32_t last = choiceCount;
    const int32_t before = cursor;
    if (cursor == 0) {
        if (RInputUtil::isRepeated(player, kUp | kDown | kFirst))
            cursor = 1;
        else if (RInputUtil::isRepeated(player, kLast))
            cursor = last;
    } else if (RInputUtil::isRepeated(player, kUp)) {
        // Stepping past an end needs isTriggered as well as the repeat. A held key therefore stops
        // at the first or last item, and a new press wraps round.
        if (cursor > 1)
            --cursor;
        else if (RInputUtil::isTriggered(player, kUp))
            cursor = last;
    } else if (RInputUtil::isRepeated(player, kDown)) {
        if (cursor < last)
            ++cursor;
        else if (RInputUtil::isTriggered(player, kDown))
            cursor = 1;
    } else if (RInputUtil::isRepeated(player, kFirst)) {
        cursor = 1;
    } else if (RInputUtil::isRepeated(player, kLast)) {
        cursor = last;
    }
    // A pick needs a selected item. It can fall in the same step as a move, and then only the
    // enter sound plays.
    if (cursor != 0 && RInputUtil::isTriggered(player, kDecide)) {
        choiceState = 4;
        advsound::play(u"SEID_Enter");
    } else if (cursor != before) {
        advsound::play(u"SEID_SelectNew");
    }
    if (cursor != 0)
        cursorTargetY = lineY(cursor);
    // Half the remaining way each step: from 280 to a target of 312 it passes 296, 304 and 308.
    cursorY += (cursorTargetY - cursorY) / 2.0f;
    if (m_cursorFrame) {
        m_cursorFrame->setVisible(cursor != 0);
        m_cursorFrame->setTopLeft(choiceTextX, cursorY);
    }
}

int32_t AdvChoiceMenu::step(AdvMessageWindow& window)
{
    switch (choiceState) {
    case 1:
        // A menu still open from before skips the opening animation.
        if (choiceOpen) {
            choiceState = 3;
        } else {
            choiceOpenProgress = 0.0f;
            placeWindow();
            if (m_window)
                m_window->setVisible(true);
            choiceState = 2;
        }
        cursorY = cursorTargetY = cursor != 0 ? lineY(cursor) : kNoCursorY;
        return 1;
    case 2:
        choiceOpenProgress = std::min(1.0f, choiceOpenProgress + kOpenStep);
        placeWindow();
        if (choiceOpenProgress >= 1.0f)
            choiceState = 3;
        return 1;
    case 3: {
        choiceOpen = 1;
        // The kHide bit is also part of kDecide (30 = 16 + 8 + 4 + 2). Skipping moveCursor() while
        // it is held keeps that button from picking an item.
        const bool hidden = RInputUtil::isHeld(RInputUtil::getActivePlayer(), kHide);
        window.showLayers(!hidden);
        showLayers(!hidden);
        if (!hidden)
            moveCursor();
        return 1;
    }
    case 4:
        if (m_cursorFrame)
            m_cursorFrame->setVisible(false);
        // Counted from 1, so the item added as number 2 is reported as 3.
        chosenItem = cursor;
        emptyTexts();
        choiceState = 5;
        return 1;
    case 5:
        if (choiceOpen) {
            choiceOpenProgress = 1.0f;
            choiceState = 6;
        } else {
            if (m_window)
                m_window->setVisible(false);
            choiceState = 0;
            emptyTexts();
        }
        return 1;
    case 6:
        choiceOpenProgress = std::max(0.0f, choiceOpenProgress - kOpenStep);
        if (choiceOpenProgress < kClosedBelow) {
            choiceOpenProgress = 0.0f;
            if (m_window)
                m_window->setVisible(false);
            choiceState = 0;
            choiceOpen = 0;
            emptyTexts();
        } else {
            placeWindow();
        }
        return 1;
    case 7:
        window.showWindowImage(true);
        choiceState = 8;
        return 1;
    case 8:
        window.showLayers(true);
        choiceState = 3;
        return 1;
    default:
        return 0;
    }
}
