/*
 * Carries out the story script's message, choice and wait commands and decides when the script may
 * go on. A command starts work in m_window or m_choices and usually suspends the machine. update()
 * then steps whatever is active, adds up what is still busy, and sets the machine running again
 * once nothing is. setup() builds the layers those parts draw on, and release() drops them. The
 * same busy sum drives the story's fast-forward request.
 */
#include "script/AdvPictureManager.h"

#include "engine/fs/RResourceUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameSound.h"
#include "game/app/GameStoryFastForward.h"
#include "game/app/TextTable.h"
#include "layout/LFrameLayer.h"
#include "layout/LImageLayer.h"
#include "layout/LLayerBehavior.h"
#include "layout/LSsLayer.h"
#include "layout/LTextLayer.h"
#include "script/TatCommandArgs.h"
#include "script/TatManager.h"
#include "script/TatVM.h"

namespace {

AdvPictureManager* s_instance = nullptr;

// "FreeText": the line of the next narration, once.
struct FreeTextRequest {
    int32_t line = 0;
    bool pending = false;
} s_freeText;

constexpr int32_t kCursorBlinkFrames = 30;
constexpr int32_t kChoiceTextPriority = 202;
constexpr int32_t kWindowImagePriority = 214;
constexpr int32_t kKeyIconPriority = 200;
constexpr int32_t kCursorPriority = 205;
constexpr int32_t kChoiceWindowPriority = 212;
constexpr int32_t kCommonUiAnimeData = 0;

GameApp* app()
{
    return GameApp::instance();
}

} // namespace

AdvPictureManager::AdvPictureManager() = default;

AdvPictureManager::~AdvPictureManager()
{
    // A manager that has already been replaced leaves its successor registered.
    if (s_instance == this)
        setInstance(nullptr);
}

AdvPictureManager* AdvPictureManager::instance()
{
    return s_instance;
}

void AdvPictureManager::setInstance(AdvPictureManager* manager)
{
    s_instance = manager;
    // The picture and animation slots are members of the manager, so their global pointers change
    // together with it and become null when there is none.
    TatPictureSlots::setInstance(manager ? &manager->m_pictures : nullptr);
    TatAnimeSlots::setInstance(manager ? &manager->m_animations : nullptr);
}

TatVM* AdvPictureManager::machine() const
{
    // A machine set on this object wins over the TatManager's. The result can be null, so callers
    // test it.
    if (m_machine)
        return m_machine;
    const TatManager* manager = TatManager::instance();
    return manager ? manager->vm() : nullptr;
}

void AdvPictureManager::setup()
{
    reset();
    rs_ptr<LAnimeData> uiCells;
    rs_ptr<LAnimeData> iconCells;
    if (GameApp* game = app()) {
        game->getAnimeData(uiCells, kCommonUiAnimeData);
        game->getAnimeData(iconCells, kKeyIconAnimeData);
    }

    rs_ptr<LFrameLayer> cursor = new LFrameLayer(0, kCursorPriority, uiCells);
    // Sizes of the cursor and the choice window hold just until AdvChoiceMenu::run() sets its own.
    cursor->width = 224.0f;
    cursor->height = 32.0f;
    cursor->setColorRGBA(236.0f / 255.0f, 215.0f / 255.0f, 158.0f / 255.0f, 1.0f);
    LLayerBehavior::link(new LLayerBehavior_blinkAlpha(cursor, kCursorBlinkFrames, 1.0f, 0.2f));
    cursor->setVisible(false);

    rs_ptr<LFrameLayer> choiceWindow = new LFrameLayer(0, kChoiceWindowPriority, uiCells);
    choiceWindow->width = 576.0f;
    choiceWindow->height = 256.0f;
    choiceWindow->setTopLeft(0.0f, 600.0f);
    choiceWindow->setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    choiceWindow->setVisible(false);

    rs_ptr<LSsLayer> keyIcon = new LSsLayer(0, kKeyIconPriority, iconCells, kKeyIconSsData);
    keyIcon->play(0, 3);
    keyIcon->setPosition(1032.0f, 624.0f);
    keyIcon->setVisible(false);

    rs_ptr<LImageLayer> windowImage = new LImageLayer(
        0, kWindowImagePriority,
        RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, u"/spec_win/ui/adv/result_text_window.rtex"));
    windowImage->setPosition(158.0f, 480.0f);

    std::array<rs_ptr<LTextLayer>, AdvChoiceMenu::kItems> texts;
    for (rs_ptr<LTextLayer>& text : texts)
        text = new LTextLayer(0, kChoiceTextPriority, kMessageFontId, 0, 0);

    rs_ptr<RFont> font = GameApp::messageFont();
    // Set before build(), which crops the window image by this value.
    m_window.narrationLayout = 0;
    m_window.build(font, windowImage, keyIcon);
    m_choices.build(cursor, choiceWindow, texts);
    fastForwardAllowed = 1;
    m_window.defaultInterval = 1;
    m_window.messageState = 0;
    m_choices.choiceState = 0;
    setUp = 1;
}

