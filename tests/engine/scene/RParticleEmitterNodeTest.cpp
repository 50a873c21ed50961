/*
 * Drives RParticleEmitterNode one step at a time and checks its births, motion, buffers, pooling
 * and cloning. An emitter is set up, given its settings and restarted; step then retires, emits
 * and moves particles and advances the clock. For drawing, prepareRender sorts the live particles
 * and writes them into the current buffer pair, and afterRender switches to the other pair. Random
 * parameters and spawn positions draw from one global generator, so tests that compare such values
 * reseed it with kSeed and depend on the order of draws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/RMatrix34.h"
#include "engine/core/RRandom32.h"
#include "engine/core/RRandomUtil.h"
#include "engine/render/RIndexBuffer.h"
#include "engine/render/RMesh.h"
#include "engine/render/RShaderTable.h"
#include "engine/render/RVertexBuffer.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "tests/engine/scene/GlSceneTest.h"
#include "tests/engine/scene/SceneTestUtil.h"

namespace {

using scenetest::expectVectorNear;

// The points must fit the array inside RParticleParam, as nothing here checks their number. The
// first and last point lie outside 0 to 1 and serve as neighbours that shape the end segments.
RParticleParam curve(std::initializer_list<RParticleParam::Point> points)
{
    RParticleParam p;
    p.mode = RParticleParam::kCurve;
    p.pointCount = static_cast<uint16_t>(points.size());
    std::copy(points.begin(), points.end(), p.points.begin());
    return p;
}

// Evaluating such a parameter takes one draw r from the global generator and gives lo + r * (hi -
// lo), both ends included.
RParticleParam randomIn(float lo, float hi)
{
    RParticleParam p;
    p.mode = RParticleParam::kRandom;
    p.randomMin = lo;
    p.randomMax = hi;
    return p;
}

class RParticleEmitterNodeTest : public scenetest::GlSceneTest {
protected:
    // A set-up quad emitter of count particles, restarted.
    rs_ptr<RParticleEmitterNode> running(uint32_t count = 100, float rate = 2.0f)
    {
        rs_ptr<RParticleEmitterNode> e = new RParticleEmitterNode;
        EXPECT_TRUE(e->setup(count, RParticleEmitterNode::kPartQuad, 1.0f, 1.0f, nullptr, nullptr, nullptr));
        e->emitRate = RParticleParam(rate);
        // Comes after the settings because restart may already run steps, as it does with a start
        // offset.
        e->restart();
        return e;
    }

    // The births of each of steps steps.
    static std::vector<uint32_t> births(RParticleEmitterNode& e, int steps)
    {
        std::vector<uint32_t> out;
        for (int i = 0; i < steps; ++i) {
            // Births are read off as the change in liveCount, so this holds only while no particle
            // retires. A step with three retired and two born would wrap around instead of giving
            // 2.
            const uint32_t before = e.liveCount();
            e.step();
            out.push_back(e.liveCount() - before);
        }
        return out;
    }

    // The centre of particle i's quad in the vertex buffer of pair.
    static RVector3 quadCentre(const RParticleEmitterNode& e, int32_t pair, uint32_t i)
    {
        // A particle owns four vertices in a row, so particle 2 has 8 to 11; the mean of its
        // corners is the point the quad was placed at.
        const RVertexArray& a = e.vertexBuffer(pair)->array();
        RVector3 sum;
        for (uint32_t v = 0; v < 4; ++v) {
            const float* p = a.at(RVertexFormat::kSemanticPosition, i * 4 + v);
            sum = sum + RVector3(p[0], p[1], p[2]);
        }
        return sum * 0.25f;
    }
};

TEST_F(RParticleEmitterNodeTest, CurvesPickTheirSegmentByXAndRandomStaysInRange)
{
    const RParticleParam ramp = curve({{-1, 0}, {0, 0}, {1, 1}, {2, 1}});
    const RParticleParam keys = curve({{-1, 0}, {0, 0}, {0.25f, 1}, {1, 3}, {2, 3}});
    // The values follow a Catmull-Rom spline through the segment that holds x. For keys at 0.125,
    // halfway between (0, 0) and (0.25, 1), the neighbours are 0 and 3: (9 * 0 + 9 * 1 - 0 - 3) /
    // 16 = 0.375. At 0.625 it is (9 * 1 + 9 * 3 - 0 - 3) / 16 = 2.0625. The ramp gives its end
    // values for x outside 0 to 1.
    struct Case {
        const RParticleParam* param;
        float x;
        float expected;
    } cases[] = {
        {&ramp, 0.5f, 0.5f},     {&ramp, 1.2f, 1.0f},    {&ramp, -0.5f, 0.0f}, {&keys, 0.125f, 0.375f},
        {&keys, 0.25f, 1.0f},    {&keys, 0.625f, 2.0625f}, {&keys, 1.0f, 3.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RParticleEmitterNode::evaluateParam(*c.param, c.x), c.expected, 1e-5f) << "x " << c.x;
    EXPECT_EQ(RParticleEmitterNode::evaluateParam(RParticleParam(7.0f), 0.3f), 7.0f);

    const RParticleParam r = randomIn(2.0f, 5.0f);
    RRandomUtil::global().seed(kSeed);
    std::vector<float> drawn;
    for (int i = 0; i < 500; ++i) {
        drawn.push_back(RParticleEmitterNode::evaluateParam(r, 0.0f));
        EXPECT_GE(drawn.back(), 2.0f);
        EXPECT_LE(drawn.back(), 5.0f);
    }
    // Replaying the seed proves that an evaluation takes exactly one draw; a second one would
    // shift the values after it.
    RRandomUtil::global().seed(kSeed);
    for (float d : drawn)
        EXPECT_FLOAT_EQ(d, 2.0f + RRandomUtil::global().nextFloatClosed() * 3.0f);
}

TEST_F(RParticleEmitterNodeTest, CopyingAParameterKeepsPointsOnlyWhenTheyFit)
{
    RParticleParam source = curve({{-1, 0}, {0, 2}, {1, 4}, {2, 6}, {3, 8}});
    source.fixedValue = 3.0f;
    RParticleParam target;
    target.copyFrom(source);
    EXPECT_EQ(target.mode, RParticleParam::kCurve);
    EXPECT_EQ(target.pointCount, 5);
    EXPECT_EQ(target.points[4].y, 8.0f);
    RParticleParam small;
    // With room for four points and five in the source, the plain values are copied but the points
    // are not, not even the first four: points[1].y stays 0 where the source has 2.
    small.pointCapacity = 4;
    small.copyFrom(source);
    EXPECT_EQ(small.fixedValue, 3.0f);
    EXPECT_EQ(small.pointCount, 4);
    EXPECT_EQ(small.points[1].y, 0.0f);
}

// The counts fit births spaced 1 / rate apart, starting from a last emission at -1 and ending
// short of the new time. At rate 2 the first step covers -0.5, 0 and 0.5, and the second 1 and
// 1.5. At rate 0.5 births fall at 1 and 3, which the second and fourth steps reach.
TEST_F(RParticleEmitterNodeTest, EmissionFollowsTheRateFromTheSecondStep)
{
    struct Case {
        float rate;
        std::vector<uint32_t> expected;
    } cases[] = {
        {2.0f, {3, 2, 2, 2, 2}},
        {0.5f, {0, 1, 0, 1, 0}},
        {0.0f, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const rs_ptr<RParticleEmitterNode> e = running(100, c.rate);
        EXPECT_EQ(births(*e, 5), c.expected) << "rate " << c.rate;
    }
    // Rates above 1000 emit like 1000. The pool of 16000 is large enough not to be what limits the
    // births.
    const rs_ptr<RParticleEmitterNode> fast = running(16000, 5000.0f);
    const rs_ptr<RParticleEmitterNode> capped = running(16000, 1000.0f);
    const std::vector<uint32_t> a = births(*fast, 3);
    EXPECT_EQ(a, births(*capped, 3));
    // The second step is the one compared, as the first covers more than one unit of time. The
    // tolerance allows for rounding when many small intervals are added up.
    EXPECT_NEAR(a[1], 1000u, 2u);
}

TEST_F(RParticleEmitterNodeTest, TheClockLoopsAtEndTimeOrHoldsThere)
{
    const rs_ptr<RParticleEmitterNode> looping = running();
    // The default end time is 180, so 179 steps count up and the 180th wraps to 0. The last
    // emission goes back to -1 with it, which keeps the spacing of births right in the new round.
    for (int i = 1; i < 180; ++i) {
        looping->step();
        ASSERT_EQ(looping->time(), float(i));
    }
    looping->step();
    EXPECT_EQ(looping->time(), 0.0f);
    EXPECT_EQ(looping->lastEmitTime(), -1.0f);
    looping->step();
    EXPECT_EQ(looping->time(), 1.0f);
    EXPECT_TRUE(looping->emitting());

    const rs_ptr<RParticleEmitterNode> once = running(1000);
    // With so long a life nothing retires, so an unchanged liveCount below means no births. The
    // pool does not hide them either: 179 steps at rate 2 give 3 + 178 * 2 = 359 of 1000
    // particles.
    once->lifeTime = RParticleParam(1000.0f);
    once->loopFlag = false;
    for (int i = 1; i < 180; ++i)
        once->step();
    const uint32_t before = once->liveCount();
    for (int i = 0; i < 5; ++i) {
        once->step();
        EXPECT_EQ(once->time(), 180.0f);
        EXPECT_EQ(once->liveCount(), before);
    }
    EXPECT_FALSE(once->emitting());
}

TEST_F(RParticleEmitterNodeTest, TheLoopingStepStillEmitsAtTheEnd)
{
    const rs_ptr<RParticleEmitterNode> e = running();
    e->lifeTime = RParticleParam(1.0f);
    // The velocity depends on the clock's share of the end time, so it tells when a particle was
    // born: 0 if the clock had wrapped before emitting, 1 if it emitted first. A life of one step
    // leaves just the newest births alive.
    e->velocity = curve({{-1, 0}, {0, 0}, {1, 1}, {2, 1}});
    for (int i = 1; i < 180; ++i)
        e->step();
    e->step();
    ASSERT_EQ(e->liveCount(), 2u);
    // Born at E = 1: the curve's end value, one step moved straight up.
    EXPECT_NEAR(e->live()[0]->velocity.y, 1.0f, 1e-5f);
}

TEST_F(RParticleEmitterNodeTest, AStartOffsetRunsTheClockAhead)
{
    const rs_ptr<RParticleEmitterNode> stepped = running();
    stepped->geomType = RParticleEmitterNode::kGeomCube;
    // For the positions to match, these steps must draw from kSeed as well, so nothing may take a
    // draw from the global generator before them.
    for (int i = 0; i < 30; ++i)
        stepped->step();

    RRandomUtil::global().seed(kSeed);
    rs_ptr<RParticleEmitterNode> e = new RParticleEmitterNode;
    ASSERT_TRUE(e->setup(100, RParticleEmitterNode::kPartQuad, 1.0f, 1.0f, nullptr, nullptr, nullptr));
    e->geomType = RParticleEmitterNode::kGeomCube;
    e->startOffsetFrame = 30;
    // With the offset set, restart itself runs 30 steps: 3 births in the first and 2 in each of
    // the other 29 make 61.
    e->restart();
    EXPECT_EQ(e->time(), 30.0f);
    ASSERT_EQ(e->liveCount(), stepped->liveCount());
    EXPECT_EQ(e->liveCount(), 61u);
    for (uint32_t i = 0; i < e->liveCount(); ++i)
        expectVectorNear(e->live()[i]->position, stepped->live()[i]->position);
}

TEST_F(RParticleEmitterNodeTest, AFullPoolDropsEmissionsWithoutABacklog)
{
    const rs_ptr<RParticleEmitterNode> e = running(5);
    e->lifeTime = RParticleParam(3.0f);
    EXPECT_EQ(births(*e, 3), (std::vector<uint32_t>{3, 2, 0}));
    EXPECT_EQ(e->freeCount(), 0u);
    // The last emission moves on to 2.5 although the third step found no free particle, so the
    // births that were dropped are not made up for later.
    EXPECT_FLOAT_EQ(e->lastEmitTime(), 2.5f);
    // The three of the first step retire; two are born, as every step.
    e->step();
    EXPECT_EQ(e->liveCount(), 4u);
    EXPECT_EQ(e->freeCount(), 1u);
}

// A quad takes four vertices, so 16383 particles use 65532 and one more would need 65536, past
// what 16-bit indices allow. The front and back form needs 12 indices a particle instead of 6 but
// has the same limit.
TEST_F(RParticleEmitterNodeTest, SixteenBitIndicesLimitThePool)
{
    rs_ptr<RParticleEmitterNode> e = new RParticleEmitterNode;
    ASSERT_TRUE(e->setup(20000, RParticleEmitterNode::kPartQuad, 1.0f, 1.0f, nullptr, nullptr, nullptr));
    EXPECT_EQ(e->maxParticleCount(), 16383u);
    EXPECT_EQ(e->freeCount(), 16383u);
    EXPECT_EQ(e->indexBuffer(0)->indexCapacity(), 16383u * 6u);
    ASSERT_TRUE(e->setupPlaneFrontBack(20000, 1.0f, 1.0f));
    EXPECT_EQ(e->maxParticleCount(), 16383u);
    EXPECT_EQ(e->indexBuffer(1)->indexCapacity(), 16383u * 12u);
}

TEST_F(RParticleEmitterNodeTest, SetUpFailsCleanlyWithoutAUsableMeshZero)
{
    const rs_ptr<RMesh> grid = RMesh::createGrid(2, 2, 1.0f, 1.0f);
    // Has the format a model particle needs but no vertices, so it gets past the format check and
    // has to fail on its size.
    const rs_ptr<RMesh> empty = new RMesh(SIMPLE_PC, 0, 0);
    struct Case {
        const char* what;
        uint32_t count;
        int32_t kind;
        rs_ptr<RMesh> mesh;
    } cases[] = {
        {"count 0", 0, RParticleEmitterNode::kPartQuad, nullptr},
        {"no model mesh", 10, RParticleEmitterNode::kPartModel, nullptr},
        {"wrong format", 10, RParticleEmitterNode::kPartModel, grid},
        {"no vertices", 10, RParticleEmitterNode::kPartModel, empty},
    };
    for (const Case& c : cases) {
        rs_ptr<RParticleEmitterNode> e = new RParticleEmitterNode;
        EXPECT_FALSE(e->setup(c.count, c.kind, 1.0f, 1.0f, c.mesh, nullptr, nullptr)) << c.what;
        EXPECT_FALSE(e->isSetUp()) << c.what;
        // After a failed setup the whole cycle of restart, update and drawing must still be
        // callable and leave the emitter empty.
        e->restart();
        e->updateAnimation();
        e->prepareRender(nullptr, RVector3(), 1.0f, 1.0f, 0);
        EXPECT_EQ(e->liveCount(), 0u) << c.what;
        EXPECT_FALSE(e->render()) << c.what;
        EXPECT_EQ(e->getMeshCount(), 0) << c.what;
    }
}

TEST_F(RParticleEmitterNodeTest, TheClassPoolHoldsFiveHundredTwelveEmitters)
{
    ASSERT_TRUE(RParticleEmitterNode::s_pool.init("RParticleEmitterNode", RObjectPool::kModeNoGrowth,
                                                  sizeof(RParticleEmitterNode), 512));
    {
        // The inner scope releases the emitters before freeAll gives up the memory they live in.
        std::vector<rs_ptr<RParticleEmitterNode>> held;
        for (int i = 0; i < 512; ++i) {
            held.emplace_back(new RParticleEmitterNode);
            ASSERT_TRUE(held.back()) << i;
        }
        // A full pool without growth makes new return null. clone needs a slot too, so it fails
        // until pop_back has freed one.
        EXPECT_EQ(new RParticleEmitterNode, nullptr);
        EXPECT_FALSE(held[0]->clone());
        held.pop_back();
        EXPECT_TRUE(held[0]->clone());
    }
    // The pool is static and outlives this test, so its limit of 512 would otherwise reach the
    // tests that follow.
    RParticleEmitterNode::s_pool.freeAll();
}

// A life of nine steps over nine tiles shows one tile a step, and a negative speed runs from the
// last tile back. The range of tiles does not come from the counts: with counts of 0, taken as 1,
// the tile number still runs from 0 to 8.
TEST_F(RParticleEmitterNodeTest, TilesRunThroughTheRangeOverALife)
{
    struct Case {
        uint8_t countX, countY;
        float speed;
        std::vector<int> tiles;
    } cases[] = {
        {3, 3, 1.0f, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {3, 3, -1.0f, {8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {0, 0, 1.0f, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        // With a pool of one, live()[0] stays the same particle until it retires, whatever the
        // rate.
        const rs_ptr<RParticleEmitterNode> e = running(1);
        e->lifeTime = RParticleParam(9.0f);
        e->uvTileAnimeEnable = true;
        e->uvTileAnimeTileCountX = c.countX;
        e->uvTileAnimeTileCountY = c.countY;
        e->uvTileAnimePlaySpeed = c.speed;
        const float cx = std::max(1, int(c.countX));
        const float cy = std::max(1, int(c.countY));
        for (size_t i = 0; i < c.tiles.size(); ++i) {
            e->step();
            ASSERT_EQ(e->liveCount(), 1u);
            const int t = c.tiles[i];
            const RVector4 r = e->live()[0]->tileRect;
            // The rectangle is offset, then size. In a grid of 3 by 3, tile 5 is column 2 of row
            // 1, which gives 2/3, 1/3, 1/3, 1/3.
            const RVector4 expected{float(t % int(cx)) / cx, float(t / int(cx)) / cy, 1.0f / cx, 1.0f / cy};
            EXPECT_EQ(r, expected) << "step " << i << " speed " << c.speed << " count " << int(c.countX);
        }
        // Without this the next step would fill the freed place with a new particle, and the
        // retirement would not show in liveCount.
        e->stopEmission();
        e->step();
        EXPECT_EQ(e->liveCount(), 0u);
    }
}

// The reference repeats the draws of a spawn by hand: position z, y, x, then speed, the two
// direction angles, scale, rotation, red and life. Parameters with a fixed value take no draw and
// are missing from the list. A draw added, dropped or moved in the emitter shifts what follows it,
// for the later particles too.
TEST_F(RParticleEmitterNodeTest, SpawnsMatchAReferenceDrawingInTheSameOrder)
{
    const rs_ptr<RParticleEmitterNode> e = running(100, 2.0f);
    e->setPosition({1.0f, 2.0f, 3.0f});
    e->setRotation({0.3f, 0.5f, 0.1f});
    e->geomType = RParticleEmitterNode::kGeomCube;
    e->geomSize = {2.0f, 4.0f, 6.0f};
    e->velocity = randomIn(0.1f, 0.3f);
    e->orientX = randomIn(-0.5f, 0.5f);
    e->orientY = randomIn(-0.5f, 0.5f);
    e->scaleParam = randomIn(1.0f, 2.0f);
    e->rotateZ = randomIn(0.0f, 1.0f);
    e->colorR = randomIn(0.0f, 2.0f);
    e->lifeTime = randomIn(50.0f, 60.0f);
    RRandomUtil::global().seed(kSeed);
    e->step();
    ASSERT_EQ(e->liveCount(), 3u);

    RRandom32& g = RRandomUtil::global();
    // The reference shares the emitter's generator, so this must come after the step that spawned
    // the particles.
    g.seed(kSeed);

    RMatrix34 world;
    world.setTranslation({1.0f, 2.0f, 3.0f});
    world.setRotation({0.3f, 0.5f, 0.1f});
    for (uint32_t i = 0; i < 3; ++i) {
        const float z = (g.nextFloatClosed() - 0.5f) * 6.0f;
        const float y = (g.nextFloatClosed() - 0.5f) * 4.0f;
        const float x = (g.nextFloatClosed() - 0.5f) * 2.0f;
        const float speed = 0.1f + g.nextFloatClosed() * 0.2f;
        const float a = -0.5f + g.nextFloatClosed();
        const float b = -0.5f + g.nextFloatClosed();
        const float s = 1.0f + g.nextFloatClosed();
        const float rz = g.nextFloatClosed();
        // Red is drawn from 0 to 2 and cut off at 1, so a draw of 0.75 gives 1 and not 1.5.
        const float r = std::min(1.0f, g.nextFloatClosed() * 2.0f);
        const float life = 50.0f + g.nextFloatClosed() * 10.0f;
        // Rotation without the translation, as a direction must not be shifted by the emitter's
        // position.
        RMatrix34 turn;
        turn.setRotation({0.3f, 0.5f, 0.1f});
        // This is the up vector tilted by b about z and then by a about x; with both at 0 it is
        // (0, 1, 0).
        const RVector3 d = turn.transformPoint({-std::sin(b), std::cos(a) * std::cos(b), std::sin(a) * std::cos(b)});
        const RVector3 velocity = d.normalized() * speed;
        const RParticle& p = *e->live()[i];
        expectVectorNear(p.velocity, velocity);
        // Moved by one step's velocity after birth.
        expectVectorNear(p.position, world.transformPoint({x, y, z}) + velocity);
        expectVectorNear(p.size, {s, s, s});
        EXPECT_NEAR(p.color.x, r, 1e-6f);
        EXPECT_NEAR(p.life, life, 1e-4f);
        EXPECT_EQ(p.age, 1.0f);
        RMatrix34 own;
        own.setRotation({0.0f, 0.0f, rz});
        RMatrix34 expected;
        expected.multiply(turn, own);
        // Rotations are compared as matrices because different angle triples can describe the same
        // turn.
        RMatrix34 actual;
        actual.setRotation(p.rotation);
        scenetest::expectMatrixNear(actual, expected);
    }
}

TEST_F(RParticleEmitterNodeTest, FollowingParticlesMoveWithTheirEmitter)
{
    const rs_ptr<RParticleEmitterNode> follow = running(10, 1.0f);
    const rs_ptr<RParticleEmitterNode> free = running(10, 1.0f);
    const rs_ptr<RNode> group = new RNode;
    group->flags |= RNode::kFlagNoPropagation;
    const rs_ptr<RParticleEmitterNode> child = new RParticleEmitterNode;
    group->addChild(child.get());
    follow->addChild(group.get());
    // Following is handed down to the child below the group, even though the group carries
    // kFlagNoPropagation.
    follow->setFollowEmitter(true);
    EXPECT_TRUE(child->followEmitter);
    follow->removeChild(group.get());
    follow->step();
    free->step();
    // Emission stops before the emitters move, so no particle is born at the new position and the
    // shift of 5 comes from following alone.
    follow->stopEmission();
    free->stopEmission();
    follow->setPosition({5.0f, 0.0f, 0.0f});
    free->setPosition({5.0f, 0.0f, 0.0f});
    follow->step();
    free->step();
    const RVector3 eye(0.0f, 0.0f, 50.0f);
    follow->prepareRender(nullptr, eye, 100.0f, 0.01f, 0);
    free->prepareRender(nullptr, eye, 100.0f, 0.01f, 0);
    ASSERT_EQ(follow->liveCount(), free->liveCount());
    ASSERT_GT(free->liveCount(), 0u);
    for (uint32_t i = 0; i < free->liveCount(); ++i) {
        const RVector3 path = free->live()[i]->position;
        expectVectorNear(quadCentre(*free, 0, i), path);
        expectVectorNear(quadCentre(*follow, 0, i), path + RVector3(5.0f, 0.0f, 0.0f));
    }
}

// prepareRender reorders live() itself, farthest first, so quad i belongs to live()[i] afterwards.
// Four steps at rate 2 give 3 + 3 * 2 = 9 particles.
TEST_F(RParticleEmitterNodeTest, DrawingWritesTheFarthestFirstIntoAlternatingPairs)
{
    const rs_ptr<RParticleEmitterNode> e = running(50, 2.0f);
    e->geomType = RParticleEmitterNode::kGeomCube;
    e->geomSize = {20.0f, 20.0f, 20.0f};
    for (int i = 0; i < 4; ++i)
        e->step();
    const RVector3 eye(0.0f, 0.0f, 40.0f);
    EXPECT_EQ(e->bufferIndex(), 0);
    e->prepareRender(nullptr, eye, 100.0f, 0.01f, 0);
    const uint32_t n = e->liveCount();
    ASSERT_EQ(n, 9u);
    for (uint32_t i = 0; i < n; ++i) {
        expectVectorNear(quadCentre(*e, 0, i), e->live()[i]->position, 1e-4f);
        if (i > 0) {
            EXPECT_GE(e->live()[i - 1]->cameraDistance, e->live()[i]->cameraDistance);
        }
    }
    EXPECT_EQ(e->indexBuffer(0)->indexCount(), n * 6);
    EXPECT_TRUE(e->vertexBuffer(0)->isDirty());
    // The vertex count is the number of indices drawn, 6 a quad, and not the 4 vertices stored for
    // it.
    EXPECT_EQ(e->getVertexCount(), int32_t(n * 6));
    const RVector3 farthest = quadCentre(*e, 0, 0);

    e->afterRender();
    EXPECT_EQ(e->bufferIndex(), 1);
    // Clearing the flag makes a later write to pair 0 visible. The next prepareRender has to fill
    // pair 1 and leave the quads just drawn as they are.
    e->vertexBuffer(0)->clearFlags();
    e->step();
    e->prepareRender(nullptr, eye, 100.0f, 0.01f, 0);
    EXPECT_TRUE(e->vertexBuffer(1)->isDirty());
    EXPECT_FALSE(e->vertexBuffer(0)->isDirty());
    expectVectorNear(quadCentre(*e, 0, 0), farthest);
    EXPECT_EQ(e->indexBuffer(1)->indexCount(), e->liveCount() * 6);
    e->afterRender();
    EXPECT_EQ(e->bufferIndex(), 0);
}

// Finishing takes both an empty emitter and a clock at the end. The last births, in step 5, live
// three steps, so at time 9 the emitter is empty but not yet finished. Once emission has stopped,
// the clock holds at 10 and does not wrap to 0, although an emitter loops by default.
TEST_F(RParticleEmitterNodeTest, StoppedEmittersFinishOnceEmptyAtTheEnd)
{
    const rs_ptr<RParticleEmitterNode> e = running();
    e->setEndTime(10.0f);
    e->lifeTime = RParticleParam(3.0f);
    for (int i = 0; i < 5; ++i)
        e->step();
    e->stopEmission();
    EXPECT_FALSE(e->isFinished());
    for (int i = 0; i < 4; ++i)
        e->step();
    EXPECT_EQ(e->liveCount(), 0u);
    EXPECT_FALSE(e->isFinished());
    e->step();
    EXPECT_EQ(e->time(), 10.0f);
    EXPECT_TRUE(e->isFinished());
}

TEST_F(RParticleEmitterNodeTest, PausedEmittersStandStillButStillDraw)
{
    const rs_ptr<RParticleEmitterNode> e = running();
    e->updateAnimation();
    e->updateAnimation();
    const float time = e->time();
    const uint32_t live = e->liveCount();
    // A copy, so the check below compares with the position from before the pause.
    const RVector3 at = e->live()[0]->position;
    e->paused = true;
    for (int i = 0; i < 3; ++i)
        e->updateAnimation();
    EXPECT_EQ(e->time(), time);
    EXPECT_EQ(e->liveCount(), live);
    expectVectorNear(e->live()[0]->position, at);
    e->prepareRender(nullptr, RVector3(0.0f, 0.0f, 10.0f), 100.0f, 0.01f, 0);
    EXPECT_EQ(e->indexBuffer(0)->indexCount(), live * 6);
    // Restarting also lifts the pause, so a caller need not reset the flag.
    e->restart();
    EXPECT_FALSE(e->paused);
}

TEST_F(RParticleEmitterNodeTest, ClonesCopySetUpAndSettingsButNoParticles)
{
    const rs_ptr<RParticleEmitterNode> e = running(40, 3.0f);
    e->geomType = RParticleEmitterNode::kGeomPlane;
    e->colorG = randomIn(0.2f, 0.4f);
    e->uvTileAnimeTileCountX = 4;
    // Gives the source live particles, so the clone's count of 0 shows that they stay behind while
    // clock, settings and emission state are carried over.
    e->step();
    const rs_ptr<RNode> copy = e->clone();
    ASSERT_TRUE(copy);
    const auto& c = static_cast<const RParticleEmitterNode&>(*copy);
    EXPECT_TRUE(c.isSetUp());
    EXPECT_EQ(c.maxParticleCount(), 40u);
    EXPECT_EQ(c.liveCount(), 0u);
    EXPECT_EQ(c.time(), e->time());
    EXPECT_TRUE(c.emitting());
    EXPECT_EQ(c.geomType, RParticleEmitterNode::kGeomPlane);
    EXPECT_EQ(c.emitRate.fixedValue, 3.0f);
    EXPECT_EQ(c.colorG.mode, RParticleParam::kRandom);
    EXPECT_EQ(c.uvTileAnimeTileCountX, 4);
    EXPECT_NE(c.mesh(0), nullptr);
}

}

namespace {

TEST_F(RParticleEmitterNodeTest, GravityPullsAndTheFloorBounces)
{
    struct Case {
        bool bounce;
        float startY;
        float velocityY;
        float positionY;
    } cases[] = {
        {false, 1.0f, 0.05f, 1.05f},
        {true, 0.02f, 0.005f, 0.025f},
    };
    // Gravity changes the velocity before the particle moves: 0.1 - 0.05 = 0.05, then 1 + 0.05 =
    // 1.05. In the bounce case a velocity of -0.05 would take 0.02 below the floor at 0, so it
    // turns upward at a tenth of its size, 0.005, and the particle moves from 0.02 to 0.025.
    for (const Case& c : cases) {
        const rs_ptr<RParticleEmitterNode> e = running(1, 1.0f);
        e->setPosition({0.0f, c.startY, 0.0f});
        e->velocity = RParticleParam(c.bounce ? 0.0f : 0.1f);
        e->gravityEnable = true;
        e->gravityIntensity = RParticleParam(0.05f);
        e->gravityBounceEnable = c.bounce;
        e->step();
        ASSERT_EQ(e->liveCount(), 1u);
        EXPECT_NEAR(e->live()[0]->velocity.y, c.velocityY, 1e-6f) << c.bounce;
        EXPECT_NEAR(e->live()[0]->position.y, c.positionY, 1e-6f) << c.bounce;
    }
}

TEST_F(RParticleEmitterNodeTest, ModelParticlesMorphBetweenTheirMeshes)
{
    const rs_ptr<RMesh> small = RMesh::createRect(0, 1.0f, 1.0f, 0.0f, 0.0f, SIMPLE_PC);
    const rs_ptr<RMesh> middle = RMesh::createRect(0, 3.0f, 3.0f, 0.0f, 0.0f, SIMPLE_PC);
    const rs_ptr<RMesh> large = RMesh::createRect(0, 5.0f, 5.0f, 0.0f, 0.0f, SIMPLE_PC);
    // The half widths are 0.5, 1.5 and 2.5. With two meshes a morph of 0.5 lies midway, at 1.0.
    // With three, 0.25 is midway between the first two and 0.75 midway between the last two, which
    // gives 1.0 and 2.0. A morph of 2 is held at 1 and gives the second mesh.
    struct Case {
        rs_ptr<RMesh> third;
        float morph;
        float halfWidth;
    } cases[] = {
        {nullptr, 0.5f, 1.0f},
        {large, 0.25f, 1.0f},
        {large, 0.75f, 2.0f},
        {nullptr, 2.0f, 1.5f},
    };
    for (const Case& c : cases) {
        rs_ptr<RParticleEmitterNode> e = new RParticleEmitterNode;
        ASSERT_TRUE(e->setupModel(1, small, middle, c.third));
        e->emitRate = RParticleParam(1.0f);
        // Without speed the particle stays at the origin, so the corner's coordinates are the half
        // width itself.
        e->velocity = RParticleParam(0.0f);
        e->morph = RParticleParam(c.morph);
        e->restart();
        e->step();
        e->prepareRender(nullptr, RVector3(0.0f, 0.0f, 10.0f), 100.0f, 0.01f, 0);
        const float* corner = e->vertexBuffer(0)->array().at(RVertexFormat::kSemanticPosition, 1);
        EXPECT_NEAR(corner[0], c.halfWidth, 1e-5f) << c.morph;
        EXPECT_NEAR(corner[1], c.halfWidth, 1e-5f) << c.morph;
    }
}

}
