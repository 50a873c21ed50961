#pragma once
// The menus' data for the top-menu and quest-list tests: quest rows that
// stand in for the compiled quest table, and the system UI's SS animations
// in a data tree. Programs that use it link qx_tool_anime and qx_tool_ss.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/app/GameAppCaches.h"
#include "game/app/TovPlayTables.h"
#include "tools/anime/LAnimeDataWriter.h"
#include "tools/ss/LSsDataWriter.h"

namespace qx::test {

class TopMenuFixture {
public:
    static constexpr uint16_t kAnimeCount = 161;
    // The menus' own animations run this many frames; the others one.
    static constexpr uint16_t kMenuFrames = 60;

    TopMenuFixture() : m_rows(TovQuestTable::kRowCount) { TovQuestTable::setRows(m_rows); }
    ~TopMenuFixture() { TovQuestTable::setRows({}); }
    TopMenuFixture(const TopMenuFixture&) = delete;
    TopMenuFixture& operator=(const TopMenuFixture&) = delete;

    // A quest row of that kind ("quest type") and character whose start
    // script is `script` under the script folder.
    TovQuestInfo& addQuest(int32_t id, uint8_t kind, int16_t character = 1, std::u16string script = u"quest/q.txt")
    {
        TovQuestInfo& row = m_rows[size_t(id)];
        row.id = u"QUEST_" + std::u16string(1, char16_t(u'A' + id % 26)) + std::u16string(1, char16_t(u'0' + id % 10));
        row.goalKey = u"thumb";
        row.startScript = std::move(script);
        row.questType = kind;
        row.questCounter = character;
        return row;
    }

    // The system UI's cells (anime row 6) and SS block (SS row 0): every
    // animation has the parts the menus name; animations 3..67 and 88..160
    // run kMenuFrames frames.
    static void writeSystemUi(const std::filesystem::path& fsroot)
    {
        using qx::tools::LAnimeDataWriter;
        using qx::tools::LSsDataWriter;
        const std::vector<uint8_t> picture =
            LAnimeDataWriter::rtexAtlas(8, 8, [](int32_t, int32_t) { return 0xFF808080u; });
        write(fsroot, "/spec_win/ssdata/sys_ui/sys_ui.rtex", std::string(picture.begin(), picture.end()));
        LAnimeDataWriter::Document cells;
        cells.animes.assign(kAnimeCount, {{0, 0, 8, 8}});
        write(fsroot, std::u16string(g_animeDataTable[6].path), LAnimeDataWriter::text(cells));
        LSsDataWriter::Block block;
        LSsDataWriter::Key key;
        key.width = key.height = 8;
        block.keys = {key};
        for (uint16_t anime = 0; anime < kAnimeCount; ++anime) {
            const bool menu = (anime >= 3 && anime <= 67) || (anime >= 88 && anime <= 160);
            LSsDataWriter::Anime a;
            a.parts = {{"tov_ui_titlemenu_carsol", 0, 0, 0}, {"picture", 0, 0, 0}, {"tov_ui_newrecordicon", 0, 0, 0}};
            a.frames.assign(menu ? kMenuFrames : 1, {0});
            block.animes.push_back(a);
        }
        const std::vector<uint8_t> ss = LSsDataWriter::write(block);
        write(fsroot, std::u16string(g_ssDataTable[0].path), std::string(ss.begin(), ss.end()));
    }

private:
    static void write(const std::filesystem::path& fsroot, const std::u16string& enginePath, const std::string& bytes)
    {
        write(fsroot, std::string(enginePath.begin(), enginePath.end()), bytes);
    }
    static void write(const std::filesystem::path& fsroot, const std::string& enginePath, const std::string& bytes)
    {
        const std::filesystem::path file = fsroot / enginePath.substr(1);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    std::vector<TovQuestInfo> m_rows;
};

}
