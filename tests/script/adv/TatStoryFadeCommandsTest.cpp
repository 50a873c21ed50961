/*
 * Starts a script whose GREY fade has no effect and whose BLACK fade begins within startScript
 * itself, then steps the scene until that fade has run out and left the screen covered.
 */
#include "tests/support/GlTestContext.h"
#include "tests/support/StoryScene.h"

#include <gtest/gtest.h>

using qx::test::StoryScene;

namespace {

class TatStoryFadeCommandsTest : public qx::test::StorySceneTest {};

} // namespace

TEST_F(TatStoryFadeCommandsTest, FadesCoverTheScreenAndKeepTheSceneBusy)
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
        EXPECT_TRUE(fade.isFading()) << "BLACK starts; GREY did nothing";
        EXPECT_EQ(pictures.fadeWait, 1);
        int32_t frames = 0;
        // The limit of 200 ends the loop if the fade never finishes; 1000 / 16.66 is about 60.02,
        // hence 60 steps.
        while (fade.isFading() && frames < 200) {
            scene.step();
            ++frames;
        }
        EXPECT_EQ(frames, 60) << "1000 / 16.66, truncated";
        EXPECT_TRUE(fade.isCovered());
    });
}
