/*
 * Tests three debug menus, the field select, the stage menu and the render test menu, from moving
 * the cursor to the mode they start. The fixture's LGameData and a field loader parsed from JSON
 * are registered as the global instances, and the chosen field and entry numbers are read back
 * from that data. A test enters a mode, brings it to its main step with reachMain(), presses
 * buttons, and calls leave() to run it to its end and learn the next mode.
 */
#include "engine/core/RMemBlock.h"
#include "game/app/LGameData.h"
#include "game/debug/DebugInput.h"
#include "game/debug/DebugModeIds.h"
#include "game/debug/LGameMode_ReleaseScene.h"
#include "game/debug/LGameMode_test_selfld.h"
#include "game/debug/LGameMode_test_tel.h"
#include "game/play/TovFieldLoader.h"
#include "tests/game/debug/DebugModeFixture.h"

#include <algorithm>
#include <string>

using namespace debuginput;

namespace qx::test {
namespace {

class DebugMenusTest : public DebugModeFixture {
protected:
    void SetUp() override
    {
        DebugModeFixture::SetUp();
        // A skip or failure in the base SetUp returns only from there, so it is checked before
        // anything is built on it.
        if (IsSkipped() || HasFatalFailure())
            return;
        data.initialize();
        LGameData::setInstance(&data);
        // The cursor is static and outlives both the mode and the test, so each test starts from
        // the same value.
        LGameMode_test_selfld::savedCursor = -1;
    }
    void TearDown() override
    {
        // The instance points at a member of this fixture and must not stay registered once the
        // fixture is gone. The loader is taken out as well, which leaves the next test without
        // fields unless it sets some.
        LGameData::setInstance(nullptr);
        TovFieldLoader::setInstance(nullptr);
        DebugModeFixture::TearDown();
    }

    static void setFields(const std::string& json)
    {
        rs_ptr<TovFieldLoader> loader = new TovFieldLoader();
        // The block is exactly as long as the text, with no terminator, so the parser has to go by
        // the block's size.
        rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(json.size()), 4);
        std::copy(json.begin(), json.end(), block->data());
        loader->parse(block);
        TovFieldLoader::setInstance(loader);
    }

    // Runs the mode from its leave step until it asks for the next mode.
    template <class Mode>
    GameModeId leave(Mode& mode)
    {
        // step() returns 1 when the mode has finished, and the next mode is read at that point.
        // After 40 steps without it the test fails instead of hanging.
        for (int32_t i = 0; i < 40; ++i)
            if (step(mode, 0) == 1)
                return app->modes().nextId();
        ADD_FAILURE() << "the mode did not finish";
        return kGameModeNone;
    }

    LGameData data;
};

// Green is full in both states, so red and blue tell a selected row from the others, along with
// the x position the caller expects.
void expectRow(const LTextLayer& row, float x, bool selected, std::u16string_view text)
{
    EXPECT_FLOAT_EQ(row.x(), x);
    EXPECT_FLOAT_EQ(row.color().g, 1.0f);
    EXPECT_FLOAT_EQ(row.color().r, selected ? 192.0f / 255.0f : 1.0f);
    EXPECT_FLOAT_EQ(row.color().b, selected ? 128.0f / 255.0f : 1.0f);
    EXPECT_EQ(row.text(), text);
}

TEST_F(DebugMenusTest, FieldSelectLabelsRowsAndStartsPlayOnTheChosenField)
{
    // The ids come in the order 7, 2, 9, but the menu lists them as 2, 7, 9, which puts "two"
    // first.
    setFields(R"([{"id": 7, "name": "seven", "grid": -3},
                  {"id": 2, "name": "two", "grid": 4},
                  {"id": 9, "name": "a name long enough to pass the forty-nine characters", "grid": 1}])");
    auto mode = make<LGameMode_test_selfld>(kGameModeSelectField);
    ASSERT_TRUE(mode);
    mode->enter();
    const auto& entries = mode->entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].fieldId, 2);
    EXPECT_EQ(std::u16string(entries[1].label.data()), u"> seven, Grid:-3");
    const std::u16string longLabel(entries[2].label.data());
    // With its leading mark this name alone has 54 characters, so the cut at 49 takes the end of
    // the name and the whole grid part.
    EXPECT_EQ(longLabel.size(), 49u);
    EXPECT_EQ(longLabel, std::u16string(u"> a name long enough to pass the forty-nine characters").substr(0, 49));

    reachMain(*mode);
    step(*mode, kDown);
    step(*mode, 0);
    // The stored label carries the leading mark, but a row shows it only while it is selected; the
    // selected row also stands 40 further left.
    expectRow(*mode->rows()[0], 120.0f, false, u"two, Grid:4");
    expectRow(*mode->rows()[1], 80.0f, true, u"> seven, Grid:-3");
    EXPECT_FLOAT_EQ(mode->rows()[1]->y(), 140.0f);

    // The gauge is lowered first so that the refill to 1.0 on starting play can be seen.
    data.gauges[0] = 0.25f;
    press(*mode, kA);
    EXPECT_EQ(leave(*mode), kGameModeGamePlay);
    EXPECT_EQ(data.fieldNumber, 7);
    EXPECT_EQ(data.entryNumber, -3);
    EXPECT_FLOAT_EQ(data.gauges[0], 1.0f);
    mode->exit();

    // Re-entered, it reopens on the field chosen last, kept inside a list
    // that has become shorter since.
    auto again = make<LGameMode_test_selfld>(kGameModeSelectField);
    again->enter();
    // Entering again keeps index 1, the row of field 7 chosen above.
    EXPECT_EQ(LGameMode_test_selfld::savedCursor, 1);
    again->exit();
    // Index 2 was valid in the list of three but lies outside the list of one, so entering has to
    // bring it back to 0.
    LGameMode_test_selfld::savedCursor = 2;
    setFields(R"([{"id": 4, "name": "only"}])");
    again->enter();
    EXPECT_EQ(LGameMode_test_selfld::savedCursor, 0);
    again->exit();
}