void AdvPictureManager::release()
{
    if (!setUp)
        return;
    // Runs while the layers still exist, since it hides them and clears the writer.
    reset();
    m_window.releaseWriter();
    m_choices.releaseLayers();
    m_window.messageState = m_window.keyWaitState = m_window.keyIconWanted = 0;
    m_choices.choiceState = 0;
    setUp = 0;
}

void AdvPictureManager::reset()
{
    for (PictureSlot& slot : m_pictures.pictures)
        slot.empty();
    m_window.reset();
    ++busyCount;
    fadeWait = 0;
    m_choices.reset();
    m_animations.reset();
    GameSound::setBgmVolumeScale(0, 1.0f);
}

void AdvPictureManager::update()
{
    // Each part reports 1 while busy. Typing is stepped before the key wait, so a wait started by
    // the text is seen in the same update, and one that ends lets the typing go on in the next.
    int32_t busy = m_pictures.update();
    if (m_window.messageState != 0)
        busy += m_window.stepTyping();
    if (m_choices.choiceState != 0)
        busy += m_choices.step(m_window);
    if (m_window.keyWaitState != 0)
        busy += m_window.stepKeyWait();
    if (fadeWait) {
        // The game steps its fade after the story, so the update of the
        // fade's last step already counts it as ended.
        GameApp* game = app();
        // waitForFade(10) keeps nine updates busy and lets go in the tenth; a count of 1 or less
        // lets go in the first.
        if (game && game->isFading(0) && m_fadeStepsLeft > 1) {
            --m_fadeStepsLeft;
            ++busy;
        } else {
            fadeWait = 0;
        }
    }
    TatVM* vm = machine();
    const bool timedWait = vm && vm->waitCounter > 0;
    // An open choice is not sped up. Other work is when it is allowed or the message was read
    // before, and a timed wait is in either case.
    applyFastForward((busy != 0 && m_choices.choiceState == 0 && (fastForwardAllowed || m_window.readFlag)) ||
                     timedWait);
    ++frameNumber;
    // Replaces the count, so the increments made by commands last until the next update.
    busyCount = busy;
    // The one place here that wakes the script: a command that suspends relies on its work coming
    // to report 0.
    if (!GameApp::isMoviePlaying() && busy == 0 && vm && vm->runState == TatVM::kSuspended)
        vm->runState = TatVM::kRunning;
}

void AdvPictureManager::applyFastForward(bool fast)
{
    GameApp* game = app();
    if (!game)
        return;
    GameFastForward& state = game->fastForward();
    // Changes just the story bit and keeps the requests of others.
    state.request = fast ? state.request | GameFastForward::kStoryRequest : state.request & ~GameFastForward::kStoryRequest;
    state.enabled = true;
    // The first match wins: with the story and quad bits both set the rate is 2, not 4.
    if (state.request & GameFastForward::kStoryRequest)
        state.rate = 2.0f;
    else if (state.request & GameFastForward::kQuadRequest)
        state.rate = 4.0f;
    else if (state.request & GameFastForward::kSextupleRequest)
        state.rate = 6.0f;
    else {
        state.rate = 1.0f;
        state.enabled = (state.request & GameFastForward::kPlainRequest) != 0;
    }
}

void AdvPictureManager::suspend()
{
    if (TatVM* vm = machine())
        tatargs::suspend(*vm);
}

void AdvPictureManager::beginMessageCommand()
{
    GameApp* game = app();
    // A covered screen is faded in first, as the message would otherwise start behind the cover.
    if (game && game->fade().isCovered())
        game->fadeIn(0, 0);
}

