/*
 * Anime and SS data are fetched by table row through the application's caches, and these tests
 * check which rows are shared, held or read again. The fixture writes one small valid file at each
 * table path. A test then deletes the tree, so a request that still succeeds must have been served
 * from memory.
 */
#include <gtest/gtest.h>

#include "game/app/GameApp.h"
#include "layout/LSsLayer.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/layout/ErrorRecorder.h"
#include "tools/anime/LAnimeDataWriter.h"
#include "tools/ss/LSsDataWriter.h"

namespace {

class GameAppCachesTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        qx::tools::LAnimeDataWriter::Document document;
        document.texturePaths = std::vector<std::u16string>{};
        document.animes = {{{0, 0, 8, 8}}};
        const std::string anime = qx::tools::LAnimeDataWriter::text(document);
        for (const AnimeDataTableEntry& entry : g_animeDataTable)
            put(entry.path, anime);
        qx::tools::LSsDataWriter::Block block;
        block.keys = {qx::tools::LSsDataWriter::Key{}};
        block.animes = {{{{"body", 0, 0, 0}}, {{0}}, 60}};
        const std::vector<uint8_t> ss = qx::tools::LSsDataWriter::write(block);
        for (const SsDataTableEntry& entry : g_ssDataTable)
            put(entry.path, std::string(ss.begin(), ss.end()));
    }
    void TearDown() override
    {
        // The application is a member and outlives this call, so its caches are emptied by hand
        // before the file system goes.
        app.releaseCaches();
        FsTestRoot::TearDown();
    }

    // Takes the data tree away: only what is held stays reachable.
    void removeFiles()
    {
        std::filesystem::remove_all(root() / "spec_win");
        std::filesystem::remove_all(root() / "spec_opx3");
        // Resolved paths are remembered, so the memory is cleared along with the files it points
        // to.
        RPathResolver::clearCache();
    }

    GameApp app;
};

TEST_F(GameAppCachesTest, RowsAreSharedWhileHeldAndLoadAnewAfterwards)
{
    rs_ptr<LAnimeData> first;
    rs_ptr<LAnimeData> second;
    app.getAnimeData(first, 13);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isLoaded());
    // Both requests give the same object, and the cache itself does not keep it alive: once both
    // pointers are reset the row is gone.
    EXPECT_EQ(app.getAnimeData(second, 13).get(), first.get());
    first = nullptr;
    second = nullptr;
    // Nothing holds the row any more: the next request reads the file again.
    removeFiles();
    rs_ptr<LAnimeData> third;
    EXPECT_FALSE(app.getAnimeData(third, 13));

    // A row outside the table, negative ones included, gives null from both calls.
    for (int32_t row : {48, -1, 1000}) {
        rs_ptr<LAnimeData> data;
        rs_ptr<RMemBlock> block;
        EXPECT_FALSE(app.getAnimeData(data, row)) << row;
        EXPECT_FALSE(app.loadAnimeData(block, row)) << row;
    }
    rs_ptr<RMemBlock> block;
    EXPECT_FALSE(app.getSsData(block, 40));
    EXPECT_FALSE(app.getSsData(block, -1));
}

TEST_F(GameAppCachesTest, PreloadHoldsItsRows)
{
    // Row 2's file does not build: an error shows when, and only when, it is built.
    qx::tools::LAnimeDataWriter::Document unbuildable;
    unbuildable.version = 102;
    put(g_animeDataTable[2].path, qx::tools::LAnimeDataWriter::text(unbuildable));
    ErrorRecorder errors;
    app.preloadCaches();
    // No error yet means that the preload kept row 2's bytes without building them.
    EXPECT_TRUE(errors.shown.empty());
    removeFiles();
    for (int32_t row = 0; row < kAnimeDataRows; ++row) {
        rs_ptr<LAnimeData> data;
        rs_ptr<RMemBlock> file;
        const bool built = row <= 1 || (row >= 3 && row <= 8) || row == 11 || row == 44 || row == 46 || row == 47;
        EXPECT_EQ(bool(app.getAnimeData(data, row)), built) << row;
        // The raw file is only there for row 2. Rows that were built do not keep their file, and
        // the others were not loaded at all.
        EXPECT_EQ(bool(app.loadAnimeData(file, row)), row == 2) << row;
    }
    // Row 2 kept only its file, read on request after the tree was gone.
    EXPECT_EQ(errors.shown.size(), 1u);
    for (int32_t row = 0; row < kSsDataRows; ++row) {
        rs_ptr<RMemBlock> block;
        const bool held = row <= 2 || row == 5 || row == 38;
        EXPECT_EQ(bool(app.getSsData(block, row)), held) << row;
    }

    // SS layers made by row take the held block.
    rs_ptr<LSsLayer> layer = new LSsLayer(0, 0, nullptr, 5);
    EXPECT_FALSE(layer->isEmpty());
    EXPECT_EQ(layer->dataIndex(), 5);
    rs_ptr<LSsLayer> missing = new LSsLayer(0, 0, nullptr, 3);
    EXPECT_TRUE(missing->isEmpty());
    app.releaseCaches();
    // The first layer is still alive here, yet a new layer for the same row finds nothing once the
    // caches are released.
    rs_ptr<LSsLayer> unserved = new LSsLayer(0, 0, nullptr, 5);
    EXPECT_TRUE(unserved->isEmpty());
}

} // namespace
