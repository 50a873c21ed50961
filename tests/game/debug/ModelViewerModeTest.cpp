/*
 * Drives the model viewer through its buttons, its menu and the dialogs it pushes, against model
 * sets written into the test's own data tree. While no dialog is open, step() and press() run the
 * viewer itself; once it has pushed one, answer() runs the dialog alone until it has closed or
 * given way to another. Scenes also arrive by host path or through the settings, and those must
 * lie below the data root. The drag state and the model folder are static members of the viewer,
 * so they outlive a mode and have to be put back between tests.
 */
#include "engine/core/RSystem.h"
#include "game/debug/DebugModeIds.h"
#include "game/debug/LGameMode_test_tel_modelviewer.h"
#include "game/screens/LSubMode_dialog.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "tests/game/debug/DebugModeFixture.h"
#include "tests/game/debug/ModelFixtures.h"

#include <cmath>
#include <initializer_list>
#include <cstdlib>

namespace {

using qx::test::DebugModeFixture;

// 80 degrees in radians, the tilt at which the model stops in either direction.
constexpr float kTilt = 1.3962634f;

// The default model folder holds "box" (nodes "arm" and "hand", an
// animation of 31 frames) and "broken" (a scene without its model and
// animations); "QMD_DTV_PATH" names the test's folder.
class ModelViewerModeTest : public DebugModeFixture {
protected:
    // Writes one complete set and one that has only its scene, then points the environment at the
    // test folder. The drag is cleared because it is static and a turn left from an earlier test
    // would go on. Message boxes are collected in a list, so a refusal can be checked.
    void SetUp() override
    {
        DebugModeFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        qx::test::ModelSetFiles files;
        files.nodes = {u"arm", u"hand"};
        const std::string folder = "/common_dbg/testModel/";
        put(folder + "box.rxscene", files.scene(u"box.rxmodel"));
        put(folder + "box.rxmodel", files.model());
        put(folder + "box.rxanima", files.animations({u"swing", u"wave"}));
        put(folder + "broken.rxscene", files.scene(u"broken.rxmodel"));
        put("/outside.rxscene", files.scene(u"outside.rxmodel"));
        setenv("QMD_DTV_PATH", (m_dir.path().string() + "/").c_str(), 1);
        LGameMode_test_tel_modelviewer::drag = {};
        RSystem::setMessageSink([this](const RMessageBox& box) { boxes.push_back(box); });
    }
    void TearDown() override
    {
        // The sink holds a pointer to this fixture, so it is removed before the fixture goes. The
        // environment variable belongs to the whole process and is removed as well.
        RSystem::setMessageSink({});
        qx::arcadelib::loadSettings("");
        unsetenv("QMD_DTV_PATH");
        DebugModeFixture::TearDown();
    }

    // Brings a viewer to its step 100. A set name loads that set directly, without a dialog; an
    // empty name leaves the viewer with no set loaded, for the tests that choose one through the
    // menu.
    std::unique_ptr<LGameMode_test_tel_modelviewer> enterWith(const std::u16string& set)
    {
        std::unique_ptr<LGameMode_test_tel_modelviewer> mode =
            make<LGameMode_test_tel_modelviewer>(kGameModeTestTelModelViewer);
        mode->enter();
        reachMain(*mode);
        if (!set.empty())
            mode->loadModelSet(u"/common_dbg/testModel/", set);
        return mode;
    }
    std::u16string hostPath(const std::string& relative) const
    {
        const std::string path = (m_dir.path() / relative).string();
        // Widens byte by byte, which gives the right UTF-16 text only for an ASCII path.
        return std::u16string(path.begin(), path.end());
    }

    // The dialog the viewer pushed last, or null.
    LSubMode_dialog* openedDialog()
    {
        return dynamic_cast<LSubMode_dialog*>(app->modes().topMode());
    }
    // Lets the dialog show its list, presses these buttons one after the
    // other in it and runs it until it has answered.
    void answer(std::initializer_list<uint32_t> presses)
    {
        LSubMode_dialog* const dialog = openedDialog();
        ASSERT_NE(dialog, nullptr);
        // Input counts only once the dialog is choosing and its wait has run out, so idle frames
        // come first, 40 at the most.
        for (int32_t i = 0; i < 40 && (dialog->step != LSubMode_dialog::kChoosing || dialog->wait > 0); ++i)
            runDialog(0);
        ASSERT_EQ(dialog->step, LSubMode_dialog::kChoosing);
        ASSERT_EQ(dialog->wait, 0);
        for (uint32_t buttons : presses) {
            runDialog(buttons);
            // The released frame makes the next entry a new press, even when it is the same
            // button.
            runDialog(0);
        }
        // Done when this dialog is no longer on top. That also holds when the answer opens another
        // one, as choosing a folder does.
        for (int32_t i = 0; i < 40 && openedDialog() == dialog; ++i)
            runDialog(0);
        ASSERT_NE(openedDialog(), dialog);
    }
    // The counterpart of step() for a pushed dialog: it samples the buttons and updates the top
    // sub mode, while the viewer's own update is not called.
    void runDialog(uint32_t buttons)
    {
        player.buttons = buttons;
        input.sampleStep(true);
        app->updateTopSubMode();
    }

