/*
 * Checks the layers that the application lays over the game: transition, loading icon, system
 * message and popup notices. The first two only choose and play an animation of a layer the test
 * supplies, so a hand-made block with numbered animations is enough. The system message lays out
 * real text and needs a GL context and fonts. The notices are pure timing and are stepped through
 * updateModes() alone.
 */
#include "game/app/GameApp.h"

#include "engine/core/RSystem.h"
#include "tests/layout/SsFixtures.h"
#include "tests/support/Gl2dScreens.h"
#include "tests/support/TextTestFonts.h"

#include <gtest/gtest.h>

namespace {

using qx::tools::LSsDataWriter;

// Five animations of three frames; animation 1 has the icon's "bace" part.
rs_ptr<LSsLayer> fiveAnimeLayer()
{
    // The animations are alike but for the extra part in number 1, so the tests tell them apart by
    // their index.
    LSsDataWriter::Block block;
    block.keys.emplace_back();
    for (int32_t i = 0; i < 5; ++i) {
        LSsDataWriter::Anime anime{{{"body", 0, 0, 0}}, {{0}, {0}, {0}}, 60};
        if (i == 1)
            anime.parts.push_back({"bace", 0, 0, 0});
        block.animes.push_back(anime);
    }
    rs_ptr<LSsLayer> layer = new LSsLayer(0, 6, nullptr, ssBlock(block));
    // The centre of a 1280 by 720 screen, so a later move of the layer can be seen.
    layer->setPosition(640.0f, 360.0f);
    return layer;
}

TEST(GameTransitionTest, KindsPickTheirCoverAndUncoverAnimations)
{
    RSystem::initialize();
    struct Case {
        int32_t kind;
        int16_t cover, uncover;
    };
    // Kind 0 covers with animation 3 and uncovers with 4, kind 1 uses 0 and 2, and kind 2 plays
    // animation 0 both ways.
    for (const Case& c : {Case{0, 3, 4}, Case{1, 0, 2}, Case{2, 0, 0}}) {
        GameApp app;
        app.transition().layer = fiveAnimeLayer();
        // The screen is made black first, so that it shows whether a call lifts the fade or leaves
        // it.
        app.fadeOutBlack(1, 0);
        EXPECT_FALSE(app.isTransitionPlaying());
        app.playTransitionOut(c.kind);
        EXPECT_EQ(app.transition().layer->anime(), c.cover) << "kind " << c.kind;
        EXPECT_TRUE(app.isTransitionPlaying());
        EXPECT_TRUE(app.isTransitionFinished()) << "the old name answers the same";
        EXPECT_TRUE(app.fade().isCovered()) << "covering leaves the fade";
        // Ten updates are well past the three frames of the animation.
        for (int32_t i = 0; i < 10; ++i)
            app.transition().layer->update();
        EXPECT_FALSE(app.isTransitionPlaying()) << "the cover holds its last frame";

        app.playTransitionIn(c.kind);
        EXPECT_EQ(app.transition().layer->anime(), c.uncover) << "kind " << c.kind;
        EXPECT_TRUE(app.isTransitionPlaying());
        EXPECT_FALSE(app.fade().isCovered()) << "uncovering lifts the fade at once";
        for (int32_t i = 0; i < 10; ++i)
            app.transition().layer->update();
        EXPECT_FALSE(app.isTransitionPlaying());
    }
}

TEST(GameTransitionTest, WithoutTheLayerOrWithABadKindNothingPlays)
{
    RSystem::initialize();
    GameApp app;
    app.fadeOutBlack(1, 0);
    app.playTransitionOut(0);
    app.playTransitionIn(0);
    EXPECT_FALSE(app.isTransitionPlaying());
    EXPECT_TRUE(app.fade().isCovered()) << "no layer: the fade stays";

    app.transition().layer = fiveAnimeLayer();
    // A kind outside 0 to 2 does nothing even with a layer present, and playTransitionIn then
    // leaves the fade covered too.
    for (const int32_t kind : {-1, 3, 100}) {
        app.playTransitionOut(kind);
        app.playTransitionIn(kind);
        EXPECT_FALSE(app.isTransitionPlaying()) << "kind " << kind;
        EXPECT_TRUE(app.fade().isCovered());
    }
}

TEST(GameLoadingIconTest, KindsOneAndTwoLoopAtTheFootOfTheScreen)
{
    RSystem::initialize();
    GameApp app;
    app.loadingIcon().layer = fiveAnimeLayer();
    const rs_ptr<LSsLayer>& icon = app.loadingIcon().layer;
    // Kinds without an icon must neither start the layer nor move it from where the helper put it.
    for (const int32_t kind : {0, 3, -1}) {
        app.showLoadingIcon(kind);
        EXPECT_EQ(icon->getPlayState(), 0) << "kind " << kind;
        EXPECT_FLOAT_EQ(icon->y(), 360.0f);
    }
    app.showLoadingIcon(1);
    EXPECT_EQ(icon->anime(), 1);
    EXPECT_EQ(icon->getPlayState(), 1);
    EXPECT_FLOAT_EQ(icon->x(), 640.0f);
    // Only y changes, from 360 to 692, which is 28 above the lower edge of a screen 720 high.
    EXPECT_FLOAT_EQ(icon->y(), 692.0f);
    // Animation 1 has "body" at index 0 and "bace" at index 1.
    ASSERT_EQ(icon->partStates.size(), 2u);
    EXPECT_EQ(icon->partStates[1].visible, 1) << "its \"bace\" part shows";
    for (int32_t i = 0; i < 10; ++i)
        icon->update();
    EXPECT_EQ(icon->getPlayState(), 1) << "it loops";
    app.showLoadingIcon(2);
    EXPECT_EQ(icon->anime(), 2);

    GameApp bare;
    bare.showLoadingIcon(1);
    EXPECT_EQ(bare.loadingIcon().layer, nullptr);
}

TEST(GameSystemMessageTest, NewWindowIsCentredOnTheScreen)
{
    QX_REQUIRE_GL_CONTEXT();
    qx::test::Gl2dScreens screens;
    ASSERT_TRUE(screens.started());
    qx::test::TextTestFonts fonts;
    GameApp app;
    EXPECT_FALSE(app.systemMessage().isShown());
    app.showSystemMessage(u"A x");
    ASSERT_TRUE(app.systemMessage().isShown());
    // A copy of the pointer keeps the first text layer alive, so it can still be examined after
    // the next message has replaced it.
    const rs_ptr<LTextLayer> first = app.systemMessage().text();
    ASSERT_TRUE(first);
    EXPECT_GT(first->textWidth, 0.0f);
    // Text is placed by its upper left corner, so half its size is added to find the centre.
    EXPECT_FLOAT_EQ(first->x() + first->textWidth * 0.5f, 640.0f);
    EXPECT_FLOAT_EQ(first->y() + first->textHeight * 0.5f, 360.0f);
    const rs_ptr<LFrameLayer>& frame = app.systemMessage().frame();
    EXPECT_FLOAT_EQ(frame->x(), 640.0f) << "a frame is placed by its centre";
    EXPECT_FLOAT_EQ(frame->y(), 360.0f);
    EXPECT_FLOAT_EQ(frame->width, first->textWidth + frame->leftBorder + frame->rightBorder);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(frame->isVisible());

    app.showSystemMessage(u"AA");
    EXPECT_NE(app.systemMessage().text(), first) << "every message gets new layers";
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(first->text().empty());
    app.hideSystemMessage();
    EXPECT_FALSE(app.systemMessage().isShown());
    // Hiding keeps the layers and only makes them invisible, so they can still be asked.
    EXPECT_FALSE(app.systemMessage().text()->isVisible());
    EXPECT_FALSE(app.systemMessage().frame()->isVisible());
}

TEST(GamePopupNoticeTest, NoticesEnterShowAndLeaveOneAtATimeAtMostSixShown)
{
    RSystem::initialize();
    GameApp app;
    GamePopupNotices& notices = app.popupNotices();
    // One more than can be shown, so the seventh has to wait until a place is free.
    for (int32_t i = 0; i < 7; ++i)
        notices.add(u"notice");
    // The state of the first notice at each step, and the step the seventh enters.
    std::vector<std::pair<int32_t, int32_t>> changes;
    int32_t lastState = GameApp::PopupNotice::kQueued;
    int32_t seventhEnters = -1;
    int32_t maxShown = 0;
    for (int32_t step = 1; step <= 260; ++step) {
        app.updateModes();
        maxShown = std::max(maxShown, notices.displayedCount());
        // Once the first notice is removed, index 0 belongs to the next one, so the states are
        // followed only while all seven are queued.
        if (notices.queue().size() == 7 && notices.queue()[0].state != lastState) {
            lastState = notices.queue()[0].state;
            changes.emplace_back(step, lastState);
        }
        if (seventhEnters < 0 && notices.queue().back().state != GameApp::PopupNotice::kQueued)
            seventhEnters = step;
    }
    // The first notice enters for 30 steps from step 1, shows for 180 from step 31 and leaves for
    // 30 from step 211. It is gone after step 240 or so, just ahead of the seventh's entry at 242.
    EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{1, 100}, {31, 200}, {211, 1000}}));
    EXPECT_EQ(maxShown, 6);
    EXPECT_EQ(seventhEnters, 242) << "the first leaves after 30 steps in 1000; the seventh enters the step after";
    EXPECT_EQ(notices.queue().size(), 6u);
    // The others are still shown at step 260, long after the first has left, so they cannot have
    // entered together with it.
    EXPECT_EQ(notices.displayedCount(), 6);
    ASSERT_TRUE(notices.queue().front().frame);
    EXPECT_TRUE(notices.queue().front().textLayer);
}

} // namespace
