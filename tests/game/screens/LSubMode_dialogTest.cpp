/*
 * Opens each form of the dialog (message, choice list, yes/no and button row) as a sub mode and
 * steps it until it closes. The tests check timing, input, layout and the single result sent to
 * the listener. An opened dialog belongs to the mode stack, so its pointer is read only while it
 * is still there; forceCancel() and runOut() bring it to its end. Dialogs also push onto the view
 * mask and guide bar stacks, which have to be balanced again on exit.
 */
#include "game/screens/LDialogService.h"
#include "game/screens/LSubMode_dialog.h"

#include "layout/LLayer.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/ScreenTestHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using qx::test::ScreenTestHarness;

constexpr uint32_t kA = 0x1;
// More rows than the screen holds in the test font.
constexpr int32_t kLongList = 200;
constexpr uint32_t kB = 0x80000000u;
constexpr uint32_t kUp = 0x2000;
constexpr uint32_t kDown = 0x4000;
constexpr uint32_t kLeft = 0x8000;
constexpr uint32_t kRight = 0x10000;

// Keeps the results in order, so a second report would show up as an extra entry.
class Recorder final : public LDialogListener {
public:
    void onDialogResult(int32_t choice) override { results.push_back(choice); }
    std::vector<int32_t> results;
};

constexpr int32_t kSeEnter = 1;
constexpr int32_t kSeCancel = 2;
constexpr int32_t kSeSelectNew = 135;
using Sounds = std::vector<int32_t>;

class DialogTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        QX_REQUIRE_GL_CONTEXT();
        bench = std::make_unique<ScreenTestHarness>();
        bench->recordSound(root());
    }
    void TearDown() override
    {
        bench.reset();
        FsTestRoot::TearDown();
    }

    // Steps until the dialog has left the stack; the count of steps taken.
    int32_t runOut(uint32_t buttons = 0, int32_t limit = 2000)
    {
        int32_t count = 0;
        // Waits for the whole stack to empty, not for one dialog. If that never happens the
        // returned count equals the limit.
        while (bench->subModes() > 0 && count < limit) {
            bench->step(buttons);
            ++count;
        }
        return count;
    }
    std::vector<std::u16string> rows(int32_t count)
    {
        std::vector<std::u16string> texts;
        // The first letter changes fastest: row 0 is "row Aa", row 27 is "row Bb" and row 199 is
        // "row Rh". The texts stay distinct for 26 times 26 rows.
        for (int32_t i = 0; i < count; ++i)
            texts.push_back(u"row " + std::u16string(1, char16_t(u'A' + i % 26)) + std::u16string(1, char16_t(u'a' + i / 26)));
        return texts;
    }

    std::unique_ptr<ScreenTestHarness> bench;
};

TEST_F(DialogTest, MessageWaitsTenFramesThenClosesOnItsLimitOrAButton)
{
    LSubMode_dialog* dialog = LSubMode_dialog::openMessage(0, u"notice", 600);
    EXPECT_EQ(dialog->step, LSubMode_dialog::kMessageCreated);
    // Twelve updates cover the opening and the wait and end with the counter at 0. From there 599
    // more give 599, and the next one reaches the limit of 600.
    bench->steps(12);
    EXPECT_EQ(dialog->frameCounter, 0) << "the first shown step after the wait";
    bench->steps(599);
    EXPECT_EQ(dialog->frameCounter, 599);
    EXPECT_EQ(dialog->step, LSubMode_dialog::kMessageShown);
    bench->step();
    EXPECT_EQ(dialog->step, LSubMode_dialog::kFinished) << "closes at counter 600";
    // Finishing and leaving the stack are separate updates, which is why the step could still be
    // read above. The pointer is not used after this one.
    bench->step();
    EXPECT_EQ(bench->subModes(), 0);
    EXPECT_EQ(bench->sounds(), Sounds{}) << "the limit closes it silently";

    // On a message B closes just as A does, and with the enter sound rather than the cancel sound.
    for (const uint32_t button : {kA, kB}) {
        LSubMode_dialog* early = LSubMode_dialog::openMessage(0, u"notice", 600);
        bench->steps(20);
        bench->step(button);
        EXPECT_EQ(early->step, LSubMode_dialog::kFinished) << button;
        EXPECT_EQ(bench->sounds(), Sounds{kSeEnter}) << button;
        bench->step();
        EXPECT_EQ(bench->subModes(), 0);
    }
}

