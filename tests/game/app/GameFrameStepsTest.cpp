#include "game/app/GameApp.h"
#include "game/app/GameAppServices.h"

#include "engine/render/RCaptureEffectFunc.h"
#include "tests/game/app/GameAppRun.h"
#include "tests/game/app/HeldMovie.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr GameModeId kStepMode = 3;

class CountingMode final : public LGameMode {
public:
    int32_t update() override
    {
        ++updates;
        return 0;
    }
    int32_t updates = 0;
};

// Set by the creator below when the application enters the mode, so it refers to the newest one
// and is replaced in each pass of a test.
CountingMode* g_mode = nullptr;

LGameMode* createCounting()
{
    g_mode = new CountingMode();
    return g_mode;
}

// Counts animation steps but stores the times passed to the geometry update, so a test can check
// both how often it ran and with which frame time.
class CountingNode final : public RNode {
public:
    void updateAnimation() override { ++animations; }
    void updateGeometry(float time) override { geometryTimes.push_back(time); }
    int32_t animations = 0;
    std::vector<float> geometryTimes;
};

class CountingEffect final : public RCaptureEffectFunc {
public:
    bool apply(const rs_ptr<RSprite>&, uint8_t, RCaptureUtil&) override
    {
        ++applied;
        return true;
    }
    int32_t applied = 0;
};

class FakeContinueCountdown final : public GameContinueCountdown {
public:
    bool isActive() const override { return active; }
    bool active = false;
};

// Searches the flat list built at the frame end, not the tree: a node already added as a child is
// missing from it until the next rebuild.
bool isListed(const RWorldNode& world, const RNode* node)
{
    for (uint32_t i = 0; i < world.getNodeCount(); ++i) {
        if (world.getNode(i) == node)
            return true;
    }
    return false;
}

using GameFrameStepsTest = qx::test::GameAppFsTest;

TEST_F(GameFrameStepsTest, TheWorldAnimatesPerStepAndMovesAndIsListedAtTheFrameEnd)
{
    QX_REQUIRE_GL_CONTEXT();
    qx::test::runGameApp([&](GameApp& app) {
        RWorldNode& world = *GameApp::world();
        const rs_ptr<CountingNode> node = new CountingNode();
        world.addChild(node.get());
        ASSERT_TRUE(world.treeChanged);

        // Two fixed steps before one frame end separate the two rates: animation counts 2, while
        // geometry has not moved.
        app.updateModes();
        app.updateModes();
        EXPECT_EQ(node->animations, 2);
        EXPECT_TRUE(node->geometryTimes.empty()) << "geometry moves once per frame, at its end";
        EXPECT_FALSE(isListed(world, node.get()));

        app.endFrame(0.5f);
        EXPECT_EQ(node->geometryTimes, std::vector<float>{0.5f});
        EXPECT_TRUE(isListed(world, node.get()));
        EXPECT_TRUE(isListed(world, GameApp::worldCamera()));
        EXPECT_FALSE(world.treeChanged);

        // An unchanged tree keeps the list as it is.
        world.clearNodeList();
        app.endFrame(1.0f);
        EXPECT_EQ(world.getNodeCount(), 0u);
        world.removeChild(node.get());
        app.endFrame(1.0f);
        EXPECT_FALSE(isListed(world, node.get()));
        EXPECT_TRUE(isListed(world, GameApp::worldCamera()));
    });
}

