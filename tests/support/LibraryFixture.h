#pragma once
// The collection screens' data: item and library-enemy rows that stand in
// for the compiled tables, the items' small thumbnails in a data tree, and
// the first-visit event scripts, the stock gathered in the play and the
// result animations of making and eating. Programs that use it link
// qx_tool_anime and qx_tool_ss.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/RStringUtil.h"
#include "engine/fs/RResourceUtil.h"
#include "game/app/GameAppCaches.h"
#include "game/app/LGameData.h"
#include "game/app/TovBackpack.h"
#include "game/app/TovPlayTables.h"
#include "tools/anime/LAnimeDataWriter.h"
#include "tools/ss/LSsDataWriter.h"

namespace qx::test {

class LibraryFixture {
public:
    LibraryFixture() : m_items(TovItemTable::kCount), m_enemies(TovLibraryEnemyTable::kCount)
    {
        for (int32_t k = 0; k < TovItemTable::kCount; ++k)
            m_items[size_t(k)].id = RStringUtil::format(u"ITEM_%04d", k);
        for (int32_t k = 0; k < TovLibraryEnemyTable::kCount; ++k)
            m_enemies[size_t(k)].id = RStringUtil::format(u"ENEMY_%04d", k);
        TovItemTable::setRows(m_items);
        TovLibraryEnemyTable::setRows(m_enemies);
    }
    ~LibraryFixture()
    {
        TovItemTable::setRows({});
        TovLibraryEnemyTable::setRows({});
    }
    LibraryFixture(const LibraryFixture&) = delete;
    LibraryFixture& operator=(const LibraryFixture&) = delete;

    // An item of that library kind (1 ingredient, 2 dish, 3 and 4 treasure)
    // with a picture name and a sort key.
    TovItemInfo& addItem(int32_t row, uint8_t kind, uint16_t sortKey = 0)
    {
        TovItemInfo& item = m_items[size_t(row)];
        item.iconName = RStringUtil::format(u"item_%03d", row);
        item.kind = kind;
        item.sortKey = sortKey;
        return item;
    }
    // A listed creature (kind 1) or plant (kind 2) with a name and a picture.
    TovLibraryEnemyInfo& addEnemy(int32_t row, uint16_t kind, int32_t sortKey = 0)
    {
        TovLibraryEnemyInfo& enemy = m_enemies[size_t(row)];
        enemy.kind = kind;
        enemy.name = RStringUtil::format(u"enemy %d", row);
        enemy.picture = RStringUtil::format(u"cap_1/enemy_%03d", row);
        enemy.order = sortKey;
        return enemy;
    }
    TovItemInfo& item(int32_t row) { return m_items[size_t(row)]; }

    // The item's small thumbnail, 8 x 8.
    void writeThumbnail(const std::filesystem::path& fsroot, int32_t row) const
    {
        const std::vector<uint8_t> bytes =
            qx::tools::LAnimeDataWriter::rtexAtlas(8, 8, [](int32_t, int32_t) { return 0xFFFFFFFFu; });
        const std::u16string path = u"/spec_win/ui/item/small/" + m_items[size_t(row)].iconName + u".rtex";
        put(fsroot, std::string(path.begin(), path.end()), std::string(bytes.begin(), bytes.end()));
    }
    // An event script under the script folder that ends at once.
    static void writeScript(const std::filesystem::path& fsroot, const std::u16string& name)
    {
        const std::u16string path = RResourceUtil::scriptPath(name);
        put(fsroot, "/" + std::string(path.begin(), path.end()), "end\n");
    }

    // `count` units of the item gathered in this play: in the backpack's
    // stock and in the play data's count.
    static void gather(LGameData& data, int32_t item, int32_t count)
    {
        const std::string json = "[{\"EnemyID\":" + std::to_string(1000 + item) +
                                 ",\"ItmeID\":" + std::to_string(item) + ",\"Amount\":1}]";
        GamePlay::TovBackpack& backpack = *data.getBackpack();
        backpack.clearEnemyItemLists();
        backpack.loadEnemyItemList(rs_ptr<RMemBlock>(new RMemBlock_unsafe(json.data(), int32_t(json.size()))));
        for (int32_t n = 0; n < count; ++n)
            backpack.addCapturedEnemyItems(data, 1000 + item);
    }
    // The make (SS row 7, cells 13) and eat (SS row 8, cells 14) result
    // animations: three animations of `frames` frames with the parts 0 and 1.
    static void writeResultAnimations(const std::filesystem::path& fsroot, uint16_t frames)
    {
        using qx::tools::LAnimeDataWriter;
        using qx::tools::LSsDataWriter;
        LAnimeDataWriter::Document cells;
        cells.animes.assign(3, {{0, 0, 8, 8}});
        LSsDataWriter::Block block;
        LSsDataWriter::Key key;
        key.width = key.height = 8;
        block.keys = {key};
        for (int32_t anime = 0; anime < 3; ++anime) {
            LSsDataWriter::Anime a;
            a.parts = {{"base", 0, 0, 0}, {"picture", 0, 0, 0}};
            a.frames.assign(frames, {0});
            block.animes.push_back(a);
        }
        const std::vector<uint8_t> ss = LSsDataWriter::write(block);
        for (const auto& [ssRow, cellRow] : {std::pair{7, 13}, std::pair{8, 14}}) {
            const std::u16string cellPath = g_animeDataTable[size_t(cellRow)].path;
            const std::string cellFile(cellPath.begin(), cellPath.end());
            put(fsroot, cellFile, LAnimeDataWriter::text(cells));
            const std::vector<uint8_t> picture =
                LAnimeDataWriter::rtexAtlas(8, 8, [](int32_t, int32_t) { return 0xFFFFFFFFu; });
            put(fsroot, cellFile.substr(0, cellFile.size() - 5) + ".rtex", std::string(picture.begin(), picture.end()));
            const std::u16string ssPath = g_ssDataTable[size_t(ssRow)].path;
            put(fsroot, std::string(ssPath.begin(), ssPath.end()), std::string(ss.begin(), ss.end()));
        }
    }

private:
    static void put(const std::filesystem::path& fsroot, const std::string& enginePath, const std::string& bytes)
    {
        const std::filesystem::path file = fsroot / enginePath.substr(enginePath.find_first_not_of('/'));
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    std::vector<TovItemInfo> m_items;
    std::vector<TovLibraryEnemyInfo> m_enemies;
};

}
