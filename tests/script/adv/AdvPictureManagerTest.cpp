/*
 * Drives a story scene step by step and checks what the picture manager does with messages, waits,
 * choices and fast-forward. The manager and the script machine work on one run state: a narration,
 * a wait or a choice menu holds the script, and a later step lets it go on once nothing is busy.
 * Tests therefore call runScript first where a hold must be seen, then step, press buttons and
 * count the steps. Results are read from the message window, its text writer, the choice menu and
 * the recorded sounds.
 */
#include "game/app/GameSoundTables.h"
#include "layout/LFrameLayer.h"
#include "layout/LImageLayer.h"
#include "layout/LSsLayer.h"
#include "layout/LTextLayer.h"
#include "tests/support/GlTestContext.h"
#include "script/TatNamedValueTable.h"
#include "tests/game/app/HeldMovie.h"
#include "tests/support/StoryScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using qx::test::StoryScene;

namespace {

constexpr uint32_t kA = 0x1;
constexpr uint32_t kUp = 0x2000;
constexpr uint32_t kDown = 0x4000;

// Packs a colour with x in the lowest byte and w in the highest, so 0xFF24C01C is x 1C, y C0, z 24
// and w FF. Adding 0.5 rounds to the nearest byte; a plain cast could lose one step of a channel.
uint32_t packed(const RVector4& c)
{
    auto byte = [](float v) { return static_cast<uint32_t>(v * 255.0f + 0.5f); };
    return byte(c.x) | byte(c.y) << 8 | byte(c.z) << 16 | byte(c.w) << 24;
}

int32_t se(const char16_t* name)
{
    return GameSound::findSe(name);
}

// Steps until typing has ended (state 0) or the limit; the count.
int32_t typeOut(StoryScene& scene, int32_t limit = 4000)
{
    int32_t steps = 0;
    // The limit keeps a message that never finishes from hanging the test; the caller's checks
    // then fail instead.
    while (scene.pictures().window().messageState != 0 && steps < limit) {
        scene.step();
        ++steps;
    }
    return steps;
}

// The step on which the reader reaches `position` after the message starts.
int32_t stepReaching(StoryScene& scene, int32_t position, int32_t limit = 400)
{
    // Steps before it looks, so the result is at least 1 even if the position was already passed.
    // The count starts at this call, which lets two calls in a row measure the steps between two
    // positions. -1 means the limit ran out.
    for (int32_t step = 1; step <= limit; ++step) {
        scene.step();
        if (scene.pictures().window().readPos >= position)
            return step;
    }
    return -1;
}

class AdvPictureManagerTest : public qx::test::StorySceneTest {};

} // namespace

