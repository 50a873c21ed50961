/*
 * Checks the timed behaviours that change a layer's alpha, position or offset. They live in one
 * static linked list: link adds a behaviour at the front and gives the list ownership, stepAll
 * runs the list once, and a finished behaviour is deleted there. A raw pointer kept by a test is
 * therefore valid only until the step that ends its behaviour. The fixture empties the list after
 * each test so that none reaches the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "layout/LLayerBehavior.h"

namespace {

class LLayerBehaviorTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        LLayerBehavior::deleteAll();
        EXPECT_EQ(LLayerBehavior::count(), 0);
        // An empty list has the end marker as its head, not null, so loops must compare with the
        // marker.
        EXPECT_EQ(LLayerBehavior::head(), LLayerBehavior::endMarker());
    }
};

std::vector<LLayerBehavior*> listed()
{
    std::vector<LLayerBehavior*> out;
    for (LLayerBehavior* b = LLayerBehavior::head(); b != LLayerBehavior::endMarker(); b = b->next())
        out.push_back(b);
    return out;
}

TEST_F(LLayerBehaviorTest, ChangeAlphaWritesEachCounterThenFinishes)
{
    rs_ptr<LLayer> layer = new LLayer(0, 0);
    layer->setSubColorRGBA(0.5f, 0.25f, 1.0f, 1.0f);
    auto* fade = new LLayerBehavior_changeAlpha(layer, 10, 0.0f, 1.0f);
    LLayerBehavior::link(fade);
    // Step n writes n / 10 to the alpha. The behaviour is still listed after step 10, which writes
    // the end value, and goes in step 11.
    for (int32_t step = 1; step <= 10; ++step) {
        LLayerBehavior::stepAll();
        ASSERT_EQ(LLayerBehavior::count(), 1);
        EXPECT_EQ(fade->timer().counter, step);
        EXPECT_FLOAT_EQ(layer->subColor().a, step / 10.0f);
    }
    // Only alpha may change; the red set at the start must survive.
    EXPECT_EQ(layer->subColor().r, 0.5f);
    LLayerBehavior::stepAll();
    EXPECT_EQ(LLayerBehavior::count(), 0);
    EXPECT_EQ(layer->subColor().a, 1.0f);

    // Zero frames ends at the first step, writing nothing.
    LLayerBehavior::link(new LLayerBehavior_changeAlpha(layer, 0, 0.0f, 0.5f));
    LLayerBehavior::stepAll();
    EXPECT_EQ(LLayerBehavior::count(), 0);
    EXPECT_EQ(layer->subColor().a, 1.0f);
}

TEST_F(LLayerBehaviorTest, BlinkAlphaTurnsBackAfterReachingB)
{
    rs_ptr<LLayer> layer = new LLayer(0, 0);
    LLayerBehavior::link(new LLayerBehavior_blinkAlpha(layer, 30, 0.0f, 0.6f));
    std::vector<float> alphas;
    for (int32_t step = 1; step <= 63; ++step) {
        LLayerBehavior::stepAll();
        alphas.push_back(layer->subColor().a);
    }
    // A way takes 30 steps of 0.6 / 30 = 0.02. Step 31 repeats 0.6 while it turns, steps 32 to 61
    // go down to 0, step 62 repeats 0 and step 63 rises again.
    EXPECT_FLOAT_EQ(alphas[0], 0.02f);
    EXPECT_FLOAT_EQ(alphas[29], 0.6f);
    EXPECT_FLOAT_EQ(alphas[30], 0.6f);
    EXPECT_LT(alphas[31], 0.6f);
    EXPECT_FLOAT_EQ(alphas[60], 0.0f);
    EXPECT_FLOAT_EQ(alphas[61], 0.0f);
    EXPECT_GT(alphas[62], 0.0f);
    // Blinking has no end of its own, so the behaviour stays listed.
    EXPECT_EQ(LLayerBehavior::count(), 1);
}

TEST_F(LLayerBehaviorTest, MovesEndOnTheStepAfterTheEndValue)
{
    rs_ptr<LLayer> layer = new LLayer(0, 0);
    // Start x and y come first, then the end. Halfway through two frames that gives x 2 and y 20.
    LLayerBehavior::link(new LLayerBehavior_movePos(layer, 0.0f, 10.0f, 4.0f, 30.0f, 2));
    LLayerBehavior::link(new LLayerBehavior_moveOffset(layer, 0.0f, 0.0f, 0.0f, 2.0f, 4.0f, 6.0f, 2));
    LLayerBehavior::stepAll();
    EXPECT_EQ(layer->x(), 2.0f);
    EXPECT_EQ(layer->y(), 20.0f);
    EXPECT_EQ(layer->offsetZ(), 3.0f);
    LLayerBehavior::stepAll();
    EXPECT_EQ(layer->x(), 4.0f);
    EXPECT_EQ(layer->offsetY(), 4.0f);
    // Both have written their end values but are removed one step later.
    EXPECT_EQ(LLayerBehavior::count(), 2);
    LLayerBehavior::stepAll();
    EXPECT_EQ(LLayerBehavior::count(), 0);
}

TEST_F(LLayerBehaviorTest, HiddenLayersWaitWithoutCountingTheirDelay)
{
    rs_ptr<LLayer> layer = new LLayer(0, 0);
    layer->viewMask = 2;
    // Masks 1 and 2 share no bit, so the layer does not count as shown.
    pushViewMask(1);
    auto* fade = new LLayerBehavior_changeAlpha(layer, 10, 0.0f, 1.0f);
    fade->delay = 2;
    LLayerBehavior::link(fade);
    for (int32_t step = 0; step < 5; ++step)
        LLayerBehavior::stepAll();
    EXPECT_EQ(fade->delay, 2);
    EXPECT_EQ(fade->timer().counter, 0);
    // The mask stack is global, so the push must be undone here, also for the tests that follow.
    popViewMask();
    for (int32_t step = 0; step < 3; ++step)
        LLayerBehavior::stepAll();
    // Two of the three steps use up the delay and the third is the first to count.
    EXPECT_EQ(fade->delay, 0);
    EXPECT_EQ(fade->timer().counter, 1);

    // A gone layer deletes its behaviour without a step.
    layer = nullptr;
    LLayerBehavior::stepAll();
    EXPECT_EQ(LLayerBehavior::count(), 0);
}

TEST_F(LLayerBehaviorTest, RemoveAllForLayerKeepsTheOthersInOrder)
{
    rs_ptr<LLayer> target = new LLayer(0, 0);
    rs_ptr<LLayer> other = new LLayer(0, 0);
    auto* first = new LLayerBehavior_blinkAlpha(other, 5, 0.0f, 1.0f);
    LLayerBehavior::link(first);
    // From the head the list becomes target, target, other, target, other, so removal has to cope
    // with the head, two neighbours and an entry between kept ones.
    LLayerBehavior::link(new LLayerBehavior_changeAlpha(target, 5, 0.0f, 1.0f));
    auto* second = new LLayerBehavior_movePos(other, 0, 0, 1, 1, 5);
    LLayerBehavior::link(second);
    LLayerBehavior::link(new LLayerBehavior_moveOffset(target, 0, 0, 0, 1, 1, 1, 5));
    LLayerBehavior::link(new LLayerBehavior_blinkAlpha(target, 5, 0.0f, 1.0f));
    LLayerBehavior::removeAllForLayer(target);
    EXPECT_EQ(listed(), (std::vector<LLayerBehavior*>{second, first}));
    EXPECT_EQ(LLayerBehavior::tail(), first);
    EXPECT_EQ(first->previous(), second);
}

// Ends the layer's other behaviours from inside its step.
class Remover : public LLayerBehavior {
public:
    explicit Remover(const rs_ptr<LLayer>& layer) : LLayerBehavior(layer) {}
    int32_t step(const rs_ptr<LLayer>&) override
    {
        ++steps;
        LLayerBehavior::removeAllForLayer(victim);
        // Returning 0 keeps this behaviour in the list.
        return 0;
    }
    rs_ptr<LLayer> victim;
    int32_t steps = 0;
};

TEST_F(LLayerBehaviorTest, StepThatDeletesTheNextBehaviourIsSafe)
{
    rs_ptr<LLayer> layer = new LLayer(0, 0);
    rs_ptr<LLayer> victim = new LLayer(0, 0);
    LLayerBehavior::link(new LLayerBehavior_changeAlpha(victim, 5, 0.0f, 1.0f));
    LLayerBehavior::link(new LLayerBehavior_changeAlpha(victim, 5, 0.0f, 1.0f));
    auto* remover = new Remover(layer);
    remover->victim = victim;
    // Linked last, so it stands at the head and steps first. Both entries behind it are deleted
    // during its step, so stepAll must not go on with a next pointer read before that step.
    LLayerBehavior::link(remover);
    LLayerBehavior::stepAll();
    EXPECT_EQ(remover->steps, 1);
    // Neither fade got a step, as the first would have written 0.2.
    EXPECT_EQ(victim->subColor().a, 1.0f);
    EXPECT_EQ(listed(), (std::vector<LLayerBehavior*>{remover}));
}

} // namespace