    std::vector<RMessageBox> boxes;
};

TEST_F(ModelViewerModeTest, AReleasedDragKeepsTurningAndAStillHoldStopsIt)
{
    std::unique_ptr<LGameMode_test_tel_modelviewer> mode = enterWith(u"box");
    ASSERT_TRUE(mode->model()->root);
    // A delta of 10 turns the model by 10 * pi / 100, about 0.314 radians a step, so the two idle
    // steps below add about 0.628.
    LGameMode_test_tel_modelviewer::drag.delta = {10, 0};
    const float start = mode->model()->root->rotation.y;
    step(*mode, 0);
    step(*mode, 0);
    const float turn = 10.0f * 3.14159265f / 100.0f;
    EXPECT_NEAR(mode->model()->root->rotation.y - start, 2.0f * turn, 1e-4f);
    step(*mode, 0x8);
    // Read after the first held step, so a turn made within that step does not count; the second
    // hold and the release must then add nothing.
    const float held = mode->model()->root->rotation.y;
    step(*mode, 0x8);
    step(*mode, 0);
    EXPECT_FLOAT_EQ(mode->model()->root->rotation.y, held) << "the still hold made the delta 0";

    for (int32_t i = 0; i < 60; ++i)
        step(*mode, 0x400000);
    EXPECT_FLOAT_EQ(mode->model()->root->rotation.x, kTilt);
    // Twice as many steps as before, because the way from one limit to the other is 160 degrees
    // instead of 80.
    for (int32_t i = 0; i < 120; ++i)
        step(*mode, 0x200000);
    EXPECT_FLOAT_EQ(mode->model()->root->rotation.x, -kTilt);
    mode->exit();
}

TEST_F(ModelViewerModeTest, StartAndLeftStepSingleFramesWhileInfoIsHeld)
{
    std::unique_ptr<LGameMode_test_tel_modelviewer> mode = enterWith(u"box");
    rs_ptr<RNodeUtil::RAnimationAdapter> adapter = mode->model()->getCurrentAnimation();
    ASSERT_TRUE(adapter);
    ASSERT_GT(adapter->getFrameCount(), 2.0f);
    step(*mode, 0x8);
    const float before = adapter->getCurrentFrame();
    // 0x800 with the info button held stops playback and moves one frame on in the same step. The
    // step after it, without 0x800, shows that the frame then stays put.
    step(*mode, 0x8 | 0x800);
    EXPECT_EQ(mode->speed(), 0.0f);
    EXPECT_EQ(adapter->speed, 0.0f);
    const float after = adapter->getCurrentFrame();
    EXPECT_NEAR(after, before + 1.0f, 1e-3f) << "one frame on";
    step(*mode, 0x8);
    EXPECT_NEAR(adapter->getCurrentFrame(), after, 1e-3f) << "speed 0 stands still";
    step(*mode, 0x8 | 0x8000);
    // Stepping back also drops the fraction: from frame 1.6 it lands on trunc(0.6), which is 0.
    EXPECT_NEAR(adapter->getCurrentFrame(), std::trunc(after - 1.0f), 1e-3f);
    EXPECT_EQ(mode->speed(), 0.0f);
    // The speed rises from the 0 that single stepping left behind, so one step gives exactly 0.03.
    step(*mode, 0x8 | 0x10000);
    EXPECT_FLOAT_EQ(mode->speed(), 0.03f);
    mode->exit();
}

TEST_F(ModelViewerModeTest, NodeIndexRunsFromMinusOneToTheLastNode)
{
    std::unique_ptr<LGameMode_test_tel_modelviewer> mode = enterWith(u"box");
    const int32_t count = int32_t(mode->nodes().size());
    ASSERT_GE(count, 2);
    EXPECT_EQ(mode->nodeIndex(), -1);
    // With three nodes the third press reaches index 2, and the three presses beyond it must not
    // move the index. The way down works alike and ends at -1, which stands for no node.
    for (int32_t i = 0; i < count + 3; ++i)
        press(*mode, 0x8 | 0x40);
    EXPECT_EQ(mode->nodeIndex(), count - 1);
    EXPECT_NE(mode->info()->text().find(mode->nodes().back().name), std::u16string::npos);
    for (int32_t i = 0; i < count + 3; ++i)
        press(*mode, 0x8 | 0x20);
    EXPECT_EQ(mode->nodeIndex(), -1);
    EXPECT_NE(mode->info()->text().find(u"node **** (-1/"), std::u16string::npos);
    mode->exit();
}

TEST_F(ModelViewerModeTest, ScenesOutsideTheRootAreRefusedAndThePreviousModelStaysDetached)
{
    std::unique_ptr<LGameMode_test_tel_modelviewer> mode = enterWith(u"box");
    // A reference of its own keeps the old model alive, so its parent can still be checked after
    // another scene has replaced it.
    const rs_ptr<CTovModel> previous = mode->model();
    ASSERT_TRUE(previous->root->getParent());
    // The last two paths begin with the data root's own path and leave it through "..", so
    // comparing the start of the text would let them pass.
    const std::u16string refused[] = {
        hostPath("outside.rxscene"),
        hostPath("fsroot/../outside.rxscene"),
        hostPath("fsroot/common_dbg/../../outside.rxscene"),
    };
    for (const std::u16string& picked : refused) {
        // Cleared for each path, so the count of one box belongs to this attempt alone.
        boxes.clear();
        mode->openScene(picked);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, u"dir");
        EXPECT_EQ(boxes[0].text, hostPath("fsroot/") + u"の中で選択してください");
        // A refusal takes the old model out of the world, yet the viewer goes on holding it as its
        // model.
        EXPECT_EQ(previous->root->getParent(), nullptr);
        EXPECT_EQ(mode->model(), previous);
    }
    boxes.clear();
    // A ".." that stays below the root is accepted, although this fixture puts nothing under "x".
    mode->openScene(hostPath("fsroot/common_dbg/x/../testModel/box.rxscene"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(mode->model(), previous);
    EXPECT_EQ(mode->fileName(), u"box");
    EXPECT_TRUE(mode->model()->root && mode->model()->root->getParent());
    mode->exit();
}

TEST_F(ModelViewerModeTest, OpenFileWindowsTakesTheSceneFromTheSettingsBelowTheDataRoot)
{
    std::unique_ptr<LGameMode_test_tel_modelviewer> mode = enterWith(u"");
    press(*mode, 0x2000);
    ASSERT_EQ(mode->menuCursor(), 2) << "Up from the first row wraps to the last";
    // The setting is relative to the data root, unlike the host paths given to openScene().
    m_dir.write("arcade.ini", "modelViewerScene = common_dbg/testModel/box.rxscene\n");
    qx::arcadelib::loadSettings(m_dir.path().string());
    press(*mode, 0x1);
    EXPECT_EQ(mode->fileName(), u"box");
    ASSERT_TRUE(mode->model() && mode->model()->root);
    EXPECT_EQ(mode->nodes().size(), 3u) << "r, arm and hand";

    // From common_dbg, two steps up end one folder above the data root, so this scene is refused.
    m_dir.write("arcade.ini", "modelViewerScene = common_dbg/../../outside.rxscene\n");
    qx::arcadelib::loadSettings(m_dir.path().string());
    press(*mode, 0x1);
    // The list is not cleared in this test, so a single box also shows that the first scene opened
    // without one.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"dir");
    EXPECT_EQ(mode->model()->root->getParent(), nullptr);
    mode->exit();
}

TEST_F(ModelViewerModeTest, AModelSetWithMissingFilesShowsADash)
{
    std::unique_ptr<LGameMode_test_tel_modelviewer> mode = enterWith(u"broken");
    // One update lets the viewer write its info text for the incomplete set.
    step(*mode, 0);
    EXPECT_EQ(mode->info()->text(), u"-");
    mode->exit();
}

TEST_F(ModelViewerModeTest, OpenFileChoiceLoadsTheChosenModelSet)
{
    std::unique_ptr<LGameMode_test_tel_modelviewer> mode = enterWith(u"");
    press(*mode, 0x1);
    EXPECT_EQ(mode->modelNames(), (std::vector<std::u16string>{u"box", u"broken"}));
    EXPECT_EQ(mode->dialogPurpose(), 0);
    LSubMode_dialog* dialog = openedDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->listener, mode.get());
    EXPECT_EQ(dialog->messageText->text(), u"chose model:/common_dbg/testModel/");
    EXPECT_EQ(dialog->cursor, 0) << "no model chosen yet";
    EXPECT_EQ(dialog->choiceTexts.size(), 2u);
    // The cursor already stands on "box", so one confirming press chooses it.
    answer({0x1});
    EXPECT_EQ(app->modes().subModeCount(), 0);
    EXPECT_EQ(mode->fileName(), u"box");
    ASSERT_TRUE(mode->model()->root);
    EXPECT_TRUE(mode->model()->root->getParent()) << "the chosen set joins the world";
    EXPECT_EQ(mode->nodes().size(), 3u) << "the node list is rebuilt";

    // The next list opens on the set chosen last; a cancel keeps the model.
    press(*mode, 0x1);
    dialog = openedDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->cursor, 0);
    answer({0x80000000u});
    // The purpose was 0 for the model list, is 1 for the folder list in the next test, and reads 2
    // once no dialog is waiting for an answer.
    EXPECT_EQ(mode->dialogPurpose(), 2);
    EXPECT_EQ(mode->fileName(), u"box");
    mode->exit();
}