TEST_F(DialogTest, MouseReleaseOrForceCancelEndAMessage)
{
    LSubMode_dialog::openMessage(2, u"click me", 0);
    bench->steps(15);
    // Holding the pointer down does nothing yet; the change back to 0 is what ends the message.
    bench->players[0].pointer = 1;
    bench->step();
    EXPECT_EQ(bench->subModes(), 1);
    bench->players[0].pointer = 0;
    EXPECT_LE(runOut(), 2) << "the release closes it";

    // The limit of 0 does not close the message during the 15 updates before the cancel.
    LSubMode_dialog* forced = LSubMode_dialog::openMessage(2, u"forced", 0);
    bench->steps(15);
    forced->forceCancel();
    EXPECT_EQ(runOut(), 1);
}

TEST_F(DialogTest, ChoiceReportsTheCursorOrMinusOneOnce)
{
    struct Case {
        const char* what;
        int32_t expected;
        Sounds sounds;
    };
    const Case cases[] = {{"A", 1, {kSeEnter}}, {"B", -1, {kSeCancel}}, {"mode change", -1, {}}, {"force", -1, {}}};
    for (const Case& c : cases) {
        // Lives for one round, so the dialog has to report and leave within runOut() before the
        // listener is destroyed.
        Recorder recorder;
        LSubMode_dialog* dialog = LSubMode_dialog::openChoice(&recorder, 2, u"pick", 1, rows(3));
        bench->steps(15);
        const std::string what = c.what;
        if (what == "A")
            bench->step(kA);
        else if (what == "B")
            bench->step(kB);
        else if (what == "mode change")
            bench->app.requestChangeMode(kGameModeTitle);
        else
            dialog->forceCancel();
        runOut();
        // Comparing the whole list checks both the value and that it was reported exactly once.
        EXPECT_EQ(recorder.results, std::vector<int32_t>{c.expected}) << c.what;
        EXPECT_EQ(bench->sounds(), c.sounds) << c.what;
    }
    LSubMode_dialog::openChoice(nullptr, 2, u"nobody listens", 0, rows(2));
    bench->steps(15);
    bench->step(kA);
    EXPECT_LE(runOut(), 2) << "a null listener drops the result";
}

// Index 0 is Yes and 1 is No, and the question opens on No here. The chosen text is white and the
// other is grey, and the colours follow the cursor.
TEST_F(DialogTest, YesNoHighlightsTheCursorAndIgnoresB)
{
    Recorder recorder;
    LSubMode_dialog* dialog = LSubMode_dialog::openYesNo(&recorder, u"sure?", 1);
    bench->steps(15);
    const float grey = 128.0f / 255.0f;
    EXPECT_FLOAT_EQ(dialog->choiceTexts[1]->color().r, 1.0f) << "No white";
    EXPECT_FLOAT_EQ(dialog->choiceTexts[0]->color().r, grey) << "Yes grey";
    bench->press(kB);
    EXPECT_EQ(bench->subModes(), 1) << "B does nothing";
    EXPECT_EQ(bench->sounds(), Sounds{});
    bench->press(kLeft);
    EXPECT_EQ(dialog->cursor, 0);
    EXPECT_EQ(bench->sounds(), Sounds{kSeSelectNew});
    EXPECT_FLOAT_EQ(dialog->choiceTexts[0]->color().r, 1.0f);
    bench->press(kRight);
    EXPECT_EQ(dialog->cursor, 1);
    bench->press(kLeft);
    bench->step(kA);
    runOut();
    EXPECT_EQ(recorder.results, std::vector<int32_t>{0}) << "Yes";
}