TEST_F(DebugMenusTest, FieldSelectWithoutFieldsIgnoresA)
{
    // No fields were set here, so the menu has no rows. Moving and deciding must leave the mode in
    // its main step and the field number at 3.
    auto mode = make<LGameMode_test_selfld>(kGameModeSelectField);
    ASSERT_TRUE(mode);
    mode->enter();
    reachMain(*mode);
    data.fieldNumber = 3;
    for (uint32_t buttons : {kDown, kUp, kRight, kA})
        press(*mode, buttons);
    EXPECT_EQ(mode->step(), 100);
    EXPECT_EQ(data.fieldNumber, 3);
    mode->exit();
}

TEST_F(DebugMenusTest, StageMenuRowsStartTheModelViewerOrTheirField)
{
    struct Case {
        int32_t downs;
        GameModeId next;
        int32_t field;
        int32_t grid;
    };
    // The first row starts the viewer and leaves the field and entry numbers alone; the other rows
    // sampled write their own pair, such as 15 and 0 after six presses.
    for (const Case& c : {Case{0, kGameModeTestTelModelViewer, 11, 12}, Case{2, kGameModeGamePlay, 0, 1},
                          Case{6, kGameModeGamePlay, 15, 0}, Case{8, kGameModeGamePlay, 0, 0}}) {
        SCOPED_TRACE(c.downs);
        // 11 and 12 differ from what the sampled play rows write, so it shows whether a row has
        // set the numbers.
        data.fieldNumber = 11;
        data.entryNumber = 12;
        data.gauges[0] = 0.5f;
        auto mode = make<LGameMode_ReleaseScene>(kGameModeRelease);
        ASSERT_TRUE(mode);
        mode->enter();
        reachMain(*mode);
        for (int32_t i = 0; i < c.downs; ++i)
            press(*mode, kDown);
        press(*mode, kA);
        EXPECT_EQ(leave(*mode), c.next);
        EXPECT_EQ(data.fieldNumber, c.field);
        EXPECT_EQ(data.entryNumber, c.grid);
        // Unlike the field select, this menu starts play without refilling the gauges.
        EXPECT_FLOAT_EQ(data.gauges[0], 0.5f);
        mode->exit();
    }
}

TEST_F(DebugMenusTest, RenderTestMenuWrapsAndStartsTheRowsMode)
{
    struct Case {
        uint32_t move;
        int32_t presses;
        uint32_t decide;
        int32_t cursor;
        GameModeId next;
    };
    // The menu has six rows: one Up from row 0 wraps to 5, and six Downs come back to 0. B leaves
    // for the debug title, here with the cursor on row 3.
    for (const Case& c : {Case{kUp, 1, kA, 5, kGameModeTestTelSwitchParticleTexture},
                          Case{kDown, 6, kA, 0, kGameModeTestTelModelViewer},
                          Case{kDown, 2, kA, 2, kGameModeTestTelDeferredLight},
                          Case{kDown, 3, kB, 3, kGameModeTitleDebug}}) {
        SCOPED_TRACE(c.presses);
        auto mode = make<LGameMode_test_tel>(kGameModeTestGev);
        ASSERT_TRUE(mode);
        mode->enter();
        reachMain(*mode);
        for (int32_t i = 0; i < c.presses; ++i)
            press(*mode, c.move);
        // The cursor and the row's look are checked before the decision, while the menu is still
        // in its main step.
        EXPECT_EQ(mode->cursor(), c.cursor);
        expectRow(*mode->rows()[size_t(c.cursor)], 80.0f, true,
                  LGameMode_test_tel::entries[size_t(c.cursor)].label);
        press(*mode, c.decide);
        EXPECT_EQ(leave(*mode), c.next);
        mode->exit();
    }
}

}
}
