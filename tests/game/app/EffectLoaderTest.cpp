/*
 * Effect packages are read on a background file thread, polled until their slot settles, and then
 * copied under a parent node with a matrix and an optional life. The fixture writes one package
 * for each kind from 1 up, and the tests drive a single loader through startLoad, pollLoad and
 * spawnEffect in that order, because a spawn gives null until a poll has settled the slot. Lives
 * are counted in LNodeBehavior steps, which are global and so are cleared after each test. The
 * last test leaves the file thread out and builds scenes straight from bytes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/core/RMatrix34.h"
#include "engine/fs/RFileError.h"
#include "engine/fs/RFileThread.h"
#include "engine/render/RGraphicContext.h"
#include "engine/scene/RSceneNode.h"
#include "game/app/EffectLoader.h"
#include "layout/LNodeBehavior.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/GlTestContext.h"
#include "tools/meshblock/MeshBlockWriter.h"
#include "tools/model/EffectRscnWriter.h"

namespace {

// The effect packages under a started file system (its real file thread),
// one loader and a parent to spawn under.
class EffectLoaderTest : public FsTestRoot {
protected:
    void TearDown() override
    {
        // Behaviours are global, so any left here would show up in the next test's count() checks.
        // They and the loader go before the base class takes the file system down.
        LNodeBehavior::deleteAll();
        m_loader = nullptr;
        FsTestRoot::TearDown();
    }

    static std::u16string pathOf(int32_t kind) { return EffectLoader::effectTable()[size_t(kind)].path; }
    // The writer puts a node named after the file's stem into each package, which is how isCopyOf
    // tells one kind from another.
    static std::u16string nameOf(int32_t kind) { return std::filesystem::path(pathOf(kind)).stem().u16string(); }
    // The table's paths are absolute, and joining an absolute path to root() would replace root()
    // altogether, so the leading root is taken off first.
    static std::filesystem::path fileOf(int32_t kind) { return std::filesystem::path(pathOf(kind)).relative_path(); }

    void writeEffects() const
    {
        std::vector<std::u16string> paths;
        // Kind 0 has no package of its own, so kSlotCount - 1 files are written.
        for (int32_t kind = 1; kind < EffectLoader::kSlotCount; ++kind)
            paths.push_back(pathOf(kind));
        ASSERT_TRUE(EffectRscnWriter::writeAll(root(), paths));
    }

    // Polls until the slot settles (a few seconds at most).
    bool settle(int32_t kind, int32_t* state = nullptr)
    {
        // The steady clock is not moved by changes to the system time. After ten seconds the wait
        // gives up with false, so a stuck read fails the test and does not hang it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_loader->pollLoad(kind, state)) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Starts a read and waits for it. The state begins at -1, so a poll that settled without
    // writing a state would count as a failure.
    bool load(int32_t kind)
    {
        m_loader->startLoad(kind);
        int32_t state = -1;
        return settle(kind, &state) && state == 0;
    }
    // The default life of 0 sets no limit: the copy stays until something detaches it.
    rs_ptr<RNode> spawn(int32_t kind, int32_t life = 0, const RMatrix34& matrix = RMatrix34())
    {
        return m_loader->spawnEffect(kind, m_parent.get(), life, matrix);
    }
    // Whether node is a spawned copy of kind's package.
    static bool isCopyOf(const rs_ptr<RNode>& node, int32_t kind)
    {
        // A null node counts as no copy. The cast relies on the root of a spawned copy being an
        // RSceneNode.
        return node && static_cast<const RSceneNode&>(*node).findNode(nameOf(kind));
    }

    rs_ptr<EffectLoader> m_loader = new EffectLoader();
    rs_ptr<RNode> m_parent = new RNode();
};

TEST_F(EffectLoaderTest, EveryEffectLoadsOnTheFileThreadAndSettlesByPolling)
{
    writeEffects();
    // A held file thread keeps the first reads running: polls report them
    // unsettled and nothing spawns before its poll settles.
    constexpr int32_t kHeld = 12;
    // The hold comes before the first startLoad, so none of the twelve reads can finish between
    // its start and its poll.
    m_fs.fileThread()->setHeld(true);
    for (int32_t kind = 1; kind <= kHeld; ++kind) {
        m_loader->startLoad(kind);
        int32_t state = -1;
        EXPECT_FALSE(m_loader->pollLoad(kind, &state)) << kind;
        // The state reads 0 even while the read is still running, so 0 alone does not mean loaded:
        // the return value of pollLoad has to be checked too.
        EXPECT_EQ(state, 0);
        EXPECT_FALSE(spawn(kind));
    }
    EXPECT_FALSE(m_loader->isPreloadDone());
    m_fs.fileThread()->setHeld(false);
    for (int32_t kind = kHeld + 1; kind < EffectLoader::kSlotCount; ++kind)
        m_loader->startLoad(kind);

    // One deadline covers the whole set of reads, not ten seconds for each kind.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m_loader->isPreloadDone() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(m_loader->isPreloadDone());
    for (int32_t kind = 1; kind < EffectLoader::kSlotCount; ++kind) {
        SCOPED_TRACE(kind);
        int32_t state = -1;
        // The poll has to come before the spawn below, since it is the poll that settles a slot.
        EXPECT_TRUE(m_loader->pollLoad(kind, &state));
        EXPECT_EQ(state, 0);
        const rs_ptr<RNode> copy = spawn(kind);
        ASSERT_TRUE(isCopyOf(copy, kind));
        EXPECT_EQ(copy->viewMask, EffectLoader::kViewMask);
        EXPECT_EQ(copy->getParent(), m_parent.get());
    }
    // Each local reference has gone by now, so the count also shows that the parent keeps its
    // copies alive.
    EXPECT_EQ(m_parent->getChildCount(), EffectLoader::kSlotCount - 1);
}

TEST_F(EffectLoaderTest, SlotsWithoutAReadSettleAtOnceAndSpawnNothing)
{
    writeEffects();
    std::filesystem::remove(root() / fileOf(2));
    std::filesystem::resize_file(root() / fileOf(3), 0);
    // The state is what pollLoad must report at its first call, with no waiting. Kinds outside the
    // table, such as 51 and -1, settle with state 0 just like a slot that was not started, so 0
    // does not promise that there is something to spawn.
    struct Case {
        const char* name;
        int32_t kind;
        bool start;
        int32_t state;
    };
    const Case cases[] = {
        {"never started", 5, false, 0},
        {"missing file", 2, true, int32_t(RFileError::NotFound)},
        {"empty file", 3, true, int32_t(RFileError::Failed)},
        {"the empty kind", 0, true, int32_t(RFileError::NotFound)},
        {"kind 51", 51, true, 0},
        {"kind -1", -1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.start)
            m_loader->startLoad(c.kind);
        int32_t state = 0;
        EXPECT_TRUE(m_loader->pollLoad(c.kind, &state));
        EXPECT_EQ(state, c.state);
        EXPECT_FALSE(spawn(c.kind));
        // Unloading has to be harmless for slots that hold nothing and for kinds outside the
        // table.
        m_loader->unload(c.kind);
    }
    EXPECT_EQ(m_parent->getChildCount(), 0);
    // Without a parent a loaded effect spawns nothing either.
    ASSERT_TRUE(load(1));
    // The life of 60 matters here: a count of 0 afterwards shows that the refused spawn left no
    // life behaviour behind.
    EXPECT_FALSE(m_loader->spawnEffect(1, nullptr, 60, RMatrix34()));
    EXPECT_EQ(LNodeBehavior::count(), 0);
}

TEST_F(EffectLoaderTest, TheMatrixPlacesTheCopy)
{
    writeEffects();
    ASSERT_TRUE(load(4));
    struct Case {
        RVector3 angles;
        RVector3 scale;
    };
    // The angles are read back exactly under a uniform scale; the scale is
    // each axis column's length.
    const Case cases[] = {{{0.3f, -0.5f, 0.2f}, {2.0f, 2.0f, 2.0f}}, {{0.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 0.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        RMatrix34 matrix;
        matrix.setTranslation({1.0f, -2.0f, 30.0f});
        matrix.setRotation(c.angles);
        matrix.scale(c.scale.x, c.scale.y, c.scale.z);
        const rs_ptr<RNode> copy = spawn(4, 0, matrix);
        ASSERT_TRUE(copy);
        // The translation is compared exactly, while angles and scale are worked back out of the
        // matrix and so only match within 1e-5.
        EXPECT_EQ(copy->position, (RVector3{1.0f, -2.0f, 30.0f}));
        const RVector3 expected[2] = {c.angles, c.scale};
        const RVector3 got[2] = {copy->rotation, copy->scale};
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(got[i].x, expected[i].x, 1e-5f) << i;
            EXPECT_NEAR(got[i].y, expected[i].y, 1e-5f) << i;
            EXPECT_NEAR(got[i].z, expected[i].z, 1e-5f) << i;
        }
    }
}

TEST_F(EffectLoaderTest, ACopyLeavesItsParentAfterItsLife)
{
    writeEffects();
    ASSERT_TRUE(load(10));
    // A life of n keeps the copy attached for n steps and removes it on the next: with life 4 it
    // is still attached after step 4 and gone after step 5. Life 0 is watched for 11 steps and
    // stays.
    struct Case {
        int32_t life;
        int32_t stepsAttached;
        bool removedAfterOneMore;
    };
    for (const Case c : {Case{0, 10, false}, Case{1, 1, true}, Case{4, 4, true}}) {
        SCOPED_TRACE(c.life);
        // The local reference keeps the node alive after it leaves its parent, so getParent() can
        // still be asked.
        const rs_ptr<RNode> copy = spawn(10, c.life);
        ASSERT_TRUE(copy);
        for (int32_t step = 0; step < c.stepsAttached; ++step)
            LNodeBehavior::stepAll();
        EXPECT_EQ(copy->getParent(), m_parent.get());
        LNodeBehavior::stepAll();
        EXPECT_EQ(copy->getParent() == nullptr, c.removedAfterOneMore);
        // Only the life 0 copy is still attached here. For the others the call meets a node
        // without a parent.
        copy->detachFromParent();
    }
    EXPECT_EQ(LNodeBehavior::count(), 0);
}

TEST_F(EffectLoaderTest, UnloadResetAndRestartReloadTheSlot)
{
    writeEffects();
    ASSERT_TRUE(load(7));
    ASSERT_TRUE(load(8));
    // Unloading empties one slot only: 7 goes back to the settled, state 0 answer of a slot that
    // was not started, while 8 still spawns.
    m_loader->unload(7);
    EXPECT_FALSE(spawn(7));
    int32_t state = -1;
    EXPECT_TRUE(m_loader->pollLoad(7, &state));
    EXPECT_EQ(state, 0);
    EXPECT_TRUE(isCopyOf(spawn(8), 8));

    // A new package at the path: the restart reads it.
    ASSERT_TRUE(EffectRscnWriter::package(u"other").writeFiles(root() / fileOf(7), {}));
    ASSERT_TRUE(load(7));
    const rs_ptr<RNode> reloaded = spawn(7);
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(static_cast<const RSceneNode&>(*reloaded).findNode(u"other"));

    m_loader->resetSlots();
    EXPECT_FALSE(spawn(7));
    EXPECT_FALSE(spawn(8));
    // An empty slot counts as done, so isPreloadDone() says that no read is pending, not that the
    // effects are loaded.
    EXPECT_TRUE(m_loader->isPreloadDone());
}

TEST_F(EffectLoaderTest, ASecondStartBeforeTheSlotSettlesIsIgnored)
{
    writeEffects();
    m_loader->startLoad(1);
    // The path now names another package; the read started on the first.
    const std::filesystem::path other = root() / "other.rscn";
    ASSERT_TRUE(EffectRscnWriter::package(u"other").writeFiles(other, {}));
    // Renaming swaps the file at the path and leaves the contents of the first one alone, so a
    // read that has it open still gets the first package. Writing over the file in place could
    // change the bytes under that read.
    std::filesystem::rename(other, root() / fileOf(1));
    // No poll has run since the first start, so the slot still counts as unsettled even if its
    // read has already finished.
    m_loader->startLoad(1);
    int32_t state = -1;
    ASSERT_TRUE(settle(1, &state));
    EXPECT_EQ(state, 0);
    EXPECT_TRUE(isCopyOf(spawn(1), 1));
}

TEST_F(EffectLoaderTest, ReadBytesBuildAPackageOrAPackedBlock)
{
    QX_REQUIRE_GL_CONTEXT();
    RGraphicContext graphics;
    MeshBlockWriter w;
    w.meshes.push_back(MeshBlockWriter::quad());
    w.transforms = {{}, {{2.0f, 0.0f, 0.0f}}};
    // Sixteen bytes fill a 2 x 2 picture at four bytes a pixel.
    w.textures.push_back({0x1002, 2, 2, std::vector<uint8_t>(16, 7)});
    // Part 2's texture cannot be made: the rest of the first group is skipped.
    w.parts = {{1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {1, 1, 0, 0, 0, 0}};
    w.groups = {{0, 2, 1}, {1}};
    const rs_ptr<RSceneNode> packed = EffectLoader::buildScene(blockOf(w.build()), false);
    ASSERT_TRUE(packed);
    // Group {0, 2, 1} gives part 0 and stops at part 2, and group {1} gives part 1, so two
    // children remain. A part that fails ends its own group but not the ones after it.
    ASSERT_EQ(packed->getChildCount(), 2);
    EXPECT_EQ(packed->getFirstChild()->position.x, 2.0f);
    EXPECT_EQ(packed->viewMask, 1u) << "only packages take the effect view";

    const rs_ptr<RSceneNode> package =
        EffectLoader::buildScene(blockOf(EffectRscnWriter::package(u"spark").write({}).document), true);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->viewMask, EffectLoader::kViewMask);
    EXPECT_TRUE(package->findNode(u"spark"));

    // Bytes that build nothing give an empty scene.
    for (const bool scenePackage : {false, true}) {
        // A caller cannot tell bad bytes by a null result, as it gets a scene without children for
        // either format.
        const rs_ptr<RSceneNode> empty = EffectLoader::buildScene(blockOf({1, 2, 3}), scenePackage);
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->getChildCount(), 0);
    }
    // Idle kept-alive objects are dropped while the graphic context above still exists.
    RKeepAliveList::releaseIdleAll();
}

}