TEST_F(AdvPictureManagerTest, ControlCodesPaceAndColourTheText)
{
    QX_REQUIRE_GL_CONTEXT();
    runScene([](StoryScene& scene) {
        AdvPictureManager& pictures = scene.pictures();
        AdvMessageWindow& window = pictures.window();
        // Steps from the reader passing `from` to its passing `to`.
        struct Case {
            const char* name;
            std::u16string text;
            int32_t from;
            int32_t to;
            int32_t steps;
        };
        // Positions count every unit read, control codes included. In a#W30b, a ends at 1, the
        // code at 5 and b at 6, so going from 1 to 6 takes the 30 idle frames and one for b. In
        // a#S3bc, b ends at 5 and c at 6, which leaves just the gap between two characters. The A
        // of #SA stands for eleven here, not for a hexadecimal ten.
        const Case cases[] = {
            {"#W30 idles 30 frames before b", u"a#W30b", 1, 6, 1 + 30},
            {"#S3 three frames apart", u"a#S3bc", 5, 6, 3},
            {"#SA eleven frames apart", u"a#SAbc", 5, 6, 11},
            {"plain text, a frame apart", u"abc", 1, 2, 1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            pictures.guideMessage(c.text);
            ASSERT_GT(stepReaching(scene, c.from), 0);
            EXPECT_EQ(stepReaching(scene, c.to), c.steps);
            // Finishes the message so that the next case starts with the window at rest.
            typeOut(scene);
        }
        // The two units behind #W are 3 and b, which make no number, so the code is not taken as a
        // wait.
        pictures.guideMessage(u"a#W3b");
        typeOut(scene);
        EXPECT_EQ(window.writer().count, 4) << "a, W, 3, b: only the # went";

        pictures.guideMessage(u"a#S0bcdefgh");
        ASSERT_GT(stepReaching(scene, 1), 0);
        // The text is 1 + 3 + 7 = 11 units long, so position 11 is its end.
        EXPECT_EQ(stepReaching(scene, 11), 1) << "#S0 puts the rest in one frame";
        typeOut(scene);

        // The codes end at positions 4 and 9. Position 5 is b, the first character in the new
        // colour, 6 is c, and 10 is d, the first one after the colour is set back.
        pictures.guideMessage(u"a#C5bc#C0d");
        stepReaching(scene, 1);
        stepReaching(scene, 5);
        EXPECT_EQ(packed(window.writer().colour), 0xFF24C01Cu);
        stepReaching(scene, 6);
        EXPECT_EQ(packed(window.writer().colour), 0xFF24C01Cu) << "until the next #C";
        stepReaching(scene, 10);
        EXPECT_EQ(packed(window.writer().colour), 0xFF181818u);

        // Position 5 is the end of the code itself: 2 characters and 3 units of code are read, and
        // cd stays unread.
        pictures.guideMessage(u"ab#EDcd");
        typeOut(scene);
        EXPECT_EQ(window.readPos, 5) << "#ED stops the display";
        EXPECT_EQ(window.writer().count, 2);

        // The button picture sits 4 pixels below where the writer alone puts
        // it on the same line; the characters around it do not move. The
        // test font has no such glyph: sprites typed before are reused.
        pictures.guideMessage(u"ABCD");
        typeOut(scene);
        pictures.guideMessage(u"A\u24B6A");
        typeOut(scene);
        RTextWriter& writer = window.writer();
        ASSERT_EQ(writer.count, 3);
        // The count is 3, so this direct call fills sprite 3 without the window taking part.
        // Sprite 1 holds the same character typed by the window, and the two heights can be
        // compared.
        ASSERT_TRUE(writer.putChar(0x24B6));
        for (int32_t i = 0; i < 4; ++i)
            ASSERT_TRUE(writer.sprites[i]) << i;
        EXPECT_EQ(writer.sprites[1]->position[1], writer.sprites[3]->position[1] + 4.0f);
        EXPECT_EQ(writer.sprites[0]->position[1], writer.sprites[2]->position[1]);
    });
}

TEST_F(AdvPictureManagerTest, LongMessagesTypeToTheirEndAndTheScriptGoesOn)
{
    QX_REQUIRE_GL_CONTEXT();
    runScene([](StoryScene& scene) {
        AdvPictureManager& pictures = scene.pictures();
        // Puts the script in its running state; otherwise the hold checked below could not be told
        // from a script that was never started.
        scene.runScript();
        pictures.guideMessage(std::u16string(300, u'x'));
        EXPECT_FALSE(scene.scriptRuns()) << "a narration suspends the script";
        typeOut(scene);
        EXPECT_EQ(pictures.window().readPos, 300);
        EXPECT_EQ(pictures.window().writer().count, AdvMessageWindow::kGlyphSprites)
            << "the writer stops at its sprites; typing does not";
        // Zero steps are accepted as well as one, because the last step of typing may already have
        // let the script go on.
        EXPECT_LE(scene.stepsUntilScriptRuns(5), 1);

        pictures.guideMessage(std::u16string(1500, u'y'));
        EXPECT_EQ(pictures.window().text.length(), AdvMessageText::kMaxUnits);
    });
}

TEST_F(AdvPictureManagerTest, MessageKindsPlaceThePenAndLayTheWindowOut)
{
    QX_REQUIRE_GL_CONTEXT();
    runScene([](StoryScene& scene) {
        AdvPictureManager& pictures = scene.pictures();
        AdvMessageWindow& window = pictures.window();
        RTextWriter& writer = window.writer();
        struct Case {
            const char* name;
            std::u16string speaker;
            int32_t imageHeight;
        };
        // U+3000 is a full-width space: the name line is still there, but the window gets the same
        // height, 184, as a narration.
        const Case cases[] = {{"blank name", u"\u3000", 184}, {"name", u"Estelle", 200}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            pictures.nameMessage(c.speaker, u"line");
            EXPECT_EQ(writer.penX, 180.0f);
            EXPECT_EQ(writer.penY, 482.0f);
            EXPECT_EQ(window.windowImage()->height(), c.imageHeight);
            typeOut(scene);
            // The 5 is the line feed plus the four letters of "line". The line feed is read but
            // takes no sprite, so the writer's count is one lower: for a name of 7 letters, 12
            // units read and 11 characters written.
            EXPECT_EQ(window.readPos, static_cast<int32_t>(c.speaker.size()) + 5);
            EXPECT_EQ(writer.count, static_cast<int32_t>(c.speaker.size()) + 4) << "the name line is printed";
        }

        pictures.guideMessage(u"told");
        EXPECT_EQ(writer.penX, 180.0f);
        EXPECT_EQ(writer.penY, 482.0f);
        EXPECT_EQ(window.windowImage()->height(), 184);
        typeOut(scene);

        scene.runScript();
        // The request goes through a static call and waits for the next message, which uses it up;
        // the message after that is a narration again.
        AdvPictureManager::requestFreeText(3);
        pictures.guideMessage(u"free");
        EXPECT_EQ(writer.penX, 180.0f);
        EXPECT_EQ(writer.penY, 98.0f);
        EXPECT_EQ(writer.boxHeight, 512);
        EXPECT_TRUE(scene.scriptRuns()) << "free text does not suspend";
        pictures.guideMessage(u"after");
        EXPECT_EQ(window.messageMode, AdvMessageWindow::kNarration) << "the request serves one message";

        // Zero frames cover the screen at once, with no step needed in between.
        scene.app.fadeOutBlack(0, 0);
        ASSERT_TRUE(scene.app.fade().isCovered());
        pictures.guideMessage(u"lifts");
        EXPECT_FALSE(scene.app.fade().isCovered()) << "a message lifts the cover at once";
    });
}

TEST_F(AdvPictureManagerTest, KeyWaitsEndByKeyByThemselvesOrNever)
{
    QX_REQUIRE_GL_CONTEXT();
    runScene([](StoryScene& scene) {
        AdvPictureManager& pictures = scene.pictures();
        AdvMessageWindow& window = pictures.window();
        LGameData& data = scene.playData();

        pictures.guideMessage(u"text");
        typeOut(scene);
        scene.runScript();
        pictures.keyWait();
        // 200 steps are more than either of the timed endings below needs, so a wait that ended by
        // itself would show here.
        scene.step(200);
        EXPECT_FALSE(scene.scriptRuns()) << "without a flag the wait never ends by itself";
        EXPECT_TRUE(window.keyIcon()->isVisible());
        // The buttons are set directly instead of pressed, because the layers stay hidden just as
        // long as the button is held.
        scene.players[0].buttons = 2;
        scene.step();
        EXPECT_FALSE(window.windowImage()->isVisible()) << "mask 2 held hides the message layers";
        scene.players[0].buttons = 0;
        scene.step();
        EXPECT_TRUE(window.windowImage()->isVisible());
        // Empties the record so that the comparison below sees the sound of this press alone.
        scene.sounds.clear();
        scene.press(0, 0x80000000);
        EXPECT_TRUE(scene.scriptRuns()) << "B is in mask 0x80000001: the step of the press ends the wait";
        EXPECT_FALSE(window.keyIcon()->isVisible());
        EXPECT_EQ(scene.sounds, std::vector<int32_t>{se(u"SEID_MsgKey")});

        struct Case {
            const char* name;
            uint8_t opening;
            uint8_t autoFeed;
            int32_t steps;
        };
        // The first step shows the icon and sets the count; the step that
        // counts it out ends the wait.
        const Case cases[] = {{"opening event", 1, 0, 61}, {"automatic feed", 0, 1, 181}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            data.openingEvent = c.opening;
            data.textAutoFeed = c.autoFeed;
            scene.sounds.clear();
            scene.runScript();
            pictures.keyWait();
            EXPECT_EQ(scene.stepsUntilScriptRuns(400), c.steps);
            EXPECT_EQ(scene.sounds.empty(), c.opening == 1) << "no key sound in the opening event";
        }
        data.openingEvent = 1;
        scene.runScript();
        pictures.keyWait();
        scene.step();
        EXPECT_FALSE(window.keyIcon()->isVisible()) << "the opening event keeps the icon hidden";
        // Lets the 61-step wait of the opening event run out before the flags are cleared; without
        // a flag it would go on until a key.
        scene.step(100);
        data.openingEvent = data.textAutoFeed = 0;

        // This switch is set by a static call and not through the scene, so it has to be turned
        // off again before anything else is checked.
        GameStoryFastForward::setActive(true);
        scene.runScript();
        pictures.keyWait();
        EXPECT_TRUE(scene.scriptRuns()) << "no wait while the game fast-forwards";
        GameStoryFastForward::setActive(false);

        scene.runScript();
        pictures.keyWait();
        // The steps let the wait begin and show its icon, so that the reset has something to undo.
        // The reset does not resume the script by itself; the next step does.
        scene.step(3);
        pictures.reset();
        EXPECT_EQ(window.keyWaitState, 0);
        EXPECT_FALSE(window.keyIcon()->isVisible()) << "a reset hides the icon and ends the wait";
        EXPECT_EQ(scene.stepsUntilScriptRuns(3), 1);
    });
}

TEST_F(AdvPictureManagerTest, TimedWaitsAndTheTypingKey)
{
    QX_REQUIRE_GL_CONTEXT();
    runScene([](StoryScene& scene) {
        AdvPictureManager& pictures = scene.pictures();
        scene.runScript();
        pictures.timedWait(1000, false);
        // Milliseconds become frames by dividing by 16.66 and dropping the fraction: 1000 gives
        // 60.02, so 60.
        EXPECT_EQ(scene.stepsUntilScriptRuns(100), 60);

        pictures.timedWait(5000, true);
        EXPECT_EQ(pictures.window().keyIconWanted, 1);
        // 5000 ms are 300 frames, so after five steps the wait is far from over and the press
        // alone can end it.
        scene.step(5);
        EXPECT_FALSE(scene.scriptRuns());
        scene.press(0, kA);
        EXPECT_TRUE(scene.scriptRuns()) << "ON ends the wait on A";

        GameStoryFastForward::setActive(true);
        pictures.timedWait(1000, false);
        // The counter is read directly: zero shows that no wait was set up at all, not that one
        // ended early.
        EXPECT_EQ(scene.machine.waitCounter, 0u) << "nothing while fast-forwarding";
        GameStoryFastForward::setActive(false);

        pictures.timedWait(-1, false);
        EXPECT_EQ(scene.machine.waitCounter, 0u) << "a negative time waits nothing";
        EXPECT_TRUE(scene.scriptRuns());

        for (uint8_t opening : {0, 1}) {
            SCOPED_TRACE(opening);
            scene.playData().openingEvent = opening;
            // The six letters end at 6 and #W10 at 10. A press at position 1 carries the reader to
            // 10, where the pause still holds; in the opening event the key is ignored and the
            // step reads one unit, to 2.
            pictures.guideMessage(u"abcdef#W10ghi");
            stepReaching(scene, 1);
            scene.press(0, kA);
            EXPECT_EQ(pictures.window().readPos, opening ? 2 : 10) << "A puts everything up to the pause";
            typeOut(scene);
        }
        scene.playData().openingEvent = 0;
    });
}

TEST_F(AdvPictureManagerTest, FastForwardRequestsPermissionAndFactor)
{
    QX_REQUIRE_GL_CONTEXT();
    runScene([](StoryScene& scene) {
        AdvPictureManager& pictures = scene.pictures();
        GameFastForward& fast = scene.app.fastForward();

        pictures.guideMessage(u"a long line of text");
        scene.step();
        // Bit 0 of the request is set by the scene while it is typing and grants rate 2.
        EXPECT_EQ(fast.request & 1u, 1u);
        EXPECT_TRUE(fast.enabled);
        EXPECT_EQ(fast.rate, 2.0f);
        // The message must be over and one idle step made before the bits are tried, or bit 0
        // would be set again and mix with them.
        typeOut(scene);
        scene.step();

        struct Case {
            uint32_t bits;
            float rate;
        };
        // Bit 0x200 enables fast-forward but leaves the rate at 1, so enabled and rate have to be
        // checked apart.
        for (const Case& c : {Case{0x2, 4.0f}, Case{0x100, 6.0f}, Case{0x200, 1.0f}}) {
            SCOPED_TRACE(c.bits);
            fast.request = c.bits;
            scene.step();
            EXPECT_EQ(fast.request, c.bits) << "the scene is idle: bit 0 stays clear";
            EXPECT_TRUE(fast.enabled);
            EXPECT_EQ(fast.rate, c.rate);
        }
        fast.request = 0;
        scene.step();
        EXPECT_FALSE(fast.enabled);
        EXPECT_EQ(fast.rate, 1.0f);

        scene.runScript();
        pictures.timedWait(1000, false);
        scene.step();
        // The scene counts as idle during a timed wait, so the grant cannot come from busyCount.
        EXPECT_EQ(pictures.busyCount, 0);
        EXPECT_TRUE(fast.enabled) << "a timed wait alone grants fast-forward";
        EXPECT_EQ(fast.rate, 2.0f);
    });
}

TEST_F(AdvPictureManagerTest, ChoicesLayOutMoveTheCursorAndPick)
{
    QX_REQUIRE_GL_CONTEXT();
    runScene([](StoryScene& scene) {
        AdvPictureManager& pictures = scene.pictures();
        AdvChoiceMenu& menu = pictures.choices();
        struct Layout {
            int32_t items;
            float height;
            float margin;
        };
        // Rows are 32 pixels high with a margin above and below: 3 x 32 + 2 x 16 = 128 and 6 x 32
        // + 32 = 224. Two items would need 96 but the window stays at 128, so the margin becomes
        // (128 - 64) / 2 = 32. The window is centred on height 360, which puts three items at 360
        // - 64 = 296.
        for (const Layout& c : {Layout{2, 128.0f, 32.0f}, Layout{3, 128.0f, 16.0f}, Layout{6, 224.0f, 16.0f}}) {
            SCOPED_TRACE(c.items);
            pictures.clearChoices();
            for (int32_t i = 0; i < c.items; ++i)
                pictures.addChoice(i, nullptr, u"label" + std::u16string(1, char16_t(u'0' + i)), u"item");
            pictures.runChoices();
            EXPECT_EQ(menu.window()->width, 608.0f);
            EXPECT_EQ(menu.window()->height, c.height);
            EXPECT_EQ(menu.topMargin, c.margin);
            EXPECT_EQ(menu.choiceWindowTop, 360.0f - c.height / 2.0f);
            if (c.items == 3) {
                EXPECT_EQ(menu.choiceWindowTop, 296.0f);
            }
            // Closes the menu without a pick, so that the next layout starts from a closed one.
            menu.choiceState = 0;
            scene.step();
        }

        // Three items; the window opens over 10 frames.
        pictures.clearChoices();
        // The machine has its own list of choices; it is emptied so that the size checked below
        // counts the new items alone.
        scene.machine.choices.clear();
        for (int32_t i = 0; i < 3; ++i)
            pictures.addChoice(i, nullptr, u"label" + std::u16string(1, char16_t(u'0' + i)), u"item");
        pictures.addChoice(10, nullptr, u"bad", u"bad");
        pictures.addChoice(-1, nullptr, u"bad", u"bad");
        EXPECT_EQ(menu.choiceCount, 3) << "SltAdd outside 0..9 is ignored";
        EXPECT_EQ(scene.machine.choices.size(), 3u);
        scene.runScript();
        pictures.runChoices();
        // This step brings the menu into state 2, its opening; the loop then counts the steps
        // spent there.
        scene.step();
        int32_t opening = 0;
        while (menu.choiceState == 2) {
            scene.step();
            ++opening;
        }
        EXPECT_EQ(opening, 10);

        scene.sounds.clear();
        scene.press(0, kDown);
        // The cursor counts from 1, and 0 means that no item is marked yet.
        EXPECT_EQ(menu.cursor, 1) << "with no cursor down goes to item 1";
        scene.press(0, kUp);
        EXPECT_EQ(menu.cursor, 3) << "up from item 1 wraps on a new press";
        scene.press(0, kDown);
        EXPECT_EQ(menu.cursor, 1) << "down from the last wraps on a new press";
        // 0x10000 moves up just as kUp does, from item 1 round to item 3.
        scene.press(0, 0x10000);
        EXPECT_EQ(menu.cursor, 3);
        // Held up: repeat moves to item 1 and stays there.
        scene.players[0].buttons = kUp;
        scene.step(80);
        scene.players[0].buttons = 0;
        scene.step();
        EXPECT_EQ(menu.cursor, 1) << "repeat does not wrap";
        const int32_t selects = static_cast<int32_t>(std::count(scene.sounds.begin(), scene.sounds.end(), se(u"SEID_SelectNew")));
        // Four moves come from the single presses, to 1, 3, 1 and 3. Holding up adds two, to 2 and
        // then 1, and the blocked repeats at item 1 make no sound.
        EXPECT_EQ(selects, 6);
        // Moves from item 1 to item 2, the one picked next.
        scene.press(0, kDown);
        scene.sounds.clear();
        scene.press(0, 4);
        EXPECT_EQ(scene.sounds, std::vector<int32_t>{se(u"SEID_Enter")});
        int32_t closing = 0;
        while (menu.choiceState != 0 && closing < 40) {
            scene.step();
            ++closing;
        }
        EXPECT_EQ(menu.chosenItem, 2);
        EXPECT_EQ(closing, 12) << "pick, hand over, then 10 closing frames";
        EXPECT_LE(scene.stepsUntilScriptRuns(2), 1);
    });
}

TEST_F(AdvPictureManagerTest, LanguageRebuildPutsTheHeldMessageAgain)
{
    QX_REQUIRE_GL_CONTEXT();
    runScene([](StoryScene& scene) {
        scene.pictures().nameMessage(u"Name", u"held");
        typeOut(scene);
        // Changes to 2 from language 0 and to 0 from any other, so the language differs whichever
        // one was set.
        scene.app.setLanguage(scene.app.language() == 0 ? 2 : 0);
        // The manager is asked for again after the change, since the rebuild puts a new one in its
        // place.
        AdvPictureManager& rebuilt = scene.pictures();
        RTextWriter& writer = rebuilt.window().writer();
        EXPECT_EQ(writer.originX, 180);
        EXPECT_EQ(writer.originY, 450);
        // Name and held have four letters each, and the line feed between them takes no sprite. No
        // step is made first, so the text cannot have been typed out.
        EXPECT_EQ(writer.count, 8) << "name and text put again at once";
        EXPECT_TRUE(rebuilt.window().windowImage()->isVisible());
        EXPECT_EQ(rebuilt.machine(), &scene.machine) << "the scene's machine is kept";
    });
}

TEST_F(AdvPictureManagerTest, ASuspendedScriptResumesOnceNothingIsBusyAndNoMoviePlays)
{
    QX_REQUIRE_GL_CONTEXT();
    runScene([this](StoryScene& scene) {
        AdvPictureManager& pictures = scene.pictures();
        // The state is set by hand, so that no message or wait is involved and the step shows the
        // resume rule alone.
        scene.machine.runState = TatVM::kSuspended;
        scene.step();
        EXPECT_TRUE(scene.scriptRuns()) << "an idle scene resumes in the same update";

        // The game steps the fade after the story: the script resumes in
        // the update of the fade's tenth and last step.
        scene.app.fadeOutBlack(0, 10);
        // The fade and the wait for it are separate calls, so both get the same 10 frames.
        pictures.waitForFade(10);
        scene.machine.runState = TatVM::kSuspended;
        EXPECT_EQ(scene.stepsUntilScriptRuns(40), 10);
        EXPECT_EQ(pictures.fadeWait, 0);
        EXPECT_TRUE(scene.app.fade().isCovered());
        EXPECT_FALSE(scene.app.fade().isFading()) << "that step was the fade's last";

        {
            // The block sets how long the movie lives: it is gone at the closing brace, and the
            // step after that is the first without one.
            qx::test::HeldMovie movie(m_dir);
            ASSERT_TRUE(movie.opened);
            scene.machine.runState = TatVM::kSuspended;
            scene.step();
            EXPECT_TRUE(scene.scriptRuns()) << "a movie opened but not yet playing holds nothing";
            movie.play();
            scene.machine.runState = TatVM::kSuspended;
            scene.step(5);
            EXPECT_FALSE(scene.scriptRuns()) << "a playing movie holds the script";
        }
        scene.step();
        EXPECT_TRUE(scene.scriptRuns()) << "resumes in the first update without a movie";
    });
}

TEST_F(AdvPictureManagerTest, AScenarioOfMessagesWaitsAndAChoiceRunsThroughTheManager)
{
    QX_REQUIRE_GL_CONTEXT();
    // The script ends in two labelled parts that raise different counters, so the counters tell
    // afterwards which item was followed.
    put("/common/script_tat/opx3/scene.txt",
        "<NameMess Nm,Hello>\n<KW>\n<TW 1000>\n<SltDel>\n<SltAdd 0,L1,Yes>\n<SltAdd 1,L2,No>\n<SltAdd 10,L1,Bad>\n"
        "<SltRun>\n[L1]\n<Inc CAMP_01_STATUS>\n[L2]\n<Inc CAMP_02_STATUS>\n");
    runScenario([](StoryScene& scene) {
        TatManager* manager = TatManager::instance();
        ASSERT_NE(manager, nullptr);
        AdvPictureManager& pictures = scene.pictures();
        ASSERT_EQ(pictures.machine(), manager->vm());
        ASSERT_TRUE(manager->startScript(u"/common/script_tat/opx3/scene.txt"));
        // The machine here belongs to the script manager, and its state is read directly to see
        // each command take hold.
        TatVM& vm = *manager->vm();
        scene.step();
        EXPECT_EQ(vm.runState, TatVM::kSuspended) << "NameMess suspends";
        typeOut(scene);
        scene.step();
        EXPECT_EQ(pictures.window().keyWaitState, 2) << "KW waits";
        scene.press(0, kA);
        scene.step();
        EXPECT_EQ(vm.waitCounter, 59u) << "the press resumed the script: TW 1000 is 60 frames, one counted";
        // 59 frames are left of the wait; the remaining step lets the script reach the menu.
        scene.step(60);
        EXPECT_EQ(pictures.choices().choiceState, 2) << "SltRun opens the menu";
        EXPECT_EQ(pictures.choices().choiceCount, 2) << "SltAdd 10 is ignored";
        // The window opens over 10 frames, so 12 steps are enough before the first key.
        scene.step(12);
        scene.press(0, kDown);
        scene.step();
        scene.press(0, kDown);
        EXPECT_EQ(pictures.choices().cursor, 2) << "a new press moves on";
        scene.press(0, 4);
        // Closing takes 12 steps, as measured in the choice test, and the rest lets the script run
        // to its end.
        scene.step(16);
        int32_t first = 0;
        int32_t second = 0;
        // The lookup gives an index into namedValues, not the value itself.
        ASSERT_TRUE(findNamedValue(u"CAMP_01_STATUS", first));
        ASSERT_TRUE(findNamedValue(u"CAMP_02_STATUS", second));
        EXPECT_EQ(manager->namedValues[size_t(first)], 0) << "the second item jumps to L2";
        EXPECT_EQ(manager->namedValues[size_t(second)], 1);
        EXPECT_EQ(vm.runState, TatVM::kIdle);
    });
}
