/*
 * Drives the screen fade by its fixed step and checks its opacity, its visibility and the moment
 * it ends, first by its state and then by pixels read back from GL. The last test ties the fade to
 * error reporting: a layout error uncovers the picture, reaches the system message sink and opens
 * a dialog. Fades advance in updateModes, while endFrame collects the screens for drawing.
 */
#include "game/app/GameApp.h"
#include "game/app/GameDialogService.h"

#include "engine/core/RSystem.h"
#include "tests/support/Gl2dScreens.h"

#include <gtest/gtest.h>

#include <GL/glew.h>

namespace {

using qx::test::Gl2dScreens;

// Steps the fade `steps` times through the application's fixed step.
void stepFade(GameApp& app, int32_t steps)
{
    for (int32_t i = 0; i < steps; ++i)
        app.updateModes();
}

TEST(GameFadeTest, CoveringAndUncoveringFollowTheStepCount)
{
    RSystem::initialize();
    GameApp app;
    app.fadeOutBlack(1, 30);
    EXPECT_TRUE(app.isFading(0)) << "screen index 1 is the one picture";
    EXPECT_TRUE(app.fade().isShown());
    EXPECT_FLOAT_EQ(app.fade().alpha(), 0.0f);
    // Opacity is steps done over steps asked for, so 15 of 30 gives 0.5 and the next 15 complete
    // the cover.
    stepFade(app, 15);
    EXPECT_FLOAT_EQ(app.fade().alpha(), 0.5f);
    EXPECT_TRUE(app.isFading(1));
    EXPECT_FALSE(app.isRedrawRequested());
    stepFade(app, 15);
    EXPECT_FLOAT_EQ(app.fade().alpha(), 1.0f);
    EXPECT_FALSE(app.isFading(1));
    EXPECT_TRUE(app.isRedrawRequested()) << "the end of a fade draws again";

    app.fadeIn(0, 4);
    stepFade(app, 1);
    // Uncovering runs the other way: one of 4 steps leaves 1 - 1/4 = 0.75.
    EXPECT_FLOAT_EQ(app.fade().alpha(), 0.75f);
    stepFade(app, 3);
    EXPECT_FALSE(app.fade().isShown());
    EXPECT_FALSE(app.isFading(0));
}

TEST(GameFadeTest, ZeroFramesAndUncoveredScreens)
{
    RSystem::initialize();
    GameApp app;
    app.fadeOutWhite(0, 0);
    EXPECT_FALSE(app.isFading(0)) << "covered at once";
    EXPECT_FLOAT_EQ(app.fade().alpha(), 1.0f);
    EXPECT_TRUE(app.isRedrawRequested());

    // Zero frames are not symmetric: a cover of 0 frames is complete inside the call, but an
    // uncover of 0 frames stays visible until the next step.
    app.fadeIn(0, 0);
    EXPECT_TRUE(app.isFading(0));
    EXPECT_TRUE(app.fade().isShown());
    stepFade(app, 1);
    EXPECT_FALSE(app.isFading(0)) << "no frames end in the next step";
    EXPECT_FALSE(app.fade().isShown());

    app.fadeOut(0, 1.0f, 0.0f, 0.0f, 0.6f, 10);
    stepFade(app, 5);
    // Half of the 10 steps towards an end alpha of 0.6 gives 0.3.
    EXPECT_FLOAT_EQ(app.fade().alpha(), 0.3f) << "the colour's own alpha is the end";
    app.fadeIn(0, 10);
    // No step runs between the two calls, so the fade is hidden without waiting for the 10 frames
    // asked for.
    app.fadeIn(0, 10);
    EXPECT_FALSE(app.fade().isShown()) << "uncovered already: hidden at once";
    EXPECT_FALSE(app.isFading(0));

    app.fadeOutBlack(0, 0);
    // Lifting drops the covered state at once but leaves the fade shown until a step hides it.
    app.fade().lift();
    EXPECT_FALSE(app.fade().isCovered());
    EXPECT_TRUE(app.fade().isShown());
    stepFade(app, 1);
    EXPECT_FALSE(app.fade().isShown());
}

TEST(GameFadeTest, HalfwayBlackFadeReadsBackHalfGrey)
{
    QX_REQUIRE_GL_CONTEXT();
    Gl2dScreens screens;
    ASSERT_TRUE(screens.started());
    GameApp app;
    app.fadeOutBlack(0, 30);
    stepFade(app, 15);
    ASSERT_TRUE(app.fade().sprite());
    EXPECT_EQ(app.fade().sprite()->screen, screens.main.get());
    // The background is white so that a black fade at alpha 0.5 leaves about 255 * 0.5 = 127.5 in
    // each channel. The tolerance of 3 absorbs rounding, and the sample points include two
    // opposite corners to show that the fade covers the whole picture.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The end of the frame collects the screens; drawing follows.
    app.endFrame(1.0f);
    screens.main->draw();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{640, 360}, std::pair{1279, 719}}) {
        const uint32_t red = Gl2dScreens::pixel(x, y) & 0xFFu;
        EXPECT_NEAR(static_cast<int32_t>(red), 128, 3) << x << ", " << y;
    }
}

} // namespace

namespace {

class RecordingDialogs final : public GameDialogService {
public:
    void openMessage(int32_t type, const std::u16string& text, int32_t) override
    {
        opened.emplace_back(type, text);
    }
    void openYesNo(LDialogListener*, const std::u16string&, int32_t) override {}
    std::vector<std::pair<int32_t, std::u16string>> opened;
};

TEST(GameErrorTest, LayoutErrorsLiftTheFadeReachTheSinkAndOpenTheDialog)
{
    RSystem::initialize();
    std::vector<std::u16string> shown;
    // The sink captures a local by reference, so it has to be removed before the test returns; the
    // same goes for the dialog service installed below.
    RSystem::setMessageSink([&shown](const RMessageBox& box) { shown.push_back(box.caption); });
    RecordingDialogs dialogs;
    GameDialogSlot::install(&dialogs);
    {
        // The block bounds the application's life: when it ends, the error display slot is empty,
        // and a later error reaches the sink but opens no dialog.
        GameApp app;
        app.fadeOutBlack(0, 0);
        LErrorDisplay::show(u"anime", u"no file");
        EXPECT_EQ(shown, (std::vector<std::u16string>{u"anime"}));
        EXPECT_FALSE(app.fade().isCovered());
        EXPECT_TRUE(app.fade().isShown()) << "lifted, gone in the next step";
        app.updateModes();
        EXPECT_FALSE(app.fade().isShown());
        ASSERT_EQ(dialogs.opened.size(), 1u);
        EXPECT_EQ(dialogs.opened[0], (std::pair<int32_t, std::u16string>{1, u"no file"}));

        app.showError(u"again", u"uncovered");
        EXPECT_FALSE(app.fade().isShown()) << "an uncovered picture stays as it is";
        EXPECT_EQ(dialogs.opened.size(), 2u);
    }
    EXPECT_EQ(LErrorDisplaySlot::get(), nullptr);
    LErrorDisplay::show(u"after", u"box only");
    EXPECT_EQ(shown.back(), u"after");
    EXPECT_EQ(dialogs.opened.size(), 2u);
    GameDialogSlot::install(nullptr);
    RSystem::setMessageSink({});
}

} // namespace
