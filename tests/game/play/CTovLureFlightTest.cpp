/*
 * Drives the heroine's lure line frame by frame over small hit maps and checks the cast, the
 * flight, the strike, the return and the drawing. Each test loads a map, places her, then feeds
 * action bits to her update, which moves the line between idle, flying, fastened and retracting.
 * The lure bits must stay held: a frame without them sends the line back. Taking the recorded
 * sounds also empties the record, so a test that counts them takes once beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/RRenderKey.h"
#include "tests/game/play/CTovLureTestFixture.h"

namespace {

using namespace qx::test;

constexpr float kDegree = 3.14159265f / 180.0f;

TEST_F(CTovLureTest, TheCastTakesItsDirectionSpeedAndLengthsFromHerState)
{
    // The rows show that left and right held together cancel (up with both gives code 0), that
    // facing left turns 0x12 into 0x16, and that a running timer changes length or speed: timer 13
    // gives length 6.5 and speed 0.18 * 1.5 = 0.27.
    struct Case {
        uint16_t bits;
        bool facingLeft;
        int32_t timer;
        int32_t character;
        uint16_t code;
        float length, factor;
    } cases[] = {
        {kLureKey, false, 0, 1, 0x12, 5.26f, 1.0f},
        {kLureKey, true, 0, 1, 0x16, 5.26f, 1.0f},
        {kLureUp | kLureLeft | kLureRight, false, 0, 1, 0, 5.26f, 1.0f},
        {kLureRight | kLureUp, false, 11, 1, 1, 6.5f, 1.0f},
        {kLureDown | kLureLeft, false, 13, 1, 5, 6.5f, 1.5f},
        {kLureLeft, false, 14, 1, 6, 3.5f, 0.8f},
        {kLureRight, false, 0, 3, 2, 5.26f, 1.25f},
    };
    for (const Case& c : cases) {
        player = std::make_unique<CTovPlayer>();
        load(floorMap());
        player->character = c.character;
        standAt(0.0f, c.facingLeft);
        // Timer 0 in a row means no timer; the write then just puts 0 in slot 0.
        player->timers[size_t(c.timer)] = c.timer ? 100 : 0;
        sound->take();
        const float x0 = player->x, y0 = player->y;
        run(c.bits, 1);
        const CTovLure& l = line();
        EXPECT_EQ(player->throwCode, c.code) << c.bits;
        EXPECT_EQ(l.state, CTovLure::kFlying) << c.bits;
        EXPECT_EQ(l.flags, CTovLure::kHeld) << c.bits;
        EXPECT_FLOAT_EQ(l.flightLimit, c.length) << c.bits;
        EXPECT_FLOAT_EQ(l.fastenedLimit, c.length) << c.bits;
        // The angle counts from straight up in steps of 6 degrees, hence sine for x and cosine for
        // y. Six steps make 36 degrees, so at factor 1 the speed is about (0.106, 0.146).
        const float a = float(TovLineCast::aimStep(c.code)) * 6.0f * kDegree;
        EXPECT_NEAR(l.speedX, 0.18f * c.factor * std::sin(a), 1e-6f) << c.bits;
        EXPECT_NEAR(l.speedY, 0.18f * c.factor * std::cos(a), 1e-6f) << c.bits;
        // The cast and the first flight step happen in the same frame.
        EXPECT_NEAR(l.x, x0 + l.speedX, 1e-5f) << c.bits;
        EXPECT_NEAR(l.y, y0 + l.speedY, 1e-5f) << c.bits;
        EXPECT_EQ(player->throwTimer, 29) << c.bits;
        EXPECT_TRUE(player->state & CTovPlayer::kCastStarted) << c.bits;
        EXPECT_TRUE(played(15)) << c.bits;
        // Holding the bits casts no second time.
        run(c.bits, 1);
        EXPECT_FALSE(player->state & CTovPlayer::kCastStarted) << c.bits;
    }
}

TEST_F(CTovLureTest, OffTheGroundTheCodeIsMarked)
{
    load(floorMap());
    player->x = 0.0f;
    player->y = 4.0f;
    run(kLureRight, 1);
    // 0x22 is the code 2 that right gives on the ground, with 0x20 added for being in the air.
    EXPECT_EQ(player->throwCode, 0x22);
    EXPECT_EQ(line().state, CTovLure::kFlying);
}

TEST_F(CTovLureTest, WithNothingToHitTheLureStopsAtTheFlightLimitAndComesBack)
{
    load(floorMap());
    standAt(0.0f);
    run(kLureRight, 1);
    float farthest = 0.0f;
    int32_t frames = 0;
    // At 0.18 a frame the 30th step would reach 5.40, so the 5.26 expected below means the last
    // step is cut at the limit. The cap of 200 frames ends the loop should the lure never turn
    // back.
    while (line().state == CTovLure::kFlying && frames++ < 200) {
        run(kLureRight, 1);
        farthest = std::max(farthest, std::hypot(line().x - player->x, line().y - player->y));
    }
    EXPECT_EQ(line().state, CTovLure::kRetracting);
    EXPECT_NEAR(farthest, 5.26f, 1e-3f);
    EXPECT_GT(runWhile(CTovLure::kRetracting, kLureRight), 0);
    EXPECT_EQ(line().state, CTovLure::kIdle);
    EXPECT_LT(line().rope.count, 2);
}

TEST_F(CTovLureTest, AStrikeFastensBouncesOrFailsByTheSurface)
{
    struct Case {
        uint16_t code;
        float top;
        uint8_t state;
        bool se;
    } cases[] = {
        {0x00, 50.0f, CTovLure::kFastened, true},
        {0x10, 50.0f, CTovLure::kFastened, false},
        {0x08, 50.0f, CTovLure::kRetracting, true},
        // Outside the field's bounds nothing holds.
        {0x00, 2.9f, CTovLure::kRetracting, true},
    };
    for (const Case& c : cases) {
        ColBuilder col = floorMap();
        // A top of 2.9 leaves the block's underside at y 3 outside the bounds.
        col.bounds.top = c.top;
        // Added after the floor, the block becomes shape 1, which the anchor check relies on.
        col.sections[0].shapes.push_back(block(-20.0f, 3.0f, 20.0f, 4.0f, c.code));
        player = std::make_unique<CTovPlayer>();
        load(col);
        loadEffect(35);
        standAt(0.0f);
        const float x0 = player->x, y0 = player->y;
        sound->take();
        castAndFly(kLureRight | kLureUp);
        const CTovLure& l = line();
        EXPECT_EQ(l.state, c.state) << c.code << " " << c.top;
        const std::vector<int32_t> ids = sound->take();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 16), c.se ? 1 : 0) << c.code << " " << c.top;
        EXPECT_EQ(world->effects().activeCount(35), c.code == 0x08 ? 1 : 0) << c.code << " " << c.top;
        if (c.state == CTovLure::kFastened) {
            // The bottom edge (point 2) runs from x 20 to -20.
            const float hitX = x0 + (3.0f - y0) * std::tan(36.0f * kDegree);
            EXPECT_EQ(l.anchor.shape, 1);
            EXPECT_EQ(l.anchor.point, 2);
            // The edge is walked from right to left, so a hit at x 2 would give (20 - 2) / 40 =
            // 0.45.
            EXPECT_NEAR(l.anchorFraction, (20.0f - hitX) / 40.0f, 1e-4f);
            EXPECT_FLOAT_EQ(l.offsetX, 0.0f);
            // The lure hangs 0.01 under the edge, which gives y 2.99.
            EXPECT_FLOAT_EQ(l.offsetY, -0.01f);
            EXPECT_NEAR(l.x, hitX, 1e-4f);
            EXPECT_NEAR(l.y, 2.99f, 1e-5f);
            EXPECT_FLOAT_EQ(l.hookMatrix[1], 1.0f);
            EXPECT_FALSE(l.flags & CTovLure::kComingBack);
        } else {
            EXPECT_TRUE(l.flags & CTovLure::kComingBack) << c.code;
            runWhile(CTovLure::kRetracting, kLureRight | kLureUp);
            EXPECT_EQ(l.state, CTovLure::kIdle) << c.code;
        }
    }
}

TEST_F(CTovLureTest, LettingGoOfTheButtonRetracts)
{
    ColBuilder col = floorMap();
    col.sections[0].shapes.push_back(block(-20.0f, 3.0f, 20.0f, 4.0f));
    load(col);
    for (const bool fastenFirst : {false, true}) {
        standAt(0.0f);
        run(kLureRight | kLureUp, 1);
        if (fastenFirst)
            runWhile(CTovLure::kFlying, kLureRight | kLureUp);
        else
            run(kLureRight | kLureUp, 10);
        // Without fastening first, the lure has flown eleven frames, 1.98 along its path; the
        // assert confirms that it has not met the block yet.
        ASSERT_EQ(line().state, fastenFirst ? CTovLure::kFastened : CTovLure::kFlying);
        run(0, 1);
        EXPECT_EQ(line().state, CTovLure::kRetracting) << fastenFirst;
        EXPECT_EQ(line().flags & (CTovLure::kLetGo | CTovLure::kHeld), CTovLure::kLetGo) << fastenFirst;
        runWhile(CTovLure::kRetracting, 0);
        EXPECT_EQ(line().state, CTovLure::kIdle) << fastenFirst;
    }
    // A hit forces the line to let go even with the button held.
    standAt(0.0f);
    castAndFly(kLureRight | kLureUp);
    ASSERT_EQ(line().state, CTovLure::kFastened);
    // The flag is set by hand in place of a hit; the next frame trades it for kForcedRelease and
    // drops kHeld although the bits are still down.
    line().flags |= CTovLure::kForced;
    run(kLureRight | kLureUp, 1);
    EXPECT_EQ(line().state, CTovLure::kRetracting);
    EXPECT_EQ(line().flags & (CTovLure::kForced | CTovLure::kForcedRelease | CTovLure::kHeld),
              CTovLure::kForcedRelease);
}

TEST_F(CTovLureTest, HerFrameEndsTheLineAtHerAndShowsTheLureWhileItIsOut)
{
    load(floorMap());
    standAt(0.0f);
    ASSERT_TRUE(line().hookModel && line().hookModel->root);
    const auto hidden = [&](const CTovModel& model) { return bool(model.root->renderKey & RRenderKeyLayout::kHidden); };
    // The hidden bits are compared after draw(), which brings them in line with the lure's state.
    player->draw();
    EXPECT_TRUE(hidden(*line().hookModel));
    EXPECT_TRUE(hidden(*line().lureModel));
    run(kLureRight | kLureUp, 10);
    ASSERT_EQ(line().state, CTovLure::kFlying);
    const CTovRope& rope = line().rope;
    ASSERT_EQ(rope.count, 2);
    EXPECT_FLOAT_EQ(rope.points[1].x, player->x);
    EXPECT_FLOAT_EQ(rope.points[1].y, player->y);
    EXPECT_FLOAT_EQ(rope.points[0].x, line().tailX);
    EXPECT_EQ(line().mesh.strip().quadCount, 1u);
    player->draw();
    EXPECT_FALSE(hidden(*line().hookModel));
    EXPECT_FALSE(hidden(*line().lureModel));
    EXPECT_FLOAT_EQ(line().lureModel->root->position.x, line().x);
    // This angle counts from the x axis, unlike the aim angle, so a direction 36 degrees off
    // upright reads as 54 degrees.
    EXPECT_NEAR(line().lureModel->root->rotation.z, std::atan2(line().directionY, line().directionX), 1e-6f);
    run(0, 60);
    EXPECT_EQ(line().state, CTovLure::kIdle);
    player->draw();
    EXPECT_TRUE(hidden(*line().hookModel));
}

} // namespace