TEST_F(GameFrameStepsTest, AMovieOrTheContinueCountdownHoldsModesAndWorldButTheCountdownKeepsCapturing)
{
    QX_REQUIRE_GL_CONTEXT();
    struct Case {
        const char* what;
        bool countdown;
        bool movie;
        bool captureSlot;
        bool stepped;
        bool captured;
    };
    // The two holds differ in one respect: both stop the mode and the world, but capturing goes on
    // under the countdown and stops under a movie. The row without a capture slot never registers
    // the effect, so its count has to stay 0.
    const Case cases[] = {
        {"neither", false, false, true, true, true},
        {"countdown, capturing", true, false, true, false, true},
        {"countdown, no capture slot", true, false, false, false, false},
        {"movie, capturing", false, true, true, false, false},
    };
    LGameMode::registerCreator(kStepMode, createCounting);
    for (const Case& c : cases) {
        qx::test::runGameApp([&](GameApp& app) {
            ASSERT_TRUE(app.requestChangeMode(kStepMode));
            // This frame enters the mode before the hold is set up, so the single updateModes
            // below is the only step the counters see.
            app.preUpdate(1.0f, 1.0f);
            ASSERT_EQ(app.modes().currentId(), kStepMode);
            const rs_ptr<CountingNode> node = new CountingNode();
            GameApp::world()->addChild(node.get());
            const rs_ptr<CountingEffect> effect = new CountingEffect();
            if (c.captureSlot)
                app.capture().startCapture(effect, 1, 0);
            FakeContinueCountdown countdown;
            countdown.active = c.countdown;
            GameContinueCountdownSlot::install(&countdown);
            std::unique_ptr<qx::test::HeldMovie> movie;
            if (c.movie) {
                movie = std::make_unique<qx::test::HeldMovie>(m_dir);
                ASSERT_TRUE(movie->opened);
                movie->play();
            }

            app.updateModes();
            EXPECT_EQ(g_mode->updates, c.stepped ? 1 : 0) << c.what;
            EXPECT_EQ(node->animations, c.stepped ? 1 : 0) << c.what;
            EXPECT_EQ(effect->applied, c.captured ? 1 : 0) << c.what;

            // The movie is closed and the countdown slot emptied while the application still runs,
            // and before the local countdown goes out of scope.
            movie.reset();
            GameContinueCountdownSlot::install(nullptr);
            app.capture().endCapture(-1);
            GameApp::world()->removeChild(node.get());
        });
    }
    LGameMode::registerCreator(kStepMode, nullptr);
}

TEST_F(GameFrameStepsTest, TheFullScreenKeepHoldsTheSizeOnlyWhenItDriftedAndLeavesWhenWindowed)
{
    QX_REQUIRE_GL_CONTEXT();
    struct Case {
        const char* what;
        bool setting;
        bool fullScreen;
        int32_t width;
        float scaleX;
        std::vector<std::string> firstStep;
    };
    // The size to hold is 1280x720 at scale 1.5. The second row already matches it and causes no
    // call, while the third differs in width and horizontal scale and is set once. With the
    // setting off even a drifted size is left alone.
    const Case cases[] = {
        {"setting off", false, true, 640, 2.0f, {}},
        {"held already", true, true, 1280, 1.5f, {}},
        {"drifted", true, true, 640, 2.0f, {"size 1280x720 scale 1.500000 1.500000"}},
        {"windowed", true, false, 1280, 1.5f, {"leave full screen"}},
    };
    for (const Case& c : cases) {
        qx::test::runGameApp([&](GameApp& app) {
            auto& display = static_cast<qx::test::RecordingAdapter&>(*app.adapter());
            RInputManager::instance()->setFullScreenSetting(c.setting);
            display.fullScreen = c.fullScreen;
            display.width = c.width;
            display.scaleX = c.scaleX;
            display.scaleY = 1.5f;
            // Start-up has already written to the log, so only entries added after this point are
            // compared.
            const size_t before = display.log().size();
            app.updateModes();
            EXPECT_EQ(std::vector<std::string>(display.log().begin() + static_cast<std::ptrdiff_t>(before),
                                               display.log().end()),
                      c.firstStep)
                << c.what;
            const size_t afterFirst = display.log().size();
            app.updateModes();
            // After the correction the size matches, so a full screen adapter gets no second call.
            // The windowed one still reports that it is not full screen, so its one entry is
            // logged again.
            EXPECT_EQ(display.log().size() - afterFirst, c.fullScreen ? 0u : c.firstStep.size())
                << c.what << ": only a windowed adapter is told again";
        });
    }
}

} // namespace