TEST_F(DialogTest, WindowPlacementFollowsTypeAndChoiceCount)
{
    struct Case {
        int32_t type;
        int32_t choices;
        const char* where;
    };
    // Type 2 without choices is centred; one to four choices put the window's lower edge at
    // mid-screen, as tested with 1 and 4; from five on it moves to 60 below the top.
    const Case cases[] = {{2, 0, "centre"}, {2, 1, "above"}, {2, 4, "above"}, {2, 5, "top"}, {0, 7, "top"}};
    for (const Case& c : cases) {
        LSubMode_dialog* dialog = LSubMode_dialog::openChoice(nullptr, c.type, u"a message", 0, rows(c.choices));
        const LFrameLayer& window = *dialog->messageWindow;
        // The layer's y is the window's centre, so half the height is taken off to get the top
        // edge. A 160 high window has its top at 280 when centred on the 720 high screen and at
        // 200 when placed above the middle.
        const float top = window.y() - window.height / 2.0f;
        const float margin = c.type == 2 ? 60.0f : 16.0f;
        EXPECT_FLOAT_EQ(window.height, 2.0f * margin + dialog->messageText->textHeight) << c.choices;
        EXPECT_FLOAT_EQ(window.width, dialog->messageText->textWidth + 2.0f * (c.type == 2 ? 80.0f : 32.0f));
        const std::string where = c.where;
        if (where == "centre")
            EXPECT_FLOAT_EQ(top, (720.0f - window.height) / 2.0f);
        else if (where == "above")
            EXPECT_FLOAT_EQ(top, 360.0f - window.height) << c.choices;
        else
            EXPECT_FLOAT_EQ(top, 60.0f) << c.choices;
        // The window reference above points into the dialog, so the measurements are done before
        // it is closed.
        dialog->forceCancel();
        runOut();
    }
    LSubMode_dialog* buttons = LSubMode_dialog::openYesNo(nullptr, u"a message", 0);
    const float lineHeight = static_cast<float>(buttons->messageText->spaceHeight());
    // A button row takes its vertical margins from the font: four line heights in total instead of
    // a fixed number of pixels.
    EXPECT_FLOAT_EQ(buttons->messageWindow->height, 4.0f * lineHeight + buttons->messageText->textHeight);
    // No button is set to cancel, which is why B does nothing in a yes/no question.
    EXPECT_EQ(buttons->cancelMask, 0u);
    buttons->forceCancel();
    runOut();
}

TEST_F(DialogTest, LongListsShowWholeRowsAndAtLeastOne)
{
    LSubMode_dialog* list = LSubMode_dialog::openChoice(nullptr, 2, u"a message", 0, rows(kLongList));
    const int32_t rowHeight = list->messageText->spaceHeight();
    // The list gets what remains below the message window, which starts at 60, less another 32.
    // With a window height of 160 and rows of 30 that is 468, or 15.6 rows, and the cast cuts it
    // to 15.
    const float area = 720.0f - (list->messageWindow->height + 60.0f) - 32.0f;
    EXPECT_EQ(list->visibleRows, static_cast<int32_t>(area / rowHeight));
    EXPECT_LT(list->visibleRows, kLongList);
    list->forceCancel();
    runOut();

    // Thirty lines of message leave too little height for a row by the same sum, so the count is
    // held at a minimum of one.
    std::u16string tall = u"line";
    for (int32_t i = 1; i < 30; ++i)
        tall += u"\nline";
    LSubMode_dialog* squeezed = LSubMode_dialog::openChoice(nullptr, 2, tall, 0, rows(3));
    EXPECT_EQ(squeezed->visibleRows, 1) << "a message of 30 lines still shows one row";
    squeezed->forceCancel();
    runOut();
}

TEST_F(DialogTest, RightJumpsAWindowAndDownWrapsOnlyOnANewPress)
{
    LSubMode_dialog* list = LSubMode_dialog::openChoice(nullptr, 2, u"a message", 0, rows(kLongList));
    const int32_t visible = list->visibleRows;
    bench->steps(15);
    bench->press(kRight);
    // Rows 0 to visible - 1 were on screen, so the cursor now stands one row past them and the
    // list has to scroll.
    EXPECT_EQ(list->cursor, visible);
    EXPECT_GT(list->topRow, 0);
    bench->press(kUp);
    EXPECT_EQ(list->cursor, visible - 1);
    // A full window back from visible - 1 would be -1; the cursor stops at 0 instead of wrapping.
    bench->press(kLeft);
    EXPECT_EQ(list->cursor, 0);
    bench->press(kUp);
    EXPECT_EQ(list->cursor, kLongList - 1) << "Up from row 0 wraps on a new press";
    bench->press(kDown);
    EXPECT_EQ(list->cursor, 0) << "Down on the last row wraps on a new press";
    list->forceCancel();
    runOut();
}

TEST_F(DialogTest, HeldDownStopsOnTheLastRow)
{
    LSubMode_dialog* list = LSubMode_dialog::openChoice(nullptr, 2, u"a message", 1, rows(3));
    bench->steps(15);
    // The cursor needs a single move from row 1 to the last row, 2. The remaining held updates
    // would wrap it many times if repeats were allowed to.
    bench->steps(200, kDown);
    EXPECT_EQ(list->cursor, 2) << "holding never wraps";
    list->forceCancel();
    runOut();
}

