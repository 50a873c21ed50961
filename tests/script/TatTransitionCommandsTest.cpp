/*
 * Checks the Update script command and the transition effect class TatTransitionCaptureEffectFunc:
 * which kinds make a script wait, for how long, and what each apply() writes into the sprite. Time
 * passes only by calls, 16.67 ms for each apply() that is not paused. The command is measured in
 * steps of the script machine, while the effect is created from a kind number and applied by hand
 * until it returns false.
 */
#include <cmath>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RCaptureUtil.h"
#include "engine/render/RFrameBuffer.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RRenderKey.h"
#include "engine/scene/RRenderTargetSprite.h"
#include "engine/scene/RSprite.h"
#include "script/TatTransitionCaptureEffectFunc.h"
#include "tests/script/TatManagerTestRoot.h"

namespace {

using Effect = TatTransitionCaptureEffectFunc;

// A sprite is visible when the hidden bit of its render key is clear.
bool shown(const RSprite& node)
{
    return (node.renderKey & RRenderKeyLayout::kHidden) == 0;
}

// Applies until the effect ends; the count of applies.
int applyAll(Effect& effect, const rs_ptr<RSprite>& node, RCaptureUtil& capture)
{
    // Starting at 1 counts the final apply, which returns false. The limit of 1000 keeps an effect
    // that never ends from hanging the test.
    int applies = 1;
    while (effect.apply(node, 0, capture) && applies < 1000)
        ++applies;
    return applies;
}

}

class TatTransitionCommandsTest : public TatManagerTestRoot {
protected:
    // The frames a one-line script waits: the steps after the one that
    // starts it.
    int waitedFrames(const std::string& line)
    {
        // A new name for each call gives every line a module of its own.
        const std::string name = "update_" + std::to_string(++m_scripts);
        scenario(name, line + "\n");
        EXPECT_TRUE(manager->startScript(pathOf(name)));
        int steps = 0;
        for (; vm().runState == TatVM::kRunning && steps < 1000; ++steps)
            vm().execute();
        return steps;
    }

private:
    int m_scripts = 0;
};

TEST_F(TatTransitionCommandsTest, UpdateWaitsOnlyForAKnownKindWithATime)
{
    struct Case {
        const char* tag;
        int frames;
    };
    // At 60 frames a second 500 ms are 30 frames and 1000 ms are 60. Normal is a known kind but
    // does not wait; a misspelt kind, a zero time and a negative time do not wait either.
    for (const Case& c : {Case{"<Update Cross,500>", 30}, {"<Update Normal,500>", 0}, {"<Update Crosss,500>", 0},
                          {"<Update Cross,0>", 0}, {"<Update Cross,-500>", 0}, {"<Update wipe_ur_rv,1000>", 60}}) {
        EXPECT_EQ(waitedFrames(c.tag), c.frames) << c.tag;
    }
}

TEST_F(TatTransitionCommandsTest, KindsTakeTheirModeAndSoftness)
{
    // Kind 0 is refused by both functions, whereas 22 passes start() but gets no effect object
    // from create().
    EXPECT_FALSE(Effect::start(0, 500));
    EXPECT_TRUE(Effect::start(22, 500));
    EXPECT_EQ(Effect::create(0, 500), nullptr);
    EXPECT_EQ(Effect::create(22, 500), nullptr);
    struct Case {
        const char16_t* name;
        float softness;
    };
    for (const Case& c : {Case{u"Cross", 256.0f}, {u"Water", 8.0f}, {u"ball_DU", 8.0f}, {u"BRD_LR", 1.0f},
                          {u"kesa", 32.0f}, {u"wipe_ur_rv", 32.0f}}) {
        const rs_ptr<Effect> effect = Effect::create(Effect::findKind(c.name), 500);
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->softness, c.softness);
        EXPECT_EQ(effect->waveMode, std::u16string_view(c.name) == u"Water");
        EXPECT_EQ(effect->firstCall, 1);
    }
    // Normal is found as kind 0, so only -1 means an unknown name. Case matters.
    EXPECT_EQ(Effect::findKind(u"Normal"), 0);
    EXPECT_EQ(Effect::findKind(u"normal"), -1);
}

TEST_F(TatTransitionCommandsTest, CrossFadeRunsPastItsDuration)
{
    RCaptureUtil capture;
    rs_ptr<RSprite> node = new RSprite(0);
    const rs_ptr<Effect> effect = Effect::create(Effect::findKind(u"Cross"), 500);
    // The first apply draws time 0 and adds its frame afterwards, so the sprite is still fully
    // opaque and the second apply is the first to fade.
    ASSERT_TRUE(effect->apply(node, 0, capture));
    EXPECT_EQ(effect->firstCall, 0);
    EXPECT_TRUE(shown(*node));
    EXPECT_FLOAT_EQ(node->colorMul.w, 1.0f);
    ASSERT_TRUE(effect->apply(node, 0, capture));
    EXPECT_NEAR(node->colorMul.w, 1.0f - 16.666666f / 500.0f, 1e-5f);
    // A paused frame adds no time.
    ASSERT_TRUE(effect->apply(node, 1, capture));
    EXPECT_NEAR(effect->elapsed, 2 * 16.666666f, 1e-3f);
    // Apply n draws (n - 1) * 16.67 ms, so the 31st stands at about 500 ms and ends the effect.
    // Two timed applies came before, which leaves 29; the paused one does not count.
    EXPECT_EQ(applyAll(*effect, node, capture), 29) << "31 applies in all with time going on";
    EXPECT_FALSE(shown(*node));

    // Without a positive duration the very first apply ends the effect.
    for (int32_t duration : {0, -500}) {
        const rs_ptr<Effect> once = Effect::create(1, duration);
        EXPECT_EQ(applyAll(*once, node, capture), 1) << duration;
    }
}

TEST_F(TatTransitionCommandsTest, WaterSwingsMostAtTheMiddleAndMasksTakeTheirSoftness)
{
    RCaptureUtil capture;
    rs_ptr<RSprite> node = new RSprite(0);
    const rs_ptr<Effect> water = Effect::create(Effect::findKind(u"Water"), 500);
    float largest = 0.0f;
    int atLargest = 0;
    for (int apply = 1; water->apply(node, 0, capture); ++apply) {
        if (node->modeParams[1] > largest) {
            largest = node->modeParams[1];
            atLargest = apply;
        }
        EXPECT_EQ(node->modeParams[2], 5.0f);
    }
    // Apply 16 draws 15 * 16.67 = 250 ms, half of the duration.
    EXPECT_EQ(atLargest, 16) << "the apply at 250 ms";
    EXPECT_NEAR(largest, float(M_PI / 2.0), 0.01f);

    {
        const rs_ptr<Effect> wipe = Effect::create(Effect::findKind(u"kesa"), 500);
        wipe->mask = new RTexture();
        wipe->apply(node, 0, capture);
        // The first apply draws time 0; only the second shows progress, 16.67 / 500.
        wipe->apply(node, 0, capture);
        EXPECT_EQ(node->texture2, wipe->mask);
        EXPECT_NEAR(node->modeParams[0], 16.666666f / 500.0f, 1e-5f);
        EXPECT_EQ(node->modeParams[1], 32.0f);
        // The sprite lets go of the mask here and the wipe ends with this block, so neither still
        // holds it when the keep-alive list is cleared below.
        node->setMaskTexture(nullptr, 0.0f, 0.0f);
    }
    RKeepAliveList::releaseUnusedAll();
}
