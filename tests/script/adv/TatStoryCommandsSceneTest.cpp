/*
 * Runs small story scripts through the script manager and checks what their fade, picture and text
 * commands do to the scene. Each test puts its script file in place first, starts it inside the
 * scene and then steps until a fade or move is over. The manager's fadeWait and the machine's run
 * state show how long the script is held.
 */
#include "script/PictureSlot.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/StoryScene.h"

#include <gtest/gtest.h>

using qx::test::StoryScene;

namespace {

class TatStoryCommandsSceneTest : public qx::test::StorySceneTest {};

} // namespace

TEST_F(TatStoryCommandsSceneTest, FadesCoverTheScreenAndKeepTheSceneBusy)
{
    QX_REQUIRE_GL_CONTEXT();
    put("/common/script_tat/opx3/fade.txt",
        "<FadeOut GREY,1000>\n<Inc CAMP_01_STATUS>\n<FadeOut BLACK,1000>\n<Inc CAMP_02_STATUS>\n<KW>\n"
        "<FadeIn 500>\n<KW>\n");
    runScenario([](StoryScene& scene) {
        TatManager* manager = TatManager::instance();
        ASSERT_NE(manager, nullptr);
        AdvPictureManager& pictures = scene.pictures();
        GameFade& fade = scene.app.fade();
        ASSERT_TRUE(manager->startScript(u"/common/script_tat/opx3/fade.txt"));
        // No step has been made yet: starting a script already runs its commands, here past GREY
        // and the first counter to the BLACK fade.
        EXPECT_TRUE(fade.isFading()) << "BLACK starts; GREY did nothing";
        EXPECT_EQ(pictures.fadeWait, 1);
        int32_t frames = 0;
        while (fade.isFading() && frames < 200) {
            scene.step();
            ++frames;
            // Compared after every step, so a wait ending one frame before or after the fade fails
            // at that frame.
            ASSERT_EQ(pictures.fadeWait != 0, fade.isFading()) << "the wait ends in the step of the fade's last frame";
        }
        EXPECT_EQ(frames, 60) << "1000 / 16.66, truncated";
        EXPECT_TRUE(fade.isCovered());
    });
}

TEST_F(TatStoryCommandsSceneTest, AWaitingMoveHoldsTheScriptUntilItsLastFrame)
{
    QX_REQUIRE_GL_CONTEXT();
    put("/common/script_tat/opx3/move.txt", "<ImageLoad 1,/adv/chara/a01>\n<ImageMove 1,30,100,200>\n<KW>\n");
    runScenario([](StoryScene& scene) {
        TatManager* manager = TatManager::instance();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->startScript(u"/common/script_tat/opx3/move.txt"));
        // The number in the commands is the index here. The reference is kept and read again after
        // the move, when the slot holds the end position.
        const PictureSlot& slot = scene.pictures().pictureSlots().pictures[1];
        ASSERT_TRUE(slot.hasPicture()) << "a missing file still makes a picture on the story screen";
        EXPECT_TRUE(slot.isCharacter);
        EXPECT_EQ(manager->vm()->runState, TatVM::kSuspended);
        int32_t steps = 0;
        // Counts the steps the move holds the script; the limit of 200 ends the loop if it is
        // never released.
        while (manager->vm()->runState == TatVM::kSuspended && steps < 200) {
            scene.step();
            ++steps;
        }
        EXPECT_EQ(steps, 60);
        EXPECT_EQ(slot.x, 100.0f);
        EXPECT_EQ(slot.y, 200.0f);
        EXPECT_EQ(slot.picture->position[0], 100.0f);
    });
}

TEST_F(TatStoryCommandsSceneTest, FadeInUncoversOverItsFramesAndOnlyWhenCovered)
{
    QX_REQUIRE_GL_CONTEXT();
    put("/common/script_tat/opx3/fadein.txt", "<FadeIn 500>\n<KW>\n");
    runScenario([](StoryScene& scene) {
        TatManager* manager = TatManager::instance();
        ASSERT_NE(manager, nullptr);
        AdvPictureManager& pictures = scene.pictures();
        GameFade& fade = scene.app.fade();
        ASSERT_TRUE(manager->startScript(u"/common/script_tat/opx3/fadein.txt"));
        EXPECT_FALSE(fade.isFading()) << "nothing covers the screen, so nothing fades";
        EXPECT_FALSE(fade.isShown());
        // The wait is set even though there is nothing to uncover.
        EXPECT_EQ(pictures.fadeWait, 1);

        // Zero frames cover the screen at once. Starting the same file again then shows the
        // command with something to uncover.
        scene.app.fadeOutBlack(0, 0);
        ASSERT_TRUE(fade.isCovered());
        ASSERT_TRUE(manager->startScript(u"/common/script_tat/opx3/fadein.txt"));
        EXPECT_TRUE(fade.isFading());
        EXPECT_FALSE(fade.isCovered());
        EXPECT_EQ(pictures.fadeWait, 1);
        int32_t frames = 0;
        while (fade.isFading() && frames < 200) {
            scene.step();
            ++frames;
        }
        // 500 / 16.66 is 30.01, so 30 frames remain.
        EXPECT_EQ(frames, 30) << "500 / 16.66, truncated";
        EXPECT_FALSE(fade.isShown()) << "the cover is hidden at the end";
        EXPECT_EQ(pictures.fadeWait, 0) << "the step of the fade's last frame no longer holds the scene";
    });
}

TEST_F(TatStoryCommandsSceneTest, ChrInitDropsTheFreeTextRequest)
{
    QX_REQUIRE_GL_CONTEXT();
    put("/common/script_tat/opx3/free.txt", "<FreeText 3>\nTold.\n<KW>\n");
    // Differs from the first file by ChrInit alone, so a different mode can come from nothing
    // else.
    put("/common/script_tat/opx3/chrinit.txt", "<FreeText 3>\n<ChrInit>\nTold.\n<KW>\n");
    runScenario([](StoryScene& scene) {
        TatManager* manager = TatManager::instance();
        ASSERT_NE(manager, nullptr);
        struct Case {
            const char16_t* file;
            int32_t mode;
        };
        for (const Case& c : {Case{u"/common/script_tat/opx3/free.txt", AdvMessageWindow::kFreeText},
                              Case{u"/common/script_tat/opx3/chrinit.txt", AdvMessageWindow::kNarration}}) {
            ASSERT_TRUE(manager->startScript(c.file));
            // The mode is read without a step, because the message is put while the script starts.
            EXPECT_EQ(scene.pictures().window().messageMode, c.mode);
            scene.pictures().reset();
        }
    });
}