TEST_F(DialogTest, OpenButtonsSkipsANullSecondText)
{
    // The null text takes no slot, so the third text moves to index 1 and the listener's number
    // counts only the texts present.
    LSubMode_dialog* dialog = LSubMode_dialog::openButtons(nullptr, 3, u"m", 0, u"one", nullptr, u"three");
    ASSERT_EQ(dialog->choiceCount, 2);
    EXPECT_EQ(dialog->choiceTexts[1]->text(), u"three");
    dialog->forceCancel();
    runOut();
}

TEST_F(DialogTest, EnterAndExitKeepTheMaskAndGuideStacksBalanced)
{
    // Gives the dialogs a known mask to build on; the pop further down takes it off again.
    pushViewMask(0xFFFFFFFFu);
    LGameGuideBar& bar = bench->playData.guideBar();
    bar.set(6);
    LSubMode_dialog* outer = LSubMode_dialog::openMessage(2, u"outer", 0);
    // The dialog removes bit 19 from the mask, leaving 0xFFF7FFFF.
    EXPECT_EQ(g_activeViewMask, 0xFFFFFFFFu & ~(1u << 19)) << "the story layers stand still";
    EXPECT_EQ(bar.currentId(), 2);
    LSubMode_dialog* inner = LSubMode_dialog::openYesNo(nullptr, u"inner", 0);
    EXPECT_EQ(bar.currentId(), 5);
    EXPECT_FALSE(outer->messageWindow->isVisible()) << "suspended under the inner dialog";
    inner->forceCancel();
    // Limited to one update because the outer dialog stays open and the stack would not empty.
    runOut(0, 1);
    EXPECT_EQ(bar.currentId(), 2);
    EXPECT_TRUE(outer->messageWindow->isVisible());
    outer->forceCancel();
    runOut();
    EXPECT_EQ(bar.currentId(), 6);
    EXPECT_TRUE(bar.stack().empty());
    EXPECT_EQ(g_activeViewMask, 0xFFFFFFFFu);
    popViewMask();

    LSubMode_dialog* lone = LSubMode_dialog::openMessage(2, u"lone", 0);
    // Empties the guide stack under the open dialog, so its exit finds no earlier id to bring
    // back.
    bar.reset();
    bench->playData.guideBar().set(3);
    lone->forceCancel();
    runOut();
    EXPECT_TRUE(bar.text().empty()) << "an empty guide stack clears the text";

    // With the bar reset, the id saved by the next dialog is 0, and restoring that hides the bar
    // instead of showing a guide.
    bar.reset();
    LSubMode_dialog* zero = LSubMode_dialog::openMessage(2, u"zero", 0);
    zero->forceCancel();
    runOut();
    EXPECT_FALSE(bar.isBarShown()) << "a last id 0 resets the bar";
}

TEST_F(DialogTest, AnEmptyMaskStackOnExitLeavesTheMask)
{
    // Built directly and never entered, so exit() runs without a mask of its own to take back.
    LSubMode_dialog dialog(nullptr, 2, u"alone", 0, 0, 0, {});
    const uint32_t before = g_activeViewMask;
    dialog.exit();
    EXPECT_EQ(g_activeViewMask, before);
}

TEST_F(DialogTest, TheServiceOpensMessagesWithTheirLimitAndYesNoQuestions)
{
    LDialogService::install();
    struct Case {
        int32_t type, frames;
    };
    int32_t opened = 0;
    // Looks up the topmost mode on each call, because every opened dialog covers the one before
    // it.
    const auto top = [&] { return dynamic_cast<const LSubMode_dialog*>(bench->app.modes().topMode()); };
    for (const Case& c : {Case{1, 0}, Case{2, 600}}) {
        GameDialogSlot::get()->openMessage(c.type, u"broken", c.frames);
        // The earlier dialogs stay open beneath, so the stack grows by one per call; the frames
        // value must arrive unchanged as the limit.
        ASSERT_EQ(bench->subModes(), ++opened);
        ASSERT_NE(top(), nullptr);
        EXPECT_EQ(top()->type, c.type);
        EXPECT_EQ(top()->frameLimit, c.frames);
    }
    GameDialogSlot::get()->openYesNo(nullptr, u"sure?", 1);
    ASSERT_EQ(bench->subModes(), ++opened);
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->type, LSubMode_dialog::kButtonRow);
    // Empties the slot again so the installed service does not carry over into other tests.
    GameDialogSlot::install(nullptr);
}

} // namespace
