#include <gtest/gtest.h>

#include "engine/core/RByteReader.h"
#include "engine/core/RMemBlock.h"
#include "script/TatVM.h"
#include "tests/script/TatVMTestSupport.h"

using script_test::assemble;

namespace {

const char* const kSource = R"(
.name "parse.txt"
.global g
.include "inc.txt"
.array a i:5 s:"in array"
.label here
    pushs "text"
    setg g
    ret
.function f
    ret
)";

void patch(std::vector<uint8_t>& image, size_t offset, uint32_t word)
{
    for (size_t i = 0; i < 4; ++i)
        image.at(offset + i) = static_cast<uint8_t>(word >> (8 * i));
}

uint32_t wordAt(const std::vector<uint8_t>& image, size_t offset)
{
    uint32_t v = 0;
    RByteReader(image.data(), image.size()).peekLE(offset, v);
    return v;
}

struct Parsed {
    bool ok;
    std::vector<std::u16string> messages;
};

Parsed parse(const std::vector<uint8_t>& image)
{
    TatVM vm;
    Parsed parsed{false, {}};
    vm.messages().setHook([&](std::u16string_view text) { parsed.messages.emplace_back(text); });
    TatModule module(u"/script_tat/parse.txt");
    const RMemBlock_unsafe block(image.data(), static_cast<int32_t>(image.size()));
    parsed.ok = vm.parseBytecode(block, module);
    return parsed;
}

} // namespace

TEST(TatParseBytecodeTest, ReadsTheTables)
{
    const std::vector<uint8_t> image = assemble(kSource);
    TatVM vm;
    TatModule module(u"/script_tat/parse.txt");
    const RMemBlock_unsafe block(image.data(), static_cast<int32_t>(image.size()));
    ASSERT_TRUE(vm.parseBytecode(block, module));
    const TatModuleTables& t = *module.tables;
    EXPECT_EQ(module.header.name(), u"parse.txt");
    EXPECT_EQ(t.dataSize, module.header.code - 160);
    EXPECT_EQ(t.strings.at(0), u"");
    ASSERT_EQ(t.functions.size(), 2u);
    EXPECT_EQ(t.strings.at(t.functions[1].name), u"f");
    EXPECT_EQ(t.functions[1].codeOffset, 11u);
    ASSERT_EQ(t.arrays.size(), 1u);
    EXPECT_EQ(t.arrays[0].count, 2u);
    EXPECT_EQ(t.elements.at(0), tatvalue::makeInt(5));
    EXPECT_EQ(t.strings.at(t.globals.at(0)), u"g");
    EXPECT_EQ(t.strings.at(t.includes.at(0)), u"inc.txt");
    EXPECT_EQ(t.strings.at(t.labels.at(0).name), u"here");
    EXPECT_EQ(module.code->size(), 12u);
    EXPECT_EQ(module.code->cursor, module.code->end);
    // The gap before the string data holds the fill word; the others 0.
    const uint32_t tablesEnd = wordAt(image, 60) + 4;
    ASSERT_LT(tablesEnd, wordAt(image, 64));
    EXPECT_EQ(wordAt(image, tablesEnd), 0x02000000u);
    EXPECT_EQ(wordAt(image, 64) % 16, 0u);
    EXPECT_EQ(wordAt(image, 68) % 16, 0u);
    EXPECT_EQ(wordAt(image, 72) % 16, 0u);
}

TEST(TatParseBytecodeTest, RefusesBadImages)
{
    const std::vector<uint8_t> good = assemble(kSource);
    const std::u16string size = u"バイトコードのファイルサイズが異常です\n";
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        std::vector<std::u16string> messages;
    };
    std::vector<Case> cases;
    cases.push_back({"under 16 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 15),
                     {u"バイトコードファイルの読み込み中にエラーがありました\n"}});
    std::vector<uint8_t> image = good;
    patch(image, 0, 0xC0DEABC2);
    cases.push_back({"magic", image, {u"バイトコードファイルではありません\n"}});
    image = good;
    patch(image, 8, 101);
    cases.push_back({"version 101", image,
                     {u"バイトコードの形式バージョンが異なります\n", u"読み込み可能なバージョン：1.00\n",
                      u"バイトコードのバージョン：1.01\n"}});
    image = good;
    patch(image, 12, 161);
    cases.push_back({"header size 161", image, {size}});
    cases.push_back({"header past the file", std::vector<uint8_t>(good.begin(), good.begin() + 100), {size}});
    const uint32_t code = wordAt(good, 72);
    cases.push_back({"data cut", std::vector<uint8_t>(good.begin(), good.begin() + code - 1), {}});
    cases.push_back({"code cut", std::vector<uint8_t>(good.begin(), good.end() - 1), {}});
    image = good;
    patch(image, 72, 100);
    cases.push_back({"code before the header end", image, {size}});
    // String 1's offset points past the string data.
    image = good;
    patch(image, wordAt(good, 40) + 8, code);
    cases.push_back({"string past its data", image, {size}});
    // A string whose 0 unit is missing.
    image = good;
    patch(image, wordAt(good, 40) + 12, wordAt(good, wordAt(good, 40) + 12) - 2);
    cases.push_back({"string without its 0 unit", image, {size}});
    image = good;
    patch(image, wordAt(good, 56) + 4, 13);
    cases.push_back({"label past the code", image, {size}});
    image = good;
    patch(image, wordAt(good, 48) + 12 + 4, 1000);
    cases.push_back({"function past the code", image, {size}});
    image = good;
    patch(image, wordAt(good, 48) + 12, 50);
    cases.push_back({"function name past the strings", image, {size}});
    image = good;
    patch(image, wordAt(good, 52), 99);
    cases.push_back({"global name past the strings", image, {size}});
    image = good;
    patch(image, wordAt(good, 44) + 4, 0x10000000);
    cases.push_back({"array past its data", image, {size}});
    image = good;
    patch(image, 16, 0x7FFFFFFF);
    cases.push_back({"string table past the data", image, {size}});
    image = good;
    patch(image, 60, code);
    cases.push_back({"include table past the data", image, {size}});
    for (const Case& c : cases) {
        const Parsed parsed = parse(c.image);
        EXPECT_FALSE(parsed.ok) << c.name;
        EXPECT_EQ(parsed.messages, c.messages) << c.name;
    }
}