TEST_F(ModelViewerModeTest, ChangeDirectoryChoicesMoveTheFolderAndReopenUntilCancelled)
{
    std::unique_ptr<LGameMode_test_tel_modelviewer> mode = enterWith(u"");
    // One press down from the first row selects the folder entry of the menu.
    press(*mode, 0x4000);
    press(*mode, 0x1);
    ASSERT_EQ(mode->dialogPurpose(), 1);
    LSubMode_dialog* dialog = openedDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->messageText->text(), u"/common_dbg/testModel/");
    // ".." twice, then once more at the root, which has no parent.
    const std::u16string expected[] = {u"/common_dbg/", u"/", u"/"};
    for (const std::u16string& folder : expected) {
        dialog = openedDialog();
        ASSERT_NE(dialog, nullptr);
        // The first list opens on row 0, so ".." on row 1 needs a press down first. Later lists
        // reopen on row 1, where another press down would leave it.
        if (dialog->cursor == 0)
            answer({0x4000, 0x1});
        else
            answer({0x1});
        EXPECT_EQ(LGameMode_test_tel_modelviewer::modelFolder, folder);
        ASSERT_EQ(app->modes().subModeCount(), 1) << "a chosen folder opens the list again";
        EXPECT_EQ(openedDialog()->messageText->text(), folder);
        EXPECT_EQ(openedDialog()->cursor, 1) << "the list reopens on the choice made";
    }
    answer({0x80000000u});
    EXPECT_EQ(app->modes().subModeCount(), 0);
    EXPECT_EQ(mode->dialogPurpose(), 2);
    // The folder is static and would otherwise stay at "/" for the tests that follow, which expect
    // the default.
    LGameMode_test_tel_modelviewer::modelFolder = u"/common_dbg/testModel/";
    mode->exit();
}

TEST_F(ModelViewerModeTest, NineColourPressesReturnToBlackAndExitRestoresCameraAndColour)
{
    std::unique_ptr<LGameMode_test_tel_modelviewer> mode = enterWith(u"box");
    EXPECT_EQ(GameApp::world()->getCamera(), mode->camera());
    // Nine colours make one round, so nine presses come back to index 0; the tenth gives the first
    // colour after black, with red at 0.5.
    for (int32_t i = 0; i < 9; ++i)
        press(*mode, 0x10);
    EXPECT_EQ(mode->colorIndex(), 0);
    EXPECT_FLOAT_EQ(graphics().clearColor(0, 0).x, 0.0f);
    press(*mode, 0x10);
    EXPECT_FLOAT_EQ(graphics().clearColor(0, 0).x, 0.5f);
    // Held here so that the model can be checked for a parent after exit().
    const rs_ptr<CTovModel> model = mode->model();
    mode->exit();
    EXPECT_EQ(GameApp::world()->getCamera().get(), GameApp::worldCamera());
    EXPECT_FLOAT_EQ(graphics().clearColor(0, 0).x, 0.0f);
    EXPECT_EQ(model->root->getParent(), nullptr);
}

}
