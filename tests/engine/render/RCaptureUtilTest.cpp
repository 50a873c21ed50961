/*
 * Checks how a screen capture turns a ring of three textures, runs effects in display slots and
 * places its marker and sprite passes by render key. The fixture builds the compositor first, then
 * each test calls setup() on its own capture before using it. A frame is update() followed by
 * advanceFrame(); tests that look at the state in between call the two by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/RRandomUtil.h"
#include "engine/core/RRandomXor32.h"
#include "engine/render/RCaptureUtil.h"
#include "engine/render/RScreenCompositor.h"
#include "engine/scene/RNode.h"
#include "engine/scene/RRenderTargetSprite.h"
#include "engine/scene/RSprite.h"
#include "tests/engine/render/ScreensTest.h"

namespace {

using qx::test::Gl2dScreens;

// Runs as long as it is told and counts its calls.
class CountingEffect : public RCaptureEffectFunc {
public:
    bool apply(const rs_ptr<RSprite>&, uint8_t, RCaptureUtil&) override
    {
        ++applied;
        return true;
    }
    void onStart() override { ++started; }
    void onEnd() override { ++ended; }
    int32_t applied = 0;
    int32_t started = 0;
    int32_t ended = 0;
};

// The queue sits in bits 61 and 62 of the key and the group in bits 57 to 60, so a group of 5 is
// stored as 5 << 57.
uint32_t queueOf(const R2dRenderObject& o) { return uint32_t((o.renderKey >> 61) & 0x3); }
uint32_t groupOf(const R2dRenderObject& o) { return uint32_t((o.renderKey >> 57) & 0xF); }

class RCaptureUtilTest : public qx::test::CompositorScreensTest {
protected:
    void SetUp() override
    {
        CompositorScreensTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // asked for here before the compositor is set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        setupCompositor();
    }
    void TearDown() override
    {
        // Left to the destructor, the capture would outlive the screens its sprites and markers
        // point to.
        capture.reset();
        CompositorScreensTest::TearDown();
    }
    void frame()
    {
        capture->update();
        capture->advanceFrame();
    }

    std::unique_ptr<RCaptureUtil> capture = std::make_unique<RCaptureUtil>();
};

} // namespace

TEST_F(RCaptureUtilTest, TheRingOfCaptureTextures)
{
    capture->setup(0, 0, 1.0f);
    ASSERT_TRUE(capture->captureTextures[0]);
    EXPECT_EQ(capture->captureTextures[0]->imageWidth(), Gl2dScreens::kWidth);
    EXPECT_EQ(capture->capturedSprite->screen, screens->foreground.get());
    EXPECT_EQ(capture->startMarker->screen, screens->main.get());
    EXPECT_EQ(capture->endMarker->screen, screens->foreground.get());
    EXPECT_EQ(groupOf(*capture->startMarker), 5u);
    EXPECT_EQ(groupOf(*capture->endMarker), 5u);
    EXPECT_EQ(groupOf(*capture->displaySprites[3]), 6u);

    // Without a request nothing turns.
    frame();
    EXPECT_EQ(capture->writeIndex, 0);
    EXPECT_TRUE(capture->startMarker->isHidden());

    capture->alwaysCapture = 1;
    // The previous index trails the write index by one turn: the third frame wraps the write index
    // from 2 to 0 and leaves 2 as the previous one.
    const int32_t writes[] = {1, 2, 0, 1, 2};
    const int32_t previous[] = {0, 1, 2, 0, 1};
    for (size_t f = 0; f < std::size(writes); ++f) {
        capture->update();
        EXPECT_FALSE(capture->startMarker->isHidden());
        // Compared before advanceFrame(), because afterwards writeIndex already names the next
        // texture.
        EXPECT_EQ(capture->startMarker->target, capture->captureTargets[size_t(capture->writeIndex)]);
        capture->advanceFrame();
        EXPECT_EQ(capture->writeIndex, writes[f]) << f;
        EXPECT_EQ(capture->previousIndex, previous[f]) << f;
    }
}

TEST_F(RCaptureUtilTest, AHeldCaptureIsSkippedByTheRing)
{
    capture->setup(0, 0, 1.0f);
    capture->alwaysCapture = 1;
    frame();
    ASSERT_EQ(capture->writeIndex, 1);
    const rs_ptr<CountingEffect> effect = new CountingEffect();
    capture->startCapture(effect, 3, 0);
    // The texture being written when the effect starts is the one held.
    EXPECT_EQ(capture->heldIndex, 1);
    EXPECT_EQ(effect->started, 1);
    // The first turn goes from 1 to 2 as usual; from 0 the ring then jumps to 2, because writing
    // texture 1 would overwrite the held picture.
    const int32_t writes[] = {2, 0, 2, 0};
    for (int32_t w : writes) {
        capture->update();
        EXPECT_EQ(capture->displaySprites[0]->texture, capture->captureTextures[1]);
        capture->advanceFrame();
        EXPECT_EQ(capture->writeIndex, w);
    }
    EXPECT_EQ(effect->applied, 4);
    EXPECT_TRUE(capture->hasCapture);
}

TEST_F(RCaptureUtilTest, SlotsAndTheirLimits)
{
    capture->setup(0, 0, 1.0f);
    // Slot -1 asks whether any slot is busy, while a number past the slots answers false even when
    // one is.
    EXPECT_FALSE(capture->isCapturing(-1));
    EXPECT_FALSE(capture->isCapturing(7));

    bool destroyed = false;
    struct Watched : CountingEffect {
        explicit Watched(bool& flag) : destroyed(flag) {}
        ~Watched() override { destroyed = true; }
        bool& destroyed;
    };
    // A start in slot -1 keeps no reference, so the temporary pointer is the last owner and the
    // effect dies with this statement.
    capture->startCapture(rs_ptr<RCaptureEffectFunc>(new Watched(destroyed)), 1, -1);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(capture->isCapturing(-1));

    const rs_ptr<CountingEffect> effect = new CountingEffect();
    capture->startCapture(effect, 2, 2);
    EXPECT_TRUE(capture->isCapturing(-1));
    EXPECT_TRUE(capture->isCapturing(2));
    EXPECT_FALSE(capture->isCapturing(7));
    capture->endCapture(2);
    EXPECT_EQ(effect->ended, 1);
    EXPECT_FALSE(capture->isCapturing(-1));
    EXPECT_TRUE(capture->displaySprites[2]->isHidden());
}

TEST_F(RCaptureUtilTest, TheDefaultEffectRunsThirtyTwoFramesAndEndsEverySlot)
{
    capture->setup(0, 0, 1.0f);
    // Before any frame was drawn the default effect places against screen 0.
    ASSERT_LT(screens->context().currentScreen(), 0);
    // Two generators with one seed give the same numbers, so the second predicts what the effect
    // draws from the first.
    RRandomXor32 generator;
    generator.seed(1234);
    RRandomXor32 expected;
    expected.seed(1234);
    RRandomUtil::setGlobal(&generator);
    capture->startCapture(nullptr, 1, 0);
    // The global pointer is cleared at once because the generator is a local of this test.
    RRandomUtil::setGlobal(nullptr);
    // The order of the draws matters: the first number places the centre in y, the second in x.
    const float r1 = expected.nextFloatClosed();
    const float r2 = expected.nextFloatClosed();
    const auto* effect = dynamic_cast<RCaptureUtil::DefaultCaptureEffectFunc*>(capture->effects[0].get());
    ASSERT_TRUE(effect);
    EXPECT_FLOAT_EQ(effect->centreY, r1 * float(Gl2dScreens::kHeight));
    EXPECT_FLOAT_EQ(effect->centreX, r2 * float(Gl2dScreens::kWidth));

    const rs_ptr<CountingEffect> other = new CountingEffect();
    // This effect would go on for ever by itself, so its single onEnd() shows that the default
    // effect ended slot 3 too.
    capture->startCapture(other, 1, 3);
    for (int32_t f = 1; f <= 32; ++f) {
        frame();
        ASSERT_TRUE(capture->isCapturing(0)) << f;
    }
    EXPECT_FALSE(capture->displaySprites[0]->isHidden());
    // The 33rd frame is the one that ends the captures.
    frame();
    EXPECT_FALSE(capture->isCapturing(-1));
    EXPECT_EQ(other->ended, 1);
    EXPECT_TRUE(capture->displaySprites[0]->isHidden());
    EXPECT_FLOAT_EQ(capture->displaySprites[0]->colorMul.w, 1.0f);
}

TEST_F(RCaptureUtilTest, AFrontScreenThatIsTheMainOneMovesThePasses)
{
    RScreenCompositor::setup(root.get(), nullptr, screens->main.get(), nullptr);
    capture->setup(0, 0, 1.0f);
    // Queue 1 with groups 9, 11 and 12 keeps the order of start marker, end marker and sprites,
    // where the separate front screen gave 5, 5 and 6.
    EXPECT_EQ(queueOf(*capture->startMarker), 1u);
    EXPECT_EQ(groupOf(*capture->startMarker), 9u);
    EXPECT_EQ(groupOf(*capture->endMarker), 11u);
    EXPECT_EQ(queueOf(*capture->capturedSprite), 1u);
    EXPECT_EQ(groupOf(*capture->capturedSprite), 12u);
    EXPECT_EQ(groupOf(*capture->displaySprites[0]), 12u);
    EXPECT_EQ(capture->capturedSprite->screen, screens->main.get());
}
