/*
 * Drives the preview of SS data with button masks and checks which set, animation and frame it
 * shows. The set-up writes one small file for each row of the two data tables, so the sets reached
 * by wrapping have data to load. enterMode then brings a new mode to step 100, and the tests press
 * buttons and read the mode's indices, layer and texts.
 */
#include "game/app/GameAppCaches.h"
#include "game/debug/DebugModeIds.h"
#include "game/debug/LGameMode_test_preview_ssdata.h"
#include "tests/game/debug/DebugModeFixture.h"
#include "tools/anime/LAnimeDataWriter.h"
#include "tools/ss/LSsDataWriter.h"

namespace {

using qx::test::DebugModeFixture;

// Every row of both tables: one cell, and SS data of two animations of 5
// frames each.
class SsPreviewModeTest : public DebugModeFixture {
protected:
    void SetUp() override
    {
        DebugModeFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        qx::tools::LAnimeDataWriter::Document document;
        document.texturePaths = std::vector<std::u16string>{};
        document.animes = {{{0, 0, 8, 8}}};
        const std::string anime = qx::tools::LAnimeDataWriter::text(document);
        for (const AnimeDataTableEntry& entry : g_animeDataTable)
            put(entry.path, anime);
        qx::tools::LSsDataWriter::Block block;
        block.keys = {qx::tools::LSsDataWriter::Key{}};
        // Five frames give the last index 4, the value the frame test reads back as "4 / 4".
        const qx::tools::LSsDataWriter::Anime five{{{"body", 0, 0, 0}}, {{0}, {0}, {0}, {0}, {0}}, 60};
        block.animes = {five, five};
        const std::vector<uint8_t> ss = qx::tools::LSsDataWriter::write(block);
        for (const SsDataTableEntry& entry : g_ssDataTable)
            put(entry.path, std::string(ss.begin(), ss.end()));
    }

    std::unique_ptr<LGameMode_test_preview_ssdata> enterMode()
    {
        std::unique_ptr<LGameMode_test_preview_ssdata> mode =
            make<LGameMode_test_preview_ssdata>(kGameModeTestPreviewSsdata);
        mode->enter();
        // Giving up after 40 steps raises no failure, so a test that depends on step 100 has to
        // check it.
        for (int32_t i = 0; i < 40 && mode->step() != 100; ++i)
            step(*mode, 0);
        return mode;
    }
};

TEST_F(SsPreviewModeTest, SetsAndAnimationsWrapBothWays)
{
    std::unique_ptr<LGameMode_test_preview_ssdata> mode = enterMode();
    ASSERT_EQ(mode->step(), 100);
    ASSERT_FALSE(mode->layer()->isEmpty());
    // With 0x8 held, 0x8000 and 0x10000 change the set; alone they move the frame, as the next
    // test shows. Indices 0 to 39 stand for sets 1 to 40.
    press(*mode, 0x8 | 0x8000);
    EXPECT_EQ(mode->setIndex(), 39) << "Left from set 1 goes to set 40";
    press(*mode, 0x8 | 0x10000);
    EXPECT_EQ(mode->setIndex(), 0) << "Right past set 40 returns to set 1";
    // Set 2 (index 1) holds four animations.
    press(*mode, 0x8 | 0x10000);
    ASSERT_EQ(mode->setIndex(), 1);
    // Forward through 1, 2, 3 and back to 0; the 0x2000 press after the loop wraps the other way,
    // from 0 to 3.
    for (int32_t expected : {1, 2, 3, 0}) {
        press(*mode, 0x4000);
        EXPECT_EQ(mode->selectedAnime(), expected);
    }
    press(*mode, 0x2000);
    EXPECT_EQ(mode->selectedAnime(), 3);
    mode->exit();
}

TEST_F(SsPreviewModeTest, LeftOnFrame0ShowsTheLastFrameAndRightWrapsBack)
{
    std::unique_ptr<LGameMode_test_preview_ssdata> mode = enterMode();
    press(*mode, 0x8000);
    EXPECT_EQ(int32_t(mode->layer()->framePosition()), 4);
    EXPECT_NE(mode->info()->text().find(u"frame    : 4 / 4"), std::u16string::npos);
    press(*mode, 0x10000);
    EXPECT_EQ(int32_t(mode->layer()->framePosition()), 0);
    press(*mode, 0x10000);
    EXPECT_EQ(int32_t(mode->layer()->framePosition()), 1);
    mode->exit();
}

TEST_F(SsPreviewModeTest, Holding0x1000HidesBothTextsAndBLeaves)
{
    std::unique_ptr<LGameMode_test_preview_ssdata> mode = enterMode();
    // The texts are hidden just while the button is down: the idle step after this one brings them
    // back.
    step(*mode, 0x1000);
    EXPECT_FALSE(mode->info()->isVisible());
    EXPECT_FALSE(mode->help()->isVisible());
    step(*mode, 0);
    EXPECT_TRUE(mode->info()->isVisible());
    EXPECT_TRUE(mode->help()->isVisible());
    step(*mode, 0x80000000u);
    EXPECT_EQ(mode->step(), 1000);
    // The loop ends on leaving step 1000 or after 40 steps, and the check below tells the two
    // apart.
    for (int32_t i = 0; i < 40 && mode->step() == 1000; ++i)
        step(*mode, 0);
    EXPECT_NE(mode->step(), 1000);
    mode->exit();
}

}
