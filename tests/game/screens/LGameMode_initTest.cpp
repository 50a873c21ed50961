/*
 * Drives the start-up mode by hand: enter() first, then one update() for each stage, with step()
 * telling how far it has come. The seeding tests compare the process generator's state with
 * seedWords(). The key-profile tests write names into a save-data block, run the key stage and
 * inspect the shared list RInputConfig::bindings(), which the fixture saves and puts back. The
 * last test counts the updates that the effect preload takes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/RRandom32.h"
#include "engine/core/RRandomUtil.h"
#include "engine/core/RSystem.h"
#include "engine/input/RInputConfig.h"
#include "engine/input/SimpleFilter.h"
#include "game/screens/LGameMode_init.h"
#include "tests/game/screens/CountingOverlays.h"
#include "tests/game/screens/StartupSaveData.h"

using namespace SystemSaveDataLayout;
using namespace qx::test;

namespace {

using Words = std::array<uint32_t, 4>;

TEST(LGameModeInitTest, SeedWordsComeFromTheClockTimesAThousandIn64Bits)
{
    struct Case {
        uint32_t milliseconds;
        Words words;
    };
    // The words are the 64-bit product shifted right by 0, 8, 16 and 24 bits, each cut to 32 bits.
    // For 1 ms the product is 1000 = 0x3E8, and 0x3E8 >> 8 leaves 3.
    const Case cases[] = {
        {0, {0, 0, 0, 0}},
        {1, {0x3E8, 0x3, 0, 0}},
        // The product passes 32 bits: its high part reaches the shifted words.
        {0xFFFFFFFFu, {0xFFFFFC18u, 0xE7FFFFFCu, 0x03E7FFFFu, 0x0003E7FFu}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LGameMode_init::seedWords(c.milliseconds), c.words) << c.milliseconds;
}

TEST(LGameModeInitTest, EnterSeedsTheProcessGenerator)
{
    RSystem::initialize();
    const uint32_t before = RSystem::getMilliseconds();
    LGameMode_init mode;
    mode.enter();
    const uint32_t after = RSystem::getMilliseconds();
    Words state{};
    RRandomUtil::global().getState(state.data());
    // The clock value that enter() read is not visible from here, so each millisecond between the
    // two readings is tried. The state matches only if nothing has drawn from the generator since
    // it was seeded.
    bool matched = false;
    for (uint32_t ms = before; ms <= after && !matched; ++ms)
        matched = state == LGameMode_init::seedWords(ms);
    EXPECT_TRUE(matched);
}

class InitKeyProfilesTest : public ::testing::Test {
protected:
    static constexpr int32_t kStaleIndex = 19;

    // The bindings are shared by the whole process; the tests below replace, clear or shorten the
    // list, so the old one is kept for TearDown().
    void SetUp() override { m_saved = RInputConfig::bindings(); }
    void TearDown() override
    {
        RInputConfig::bindings() = m_saved;
        SystemSaveData::reset();
    }

    // A binding whose first key is B, and whose filter holds a stale index
    // until the binding is applied.
    static RInputBinding builtBinding()
    {
        RInputBinding binding;
        binding.assignments[0] = RInputBinding::assignmentFor(174);
        binding.filter = new qx::input::SimpleFilter();
        // Applying a binding rewrites its filter from the assignments. A filter that still answers
        // 19 afterwards was not applied, while 174 shows that it was.
        binding.filter->setButton(RInputBinding::virtualIdOf(0), kStaleIndex);
        return binding;
    }

    static void storeName(std::vector<uint8_t>& block, uint32_t profile, uint32_t key, const std::string& name)
    {
        // kKeyNamesPerPlayer is a stride in bytes, like kKeyNameSize. The name is copied without a
        // terminator, so it has to be shorter than its slot and relies on the bytes after it being
        // zero already.
        std::memcpy(block.data() + kKeyNames + profile * kKeyNamesPerPlayer + key * kKeyNameSize, name.data(), name.size());
    }

    static std::vector<int32_t> firstKeyButtons(const RInputBinding& binding)
    {
        const std::span<const int32_t> buttons = binding.filter->buttonsFor(RInputBinding::virtualIdOf(0));
        return {buttons.begin(), buttons.end()};
    }

    static void runKeyStep()
    {
        LGameMode_init mode;
        mode.enter();
        mode.update(); // the save-data check
        mode.update(); // the key configurations
        EXPECT_EQ(mode.step(), 30);
    }

    std::vector<RInputBinding> m_saved;
};

TEST_F(InitKeyProfilesTest, StoredProfilesReplaceTheFirstFourBindings)
{
    installBlock([](std::vector<uint8_t>& block) {
        block[kKeyNamesUsed + 0] = 1;
        storeName(block, 0, 0, "PAD_A");
        storeName(block, 0, 1, "PAD_Q");
        // The used flag is cleared although a name is stored, which shows that the flag decides
        // and not the name: KB_SPACE must not reach binding 1.
        block[kKeyNamesUsed + 1] = 0;
        storeName(block, 1, 0, "KB_SPACE");
        block[kKeyNamesUsed + 2] = 1;
    });
    std::vector<RInputBinding>& bindings = RInputConfig::bindings();
    // One binding more than the four profiles, to catch a loop that runs over the whole list.
    bindings.assign(5, RInputBinding());
    for (RInputBinding& binding : bindings)
        binding = builtBinding();
    runKeyStep();

    // Profile 0: a known name takes the table's row, an unknown one no key.
    EXPECT_EQ(bindings[0].assignments[0].index, 173);
    EXPECT_EQ(std::u16string(bindings[0].assignments[0].displayName), u"A");
    EXPECT_EQ(std::u16string(bindings[0].assignments[0].idName), u"PAD_A");
    EXPECT_EQ(bindings[0].assignments[1].index, 0);
    EXPECT_EQ(std::u16string(bindings[0].assignments[1].displayName), u"");
    EXPECT_EQ(std::u16string(bindings[0].assignments[1].idName), u"");
    EXPECT_EQ(firstKeyButtons(bindings[0]), std::vector<int32_t>{173});
    // Profile 1 has no configuration of its own: built keys, but applied.
    EXPECT_EQ(bindings[1].assignments[0].index, 174);
    EXPECT_EQ(firstKeyButtons(bindings[1]), std::vector<int32_t>{174});
    // Profile 2 stored empty names: every key unassigned.
    EXPECT_EQ(bindings[2].assignments[0].index, 0);
    EXPECT_TRUE(firstKeyButtons(bindings[2]).empty());
    // A fifth binding is never touched.
    EXPECT_EQ(firstKeyButtons(bindings[4]), std::vector<int32_t>{kStaleIndex});
}

TEST_F(InitKeyProfilesTest, TheKeyStepAppliesTheContinueTime)
{
    qx::test::CountingOverlays overlays;
    // With no bindings at all the key stage still has to finish and apply the continue time
    // exactly once.
    RInputConfig::bindings().clear();
    runKeyStep();
    EXPECT_EQ(overlays.applied, 1);
}

TEST_F(InitKeyProfilesTest, FewerBindingsThanProfilesAreAllHandled)
{
    installBlock([](std::vector<uint8_t>& block) {
        for (uint32_t i = 0; i < kPlayerCount; ++i) {
            block[kKeyNamesUsed + i] = 1;
            storeName(block, i, 0, "NP_0");
        }
    });
    // Names exist for kPlayerCount profiles but there is one binding, so the stage has to stop at
    // the end of the shorter list and must not grow it.
    RInputConfig::bindings().assign(1, builtBinding());
    runKeyStep();
    ASSERT_EQ(RInputConfig::bindings().size(), 1u);
    EXPECT_EQ(std::u16string(RInputConfig::bindings()[0].assignments[0].idName), u"NP_0");
}

TEST(LGameModeInitTest, EffectPreloadTakesFiftyUpdatesBeforeTheWait)
{
    LGameMode_init mode;
    mode.enter();
    for (int32_t n = 0; n < 3; ++n)
        mode.update();
    ASSERT_EQ(mode.step(), 31);
    // Starts at 1, so this makes kPreloadSlots - 1 updates and the step is still 31; the single
    // update after it is the one that moves on to 32.
    for (int32_t n = 1; n < LGameMode_init::kPreloadSlots; ++n)
        mode.update();
    EXPECT_EQ(mode.step(), 31);
    mode.update();
    EXPECT_EQ(mode.step(), 32);
    // Without the application the effect files never report done.
    mode.update();
    EXPECT_EQ(mode.step(), 32);
}

}
