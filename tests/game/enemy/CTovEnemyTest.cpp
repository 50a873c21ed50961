/*
 * Checks the life of a CTovEnemy from spawn to release: the defaults taken from its kind, the
 * routine chosen by its state, the ways it ends, and its model, animation, capture ride and hit
 * flash. A kind is a CTovEnemyResource holding plain values and function pointers. The tests plug
 * in small recording routines that append to g_calls, which gives both the fact and the order of
 * the calls. Tests that need a model load a kind from a written scene and table instead, and have
 * to call createModel after the spawn. g_calls and g_setupArg are global, so SetUp resets them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/RRenderKey.h"
#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/enemy/CTovEnemyResource.h"
#include "game/app/TovPlayTables.h"
#include "game/play/TovMathUtil.h"
#include "game/play/heroine/CTovLure.h"
#include "tests/game/enemy/EnemyTestWorld.h"
#include "tests/support/EnemyModelFixture.h"
#include "tests/support/EnemySetupBuilder.h"
#include "tests/support/RecordingSound.h"

namespace {

using qx::test::EnemyModelFixture;
using qx::test::EnemySetupBuilder;

// Which kind routines ran, in order, and the set-up argument seen.
std::vector<std::string> g_calls;
int32_t g_setupArg = 0;

void recordSetup(CTovEnemy*, int32_t arg)
{
    g_calls.push_back("setup");
    g_setupArg = arg;
}
void recordMove(CTovEnemy*) { g_calls.push_back("move"); }
void recordDown(CTovEnemy*) { g_calls.push_back("down"); }
void recordHook(CTovEnemy*) { g_calls.push_back("hook"); }
void recordCaptured(CTovEnemy*) { g_calls.push_back("captured"); }
// Releases the enemy from within its own routine, so update() has to notice on return that the
// enemy is no longer in use.
void releaseSelf(CTovEnemy* e)
{
    g_calls.push_back("release");
    e->release(0);
}

// Counts its releases.
class CountingEnemy : public CTovEnemy {
public:
    void release(int32_t reason) override
    {
        ++releases;
        CTovEnemy::release(reason);
    }
    int32_t releases = 0;
};

bool hidden(const RNode& node)
{
    return (node.renderKey & RRenderKeyLayout::kHidden) != 0;
}

class CTovEnemyTest : public EnemyTestWorld {
protected:
    void SetUp() override
    {
        EnemyTestWorld::SetUp();
        g_calls.clear();
        g_setupArg = 0;
        m_kind.id = 30;
        // Centre offset from the position, then half width and half height. The values differ so
        // that a mix-up of fields shows.
        m_kind.stdCollPar = {0.0f, 1.0f, 0.5f, 0.75f};
        m_kind.lureCollPar = {1.0f, 0.0f, 0.25f, 0.25f};
    }

    // A kind of the id whose one model is a scene of two bones.
    void loadSceneKind(CTovEnemyResource& kind, int32_t id)
    {
        // The scene files are written once per test and shared by all kinds it loads, as one test
        // loads a dozen ids in a loop.
        if (m_scenePaths.empty())
            m_scenePaths = EnemyModelFixture::write(root(), "kingyo", {u"N:locator1", u"B:mouth"}, {{u"swim", 10}});
        EnemySetupBuilder table;
        RJsonValue record = table.add(id);
        record.set(u"iStat", RJsonValue(1));
        EnemySetupBuilder::paths(record, {m_scenePaths});
        TovEnemyLoader loader;
        loader.readSetup(table.bytes());
        // A failed ASSERT in here leaves only this helper. The calling test would carry on with a
        // kind that has no model.
        ASSERT_EQ(kind.load(*loader.findResource(id)), 1);
        ASSERT_TRUE(kind.getModel(0) && kind.getModel(0)->root);
    }

    CTovEnemyResource m_kind;
    std::vector<std::u16string> m_scenePaths;
};

TEST_F(CTovEnemyTest, InitAppliesTheKindsDefaults)
{
    struct Case {
        // The first three are what the kind says, the other three what the enemy gets. A scale of
        // zero or less becomes 0.2, while hp and bullet damage fall back only on exactly 0, so an
        // hp of -5 stays.
        float setScale, setHp, bullet;
        float scale, hp, damage;
    } cases[] = {{0.0f, 0.0f, 0.0f, 0.2f, 100.0f, 40.0f}, {-1.0f, -5.0f, 3.0f, 0.2f, -5.0f, 3.0f},
                 {0.5f, 30.0f, 10.0f, 0.5f, 30.0f, 10.0f}};
    for (const Case& c : cases) {
        m_kind.setScale = c.setScale;
        m_kind.setHp = c.setHp;
        m_kind.bulletDamage = c.bullet;
        const CTovEnemy& e = spawn(m_kind, 2.0f, 3.0f, 60, CTovEnemy::kFacingLeft);
        EXPECT_FLOAT_EQ(e.scale, c.scale);
        EXPECT_FLOAT_EQ(e.baseScale, c.scale);
        EXPECT_FLOAT_EQ(e.hp, c.hp);
        EXPECT_FLOAT_EQ(e.armourHp, c.hp);
        EXPECT_FLOAT_EQ(e.hpInit, c.hp);
        EXPECT_FLOAT_EQ(e.bulletDamage, c.damage);
        EXPECT_EQ(e.downTime, 120);
        EXPECT_EQ(e.touchReaction, 3);
        EXPECT_EQ(e.deathEffect, 15);
        // The spawn flags are kept and kInUse is added to them.
        EXPECT_EQ(e.flags, CTovEnemy::kInUse | CTovEnemy::kFacingLeft);
        EXPECT_EQ(e.lifetime, 60);
        EXPECT_EQ(e.contactSection, -1);
        EXPECT_EQ(e.restoreHpAfterDown, 1);
    }
}

TEST_F(CTovEnemyTest, InitRunsTheSetupRoutineAndBuildsTheMatrixUnlessTheKindSaysNot)
{
    m_kind.procSetup = recordSetup;
    const CTovEnemy& built = spawn(m_kind, 2.0f, 3.0f, -1, 0, 77);
    EXPECT_EQ(g_calls, std::vector<std::string>{"setup"});
    EXPECT_EQ(g_setupArg, 77);
    // Facing right: the quarter turn, translated to the spawn point.
    EXPECT_FLOAT_EQ(built.modelMatrix[2], 1.0f);
    EXPECT_FLOAT_EQ(built.modelMatrix[8], -1.0f);
    EXPECT_FLOAT_EQ(built.modelMatrix[12], 2.0f);
    EXPECT_FLOAT_EQ(built.modelMatrix[13], 3.0f);
    // The box centre is the spawn point plus the kind's offset: 3 + 1 = 4 for the body's y, and 2
    // + 1 = 3 for the lure box's x.
    EXPECT_FLOAT_EQ(built.bodyBox.x, 2.0f);
    EXPECT_FLOAT_EQ(built.bodyBox.y, 4.0f);
    EXPECT_FLOAT_EQ(built.bodyBox.halfHeight, 0.75f);
    EXPECT_FLOAT_EQ(built.lureBox.x, 3.0f);

    m_kind.stat = CTovEnemyResource::kStatNoMatrix;
    const CTovEnemy& bare = spawn(m_kind, 2.0f, 3.0f);
    // With kStatNoMatrix nothing is written, so the matrix still holds zeros and not an identity.
    for (const float v : bare.modelMatrix)
        EXPECT_EQ(v, 0.0f);
}

TEST_F(CTovEnemyTest, LocalBoxesTurnWithTheBody)
{
    CTovEnemy& e = spawn(m_kind, 4.0f, 5.0f);
    // Cleared by hand so that the 1 seen below can only come from setRotation.
    e.transformDirty = 0;
    // The arc cosine of 0 is a quarter turn. The right vector then points down and local y points
    // along world x.
    e.setRotation(std::acos(0.0f));
    EXPECT_EQ(e.transformDirty, 1);
    EXPECT_NEAR(e.right.x, 0.0f, 1e-6f);
    EXPECT_NEAR(e.right.y, -1.0f, 1e-6f);
    struct Case {
        int32_t mode;
        // Mode 0 keeps the half sizes as given, whereas modes 1 and 2 swap them at a quarter turn.
        float halfWidth, halfHeight;
    } cases[] = {{0, 0.5f, 0.25f}, {1, 0.25f, 0.5f}, {2, 0.25f, 0.5f}};
    for (const Case& c : cases) {
        TovEnemyBox box;
        e.localToWorld(box, {1.0f, 2.0f, 0.5f, 0.25f}, c.mode);
        // The local offset (1, 2) turns into (2, -1), so from (4, 5) the centre lands on (6, 4).
        EXPECT_NEAR(box.x, 6.0f, 1e-6f) << c.mode;
        EXPECT_NEAR(box.y, 4.0f, 1e-6f) << c.mode;
        EXPECT_NEAR(box.halfWidth, c.halfWidth, 1e-6f) << c.mode;
        EXPECT_NEAR(box.halfHeight, c.halfHeight, 1e-6f) << c.mode;
    }
    // Facing left mirrors the right vector.
    e.flags |= CTovEnemy::kFacingLeft;
    // Setting the flag directly does not touch the basis, so it is rebuilt here before the check.
    e.updateBasis();
    EXPECT_NEAR(e.right.y, 1.0f, 1e-6f);
}

TEST_F(CTovEnemyTest, UpdateRunsTheRoutineOfTheState)
{
    struct Case {
        // Zero moves, a positive state is down, -1 is on the hook, and -2 and -3 are captured. The
        // last case has no captured routine: nothing runs, and move does not step in for it.
        int16_t state;
        bool withCaptured;
        std::vector<std::string> calls;
    } cases[] = {{0, true, {"move"}}, {5, true, {"down"}}, {-1, true, {"hook"}}, {-2, true, {"captured"}},
                 {-3, true, {"captured"}}, {-2, false, {}}};
    for (const Case& c : cases) {
        m_kind.procMove = recordMove;
        m_kind.procMoveDown = recordDown;
        m_kind.procMoveHook = recordHook;
        m_kind.procMoveCaptured = c.withCaptured ? recordCaptured : nullptr;
        CTovEnemy& e = spawn(m_kind);
        e.state = c.state;
        g_calls.clear();
        e.update();
        EXPECT_EQ(g_calls, c.calls) << c.state;
        EXPECT_EQ(e.frameCount, 1) << c.state;
        EXPECT_TRUE(e.inUse()) << c.state;
    }
    // Down without its routine: the state stays for the manager to count.
    m_kind.procMoveDown = nullptr;
    CTovEnemy& down = spawn(m_kind);
    down.state = 7;
    down.update();
    // update() by itself does not count the down state, so 7 stays 7.
    EXPECT_EQ(down.state, 7);
}

TEST_F(CTovEnemyTest, LifetimeEndsInTheDeathEffect)
{
    m_kind.procMove = recordMove;
    // A lifetime of 0 still gets one full update: the move routine runs first, then the enemy ends
    // with its effect.
    CTovEnemy& once = spawn(m_kind, 0.0f, 0.0f, 0);
    once.update();
    EXPECT_EQ(g_calls, std::vector<std::string>{"move"});
    EXPECT_FALSE(once.inUse());
    EXPECT_EQ(deathEffects(), 1);

    CTovEnemy& two = spawn(m_kind, 0.0f, 0.0f, 2);
    two.update();
    EXPECT_TRUE(two.inUse());
    two.update();
    EXPECT_FALSE(two.inUse());

    CTovEnemy& forever = spawn(m_kind, 0.0f, 0.0f, -1);
    for (int32_t i = 0; i < 300; ++i)
        forever.update();
    EXPECT_TRUE(forever.inUse());
    // A negative lifetime is not counted down, so it cannot reach an end.
    EXPECT_EQ(forever.lifetime, -1);
    // The total covers the first two enemies. The third adds none.
    EXPECT_EQ(deathEffects(), 2);
}

TEST_F(CTovEnemyTest, FallingOutOfTheFieldReleasesWithoutEffectUnlessHeld)
{
    struct Case {
        // The limit lies 20 below the field's bottom: 20.5 under it releases, 19.5 does not.
        // Negative states, on the hook or captured, are exempt however deep they are.
        int16_t state;
        float y;
        bool released;
    } cases[] = {{0, kBottom - 20.5f, true}, {30, kBottom - 20.5f, true}, {0, kBottom - 19.5f, false},
                 {-1, kBottom - 30.0f, false}, {-2, kBottom - 30.0f, false}};
    for (const Case& c : cases) {
        m_kind.procMove = recordMove;
        CTovEnemy& e = spawn(m_kind, 0.0f, c.y);
        e.state = c.state;
        g_calls.clear();
        e.update();
        EXPECT_EQ(!e.inUse(), c.released) << c.state << " " << c.y;
        // Only the move routine is set, so a call can come from state 0 alone. An enemy that fell
        // out records none, which shows that the check runs before the routine.
        EXPECT_EQ(g_calls.empty(), c.released || c.state != 0) << c.state;
    }
    EXPECT_EQ(deathEffects(), 0);
}

TEST_F(CTovEnemyTest, FallingOutDuringAQuestCountsAsDefeated)
{
    TovQuestInfo quest;
    quest.id = u"QUEST_001";
    quest.defeatTarget = 0;
    // Must equal the id of m_kind, just as the area's field must equal the field number set below,
    // for the fall to count.
    quest.defeatEnemy = 30;
    quest.areas[0].fieldId = 12;
    const TovQuestInfo rows[] = {quest};
    TovQuestTable::setRows(rows);
    m_data.questIndex = 0;
    m_data.questRunning = 1;
    m_data.goalC = 0;
    m_data.fieldNumber = 12;
    CTovEnemy& e = spawn(m_kind, 0.0f, kBottom - 25.0f);
    e.update();
    EXPECT_FALSE(e.inUse());
    EXPECT_EQ(m_data.goalC, 1);
    // The table is shared by all tests and its rows here are a local array, so it is emptied
    // before they go away.
    TovQuestTable::setRows({});
}

TEST_F(CTovEnemyTest, ARoutineThatReleasesItsEnemyEndsTheUpdate)
{
    // Gives the stars a point 1 above the enemy, so a link that was moved shows a y other than 0.
    m_kind.piyoPos = {0.0f, 1.0f, 0.0f};
    struct Case {
        int16_t state;
        // Lifetime 1 is the hard case: after the routine's own release the countdown would end the
        // enemy a second time.
        int16_t lifetime;
    } cases[] = {{0, 1}, {0, -1}, {4, -1}, {-1, -1}, {-2, -1}};
    for (const Case& c : cases) {
        m_kind.procMove = m_kind.procMoveDown = m_kind.procMoveHook = m_kind.procMoveCaptured = releaseSelf;
        CountingEnemy& e = spawn<CountingEnemy>(m_kind, 2.0f, 3.0f, c.lifetime);
        e.state = c.state;
        e.update();
        EXPECT_EQ(e.releases, 1) << c.state;
        // Neither the frame count nor the stars have moved, so update() stopped right after the
        // routine.
        EXPECT_EQ(e.frameCount, 0) << c.state;
        EXPECT_FLOAT_EQ(e.effectLink->position.y, 0.0f) << c.state;
    }
    EXPECT_EQ(deathEffects(), 0);

    // Left alone, the stars follow the kind's point on the matrix.
    m_kind.procMove = nullptr;
    CTovEnemy& kept = spawn(m_kind, 2.0f, 3.0f);
    kept.update();
    // The spawn point (2, 3) plus the kind's point (0, 1) gives (2, 4).
    EXPECT_FLOAT_EQ(kept.effectLink->position.x, 2.0f);
    EXPECT_FLOAT_EQ(kept.effectLink->position.y, 4.0f);
}

TEST_F(CTovEnemyTest, ReleaseFreesAFastenedLineThatHoldsTheBody)
{
    struct Case {
        // Both conditions have to hold: the line is fastened, and what it holds is this very
        // enemy. A line fastened to another body or still flying keeps its hook.
        uint8_t state;
        bool holdsThis;
        bool freed;
    } cases[] = {{CTovLure::kFastened, true, true}, {CTovLure::kFastened, false, false},
                 {CTovLure::kFlying, true, false}};
    for (const Case& c : cases) {
        CTovEnemy& e = spawn(m_kind);
        CTovEnemy& other = spawn(m_kind);
        CTovLure lure;
        lure.state = c.state;
        lure.hooked = c.holdsThis ? &e : &other;
        e.lureHolder = &lure;
        e.state = -1;
        e.release(0);
        EXPECT_FALSE(e.inUse());
        EXPECT_EQ(lure.hooked == nullptr, c.freed) << int32_t(c.state);
        // A freed line is also marked kForced, so both signs have to change together.
        EXPECT_EQ(bool(lure.flags & CTovLure::kForced), c.freed) << int32_t(c.state);
    }
}

TEST_F(CTovEnemyTest, CreateModelSetsTheBlendModeOfMostKinds)
{
    struct Case {
        int32_t id;
        int32_t poolClass;
        // True where the scene keeps its own blend mode, either by id or because the pool class is
        // not 0. Ids 19 and 256 sit right beside exempt ones and are not exempt themselves.
        bool keeps;
    } cases[] = {{16, 0, true}, {17, 0, true}, {18, 0, true}, {20, 0, true}, {203, 0, true}, {204, 0, true},
                 {205, 0, true}, {257, 0, true}, {30, 1, true}, {30, 0, false}, {19, 0, false}, {256, 0, false}};
    for (const Case& c : cases) {
        CTovEnemyResource kind;
        loadSceneKind(kind, c.id);
        CTovEnemy& e = spawn(kind);
        // Set before createModel, which reads it when choosing the blend mode.
        e.poolClass = c.poolClass;
        e.createModel(0);
        ASSERT_TRUE(e.model && e.model->root && e.sceneRoot) << c.id;
        EXPECT_EQ(e.model->root->getFirstChild(), e.sceneRoot.get());
        EXPECT_EQ(e.model->root->getParent(), m_root.get());
        // The table gives no scale, so this is the default of 0.2.
        EXPECT_FLOAT_EQ(e.sceneRoot->scale.x, 0.2f);
        EXPECT_EQ(e.sceneRoot->blendMode == 8, !c.keeps) << c.id;
        e.release(0);
        EXPECT_EQ(e.model, nullptr);
        // Release has to take the model's root out of the scene, or each pass of the loop would
        // leave a node behind.
        EXPECT_EQ(m_root->getFirstChild(), nullptr);
    }
    CTovEnemyResource kind;
    loadSceneKind(kind, 30);
    CTovEnemy& e = spawn(kind);
    // The kind has one model, at index 0. For an index past it a model object still exists, but
    // without root or scene.
    e.createModel(1);
    ASSERT_TRUE(e.model);
    EXPECT_FALSE(e.model->root || e.model->scene);
}

TEST_F(CTovEnemyTest, PrepareDrawPutsTheMatrixOnTheRoot)
{
    CTovEnemyResource kind;
    loadSceneKind(kind, 30);
    CTovEnemy& e = spawn(kind, 0.0f, 0.0f, -1, CTovEnemy::kFacingLeft);
    e.createModel(0);
    e.setRotation(0.5f);
    e.updateTransform(e.modelMatrix, CTovEnemy::kFacingLeft, 4.0f, 5.0f, 0.25f);
    e.prepareDraw();
    float angles[3];
    float scales[3];
    float translation[3];
    TovMathUtil::decomposeMatrix(angles, scales, translation, e.modelMatrix);
    const RNode& root = *e.model->root;
    // The node's angles are not in the matrix's order: x takes the second angle negated, y the
    // first negated, and z the third as it is.
    EXPECT_FLOAT_EQ(root.rotation.x, -angles[1]);
    EXPECT_FLOAT_EQ(root.rotation.y, -angles[0]);
    EXPECT_FLOAT_EQ(root.rotation.z, angles[2]);
    EXPECT_FLOAT_EQ(root.scale.x, scales[0]);
    EXPECT_FLOAT_EQ(root.position.x, 4.0f);
    EXPECT_FLOAT_EQ(root.position.y, 5.0f);
    EXPECT_FLOAT_EQ(root.position.z, 0.25f);
    EXPECT_TRUE(root.flags & RNode::kFlagDirty);
    EXPECT_FALSE(hidden(root));

    // An index of -1 means nothing to draw. Both nodes are hidden rather than removed, so setting
    // 0 again brings them back.
    e.modelIndex = -1;
    e.prepareDraw();
    EXPECT_TRUE(hidden(root));
    EXPECT_TRUE(hidden(*e.sceneRoot));
    e.modelIndex = 0;
    e.prepareDraw();
    EXPECT_FALSE(hidden(*e.sceneRoot));
}

TEST_F(CTovEnemyTest, AHeldEnemyRidesTheCaptureArc)
{
    CTovEnemyResource kind;
    loadSceneKind(kind, 30);
    kind.stdCollPar = {0.0f, 0.0f, 0.5f, 2.0f};
    struct Case {
        bool left;
        float t;
        float shrink;
    } cases[] = {{false, 0.3f, 1.0f}, {true, 0.3f, 1.0f}, {false, 0.8f, 0.6f}};
    for (const Case& c : cases) {
        CTovEnemy& e = spawn(kind);
        e.createModel(0);
        e.state = -2;
        m_player.x = 2.0f;
        m_player.y = 3.0f;
        m_player.state = c.left ? CTovPlayer::kFacingLeft : 0;
        // The arc is kept in the manager and not in the enemy, so it has to be computed before
        // update() reads it.
        m_manager.calcCaptureArc(c.t);
        // The arc is computed for a player facing right. For the other side only x changes sign.
        const float ax = c.left ? -m_manager.captureArc[0] : m_manager.captureArc[0];
        const float ay = m_manager.captureArc[1];
        const float length = std::hypot(ax, ay);
        // Lengthens the offset by a tenth of the body's half height, here 0.2, without turning it.
        // An offset of 0.5 would become 0.7, so k would be 1.4.
        const float k = (2.0f * 0.1f + length) / length;
        e.update();
        EXPECT_NEAR(e.modelMatrix[12], 2.0f + ax * k, 1e-5f) << c.left;
        EXPECT_NEAR(e.modelMatrix[13], 3.0f + ay * k, 1e-5f) << c.left;
        // Up to t 0.6 the model keeps its scale of 0.2. At 0.8 it is down to 0.6 of that, which is
        // 0.12.
        EXPECT_NEAR(e.sceneRoot->scale.x, c.t > 0.6f ? c.shrink * 0.2f : 0.2f, 1e-6f) << c.t;
    }
}

TEST_F(CTovEnemyTest, TheCaptureArcIsClampedToItsEnds)
{
    struct Case {
        float t, x, y;
    } cases[] = {{-1.0f, 0.470532f, -0.058256f}, {0.0f, 0.470532f, -0.058256f}, {2.0f, -0.546714f, 0.17925f}};
    for (const Case& c : cases) {
        m_manager.calcCaptureArc(c.t);
        EXPECT_FLOAT_EQ(m_manager.captureArc[0], c.x) << c.t;
        EXPECT_FLOAT_EQ(m_manager.captureArc[1], c.y) << c.t;
    }
}

} // namespace

namespace {

TEST_F(CTovEnemyTest, PlayAnimationStartsAClipOnceAndReportsItsEnd)
{
    CTovEnemyResource kind;
    loadSceneKind(kind, 30);
    CTovEnemy& e = spawn(kind);
    e.createModel(0);
    TovAnimEntry swim;
    // Speed 1, no loop and a fade of 4 frames, which the adapter must show below.
    swim.assign({1, u"swim"}, 1.0f, 0, 4);
    EXPECT_EQ(e.playAnimation(swim), 0);
    const rs_ptr<RNodeUtil::RAnimationAdapter> adapter = e.model->getCurrentAnimation();
    ASSERT_TRUE(adapter);
    EXPECT_EQ(e.animName, u"swim");
    EXPECT_EQ(adapter->fadeTotal, 4);
    EXPECT_FALSE(adapter->loop);
    for (int32_t frame = 0; frame < 5; ++frame)
        adapter->update();
    // Taken partway through the clip, so a restart would show as a time of 0.
    const float time = adapter->time;
    ASSERT_GT(time, 0.0f);
    // The same clip again goes on where it is.
    e.playAnimation(swim);
    EXPECT_FLOAT_EQ(adapter->time, time);
    int32_t status = 0;
    // The clip has 10 frames. The limit of 30 lets a missing end flag fail the check below instead
    // of looping for good.
    for (int32_t frame = 0; frame < 30 && !(status & CTovEnemy::kAnimEnded); ++frame) {
        adapter->update();
        status = e.playAnimation(swim);
    }
    EXPECT_EQ(status & CTovEnemy::kAnimEnded, CTovEnemy::kAnimEnded);

    // Looping, it wraps instead.
    TovAnimEntry looping;
    looping.assign({1, u"swim"}, 1.0f, 1, 0);
    // The first run has left the clip at its end, so it is wound back before the looping run.
    adapter->setTime(0.0f);
    status = 0;
    for (int32_t frame = 0; frame < 30 && !(status & CTovEnemy::kAnimWrapped); ++frame) {
        adapter->update();
        status = e.playAnimation(looping);
    }
    EXPECT_EQ(status & CTovEnemy::kAnimWrapped, CTovEnemy::kAnimWrapped);

    TovAnimEntry held;
    held.assignFrame({1, u"swim"}, 0.5f, 0);
    e.playAnimation(held);
    // A held frame is an entry with speed 0, and its loop flag is set.
    EXPECT_FLOAT_EQ(adapter->speed, 0.0f);
    EXPECT_FLOAT_EQ(e.animSpeed, 0.0f);
    EXPECT_EQ(e.animLoop, 1);

    e.releaseModel();
    // Without a model, playing and looking up a bone are harmless and give 0 and null.
    EXPECT_EQ(e.playAnimation(swim), 0);
    EXPECT_EQ(e.getBoneNode(u"B:mouth"), nullptr);
}

TEST_F(CTovEnemyTest, BonesAreFoundByNameAndCarryEffects)
{
    CTovEnemyResource kind;
    loadSceneKind(kind, 30);
    CTovEnemy& e = spawn(kind);
    e.createModel(0);
    EXPECT_NE(e.getBoneNode(u"B:mouth"), nullptr);
    EXPECT_EQ(e.getBoneNode(u"B:none"), nullptr);
    e.setModelBone(u"B:mouth");
    // The snap node is a weak reference, so it has to be locked before it can be compared.
    EXPECT_EQ(e.model->snapNode.lock(), e.getBoneNode(u"B:mouth"));
    EXPECT_NE(e.spawnEffectAtBone(CTovEnemy::kDeathEffect, u"B:mouth", false, 1.0f), nullptr);
    // An effect for a bone the model lacks is not spawned at all, rather than placed somewhere
    // else.
    EXPECT_EQ(e.spawnEffectAtBone(CTovEnemy::kDeathEffect, u"B:none", false, 1.0f), nullptr);
    EXPECT_EQ(e.spawnEffectAtBone(CTovEnemy::kDeathEffect, u"", false, 1.0f), nullptr);
}

TEST_F(CTovEnemyTest, TheHitFlashRunsItsPhasesAndEndsOnce)
{
    qx::test::RecordingSound sound(root());
    CTovEnemyResource kind;
    loadSceneKind(kind, 30);
    CTovEnemy& e = spawn(kind);
    e.createModel(0);
    e.flashOn = 1;
    std::vector<int32_t> phases;
    // One call starts phase 1, then 10, 60 and 20 calls use up phases 1 to 3, and the last one
    // shows the return to phase 1.
    for (int32_t frame = 0; frame < 1 + 10 + 60 + 20 + 1; ++frame) {
        e.updateHitFlash();
        // Notes a phase only when it changes, so 92 calls shrink to four entries.
        if (phases.empty() || phases.back() != e.flashPhase)
            phases.push_back(e.flashPhase);
    }
    EXPECT_EQ(phases, (std::vector<int32_t>{1, 2, 3, 1}));
    // Empties the record, so that only the sound of the flash ending is seen next.
    sound.take();
    e.flashOn = 0;
    e.updateHitFlash();
    EXPECT_EQ(e.flashPhase, 0);
    EXPECT_EQ(sound.take(), std::vector<int32_t>{213});
    EXPECT_EQ(deathEffects(), 0) << "the end effect is its own kind";
    // With the phase already back at 0, a further call must not play the end sound again.
    e.updateHitFlash();
    EXPECT_TRUE(sound.take().empty());

    // A fresh hit holds phase 4; its end shows nothing.
    e.hp = 10.0f;
    // flashOn is still 0 here, so phase 4 comes from the hit alone.
    e.wasHit = 1;
    e.updateHitFlash();
    EXPECT_EQ(e.flashPhase, 4);
    e.wasHit = 0;
    e.updateHitFlash();
    EXPECT_EQ(e.flashPhase, 0);
    EXPECT_TRUE(sound.take().empty());
}

} // namespace
