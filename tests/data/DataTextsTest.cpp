#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/data/RJsonParser.h"
#include "game/app/TextTable.h"
#include "platform/sys/SysUtf.h"
#include "tools/texttable/TextTableWriter.h"

namespace {

std::vector<uint8_t> bytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Each text of text/ is what the embedded table gives in its language.
TEST(DataTextsTest, TheEmbeddedTableHoldsTheTextsInTheirLanguages)
{
    // The text table's language numbers: 0 English, 1 Japanese, 2
    // Traditional Chinese, 3 Korean.
    const std::pair<const char*, int32_t> languages[] = {{"en", 0}, {"ja", 1}, {"zh-TW", 2}, {"ko", 3}};
    for (const auto& [name, language] : languages) {
        std::ifstream in(std::filesystem::path(QX_DATA_SOURCES) / "text" / (std::string(name) + ".json"));
        const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const RJsonValue texts = RJsonParser::parse(file.data(), file.size());
        ASSERT_GT(texts.count(), 0) << name;
        for (auto member = texts.tableBegin(); member != texts.tableEnd(); ++member)
            EXPECT_EQ(TextTable::uiText(TextTable::tables(), member.key(), language), member.value().toString())
                << name << " " << qx::sys::utf16ToUtf8(member.key());
    }
    EXPECT_EQ(TextTable::uiText(TextTable::tables(), u"QUEST_MENU:INFO_BestTime", 3), u"[ko] QUEST_MENU:INFO_BestTime");
}

TEST(DataTextsTest, ATextFileThatDoesNotFitFails)
{
    const std::pair<const char*, const char*> cases[] = {
        {"{\"NO_SUCH:KEY\": \"x\"}", "NO_SUCH:KEY: no row of this key"},
        {"{\"QUEST_MENU:INFO_BestTime\": 3}", "QUEST_MENU:INFO_BestTime: not a text"},
        {"[\"QUEST_MENU:INFO_BestTime\"]", "not a table of key and text"},
        {"{\"QUEST_MENU:INFO_BestTime\": ", ""},
    };
    for (const auto& [text, reason] : cases) {
        std::vector<TextTableWriter::Row> rows = TextTableWriter::uiRows();
        std::string error;
        EXPECT_FALSE(TextTableWriter::applyTexts(rows, 5, bytesOf(text), error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << " gave: " << error;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}
