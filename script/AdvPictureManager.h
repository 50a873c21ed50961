#pragma once

#include "script/AdvChoiceMenu.h"
#include "script/AdvMessageWindow.h"
#include "script/TatAnimeSlots.h"
#include "script/TatPictureSlots.h"

#include <cstdint>
#include <string_view>

class TatVM;

// The presenter of story scenes: the message window and the choice menu
// that the script commands drive, advanced once per fixed step; it tells
// the game how fast the scene may be fast-forwarded and resumes the
// suspended script once nothing is busy. One instance, reached through
// instance(). Main thread only.
class AdvPictureManager {
public:
    static constexpr int32_t kMessageFontId = 2;
    static constexpr int32_t kKeyIconAnimeData = 8;
    // The SS table row of the key-wait icon's animation.
    static constexpr int32_t kKeyIconSsData = 2;

    AdvPictureManager();
    ~AdvPictureManager();
    AdvPictureManager(const AdvPictureManager&) = delete;
    AdvPictureManager& operator=(const AdvPictureManager&) = delete;

    static AdvPictureManager* instance();
    static void setInstance(AdvPictureManager* manager);

    // The presentation built on the game's message font and caches.
    void setup();
    void release();
    void reset();
    void update();

    // The machine whose script the scene suspends and resumes: the one set,
    // else the script manager's; null for none.
    void setMachine(TatVM* machine) { m_machine = machine; }
    TatVM* machine() const;
    TatVM* assignedMachine() const { return m_machine; }

    // The message commands' side.
    void nameMessage(std::u16string_view name, std::u16string_view text);
    void guideMessage(std::u16string_view text);
    void nameMessageTag(std::u16string_view nameTag, std::u16string_view textTag);
    void guideMessageTag(std::u16string_view tag);
    static void requestFreeText(int32_t line);
    static void clearFreeText();
    void keyWait();
    // A wait of the machine; nothing while the game fast-forwards or for a
    // time that is not positive.
    void timedWait(int32_t milliseconds, bool button);
    void windowFrame(bool on);
    void clearWindow();
    void setWindowFontSize(int32_t size);
    void resetWindowFontSize();
    void setFontSize(int32_t percent);
    void setTextOffset(int32_t x, int32_t y);
    void clearChoices();
    // Ignored for a number outside 0..9.
    void addChoice(int32_t number, const char16_t* file, std::u16string_view label, std::u16string_view text);
    void runChoices();

    // A fade of the game's screen 0 over `frames` steps keeps the scene busy.
    void waitForFade(int32_t frames);

    void showMessageLayers(bool on);
    void setKeyIconWanted(int32_t value) { m_window.keyIconWanted = value; }

    AdvMessageWindow& window() { return m_window; }
    AdvChoiceMenu& choices() { return m_choices; }
    TatPictureSlots& pictureSlots() { return m_pictures; }
    TatAnimeSlots& animeSlots() { return m_animations; }

    uint8_t setUp = 0;
    int32_t frameNumber = 0;
    uint8_t fadeWait = 0;
    int32_t busyCount = 0;
    int32_t fastForwardAllowed = 0;

private:
    void beginMessageCommand();
    void endMessageCommand();
    void suspend();
    void applyFastForward(bool fast);

    AdvMessageWindow m_window;
    AdvChoiceMenu m_choices;
    TatPictureSlots m_pictures;
    TatAnimeSlots m_animations;
    TatVM* m_machine = nullptr;
    int32_t m_fadeStepsLeft = 0;
};