void AdvPictureManager::endMessageCommand()
{
    clearFreeText();
}

void AdvPictureManager::nameMessage(std::u16string_view name, std::u16string_view text)
{
    beginMessageCommand();
    m_window.startSpeaker(name, text, machine() && machine()->alreadyRead);
    ++busyCount;
    suspend();
    endMessageCommand();
}

void AdvPictureManager::guideMessage(std::u16string_view text)
{
    beginMessageCommand();
    if (s_freeText.pending) {
        // The machine is not suspended for a free text, so the script runs on while it is typed.
        m_window.startFreeText(text, s_freeText.line);
        ++busyCount;
    } else {
        m_window.startNarration(text, machine() && machine()->alreadyRead);
        ++busyCount;
        suspend();
    }
    endMessageCommand();
}

void AdvPictureManager::nameMessageTag(std::u16string_view nameTag, std::u16string_view textTag)
{
    nameMessage(TextTable::getStoryText(nameTag), TextTable::getStoryText(textTag));
}

void AdvPictureManager::guideMessageTag(std::u16string_view tag)
{
    guideMessage(TextTable::getStoryText(tag));
}

void AdvPictureManager::requestFreeText(int32_t line)
{
    s_freeText = {line, true};
}

void AdvPictureManager::clearFreeText()
{
    // Called after every message command, so a request serves the next message at most; a
    // speaker's message uses it up too.
    s_freeText.pending = false;
}

void AdvPictureManager::keyWait()
{
    // When nothing waits the machine is not suspended, and the script goes straight on.
    if (m_window.startKeyWait(GameStoryFastForward::isActive())) {
        suspend();
        ++busyCount;
    }
}

void AdvPictureManager::timedWait(int32_t milliseconds, bool button)
{
    // The machine takes the time unsigned: a negative one would wait for ages.
    TatVM* vm = machine();
    if (GameStoryFastForward::isActive() || !vm || milliseconds <= 0)
        return;
    vm->startWait(static_cast<uint64_t>(milliseconds), button);
}

void AdvPictureManager::windowFrame(bool on)
{
    if (on)
        return;
    m_window.close();
    // The script stays suspended while the window closes: two steps if it was shown, one if not.
    suspend();
}

void AdvPictureManager::clearWindow()
{
    GameSound::releaseAllVoices();
    m_window.clearText();
    // Nothing becomes busy here, so with no other work the script resumes in the next update.
    suspend();
}

void AdvPictureManager::setWindowFontSize(int32_t size)
{
    // Size 26 is zoom 1 and 39 is 1.5. It is applied when a message begins typing, so it must be
    // set before then, and it goes when a key wait ends.
    m_window.textZoom = static_cast<float>(size) / 26.0f;
}

void AdvPictureManager::resetWindowFontSize()
{
    m_window.resetZoom();
}

void AdvPictureManager::setFontSize(int32_t percent)
{
    // Unlike the zoom this outlasts key waits: 85 gives 0.85, which resetZoom() returns to.
    m_window.textScale = static_cast<float>(percent) / 100.0f;
}

void AdvPictureManager::setTextOffset(int32_t x, int32_t y)
{
    m_window.textOffsetX = x;
    m_window.textOffsetY = y;
}

void AdvPictureManager::clearChoices()
{
    m_choices.clear();
}

void AdvPictureManager::addChoice(int32_t number, const char16_t* file, std::u16string_view label,
                                  std::u16string_view text)
{
    // Tested before either call, so machine and menu hold the same set of numbers.
    if (number < 0 || number >= AdvChoiceMenu::kItems)
        return;
    if (TatVM* vm = machine())
        vm->setChoice(number, file, label);
    m_choices.add(number, text);
}

void AdvPictureManager::runChoices()
{
    if (TatVM* vm = machine())
        vm->pendingChoice = 1;
    m_choices.run();
    suspend();
    ++busyCount;
}

void AdvPictureManager::waitForFade(int32_t frames)
{
    ++busyCount;
    fadeWait = 1;
    // Counted down in update(). The machine is not suspended here, so that is left to the caller.
    m_fadeStepsLeft = frames;
}

void AdvPictureManager::showMessageLayers(bool on)
{
    m_window.showLayers(on);
    m_choices.showLayers(on);
}
