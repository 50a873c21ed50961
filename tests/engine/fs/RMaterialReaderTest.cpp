/*
 * Parses material JSON and checks the texture entries that RMaterialReader derives from it. Each
 * element of the "texture" array becomes one entry, with its path joined to the material's folder
 * and with defaults for whatever is missing or not recognised.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/RJsonParser.h"
#include "engine/fs/RMaterialReader.h"

namespace {

RJsonValue parse(const std::string& text)
{
    return RJsonParser::parse(text.data(), text.size());
}

}

TEST(RMaterialReader, ReadsTheTextureEntries)
{
    const RJsonValue material = parse(R"({"texture": [
        {"filePath": "body.rtex", "filter": "NEAREST", "wrap": "CLAMP"},
        {"filePath": "/abs/face.PNG", "wrap": "MIRROR"},
        {"filePath": "eye.RTX", "wrap": "clamp", "filter": "nearest"},
        {"filePath": ""},
        {"wrap": "REPEAT"},
        {"filePath": "sub/../skin.tga", "wrap": 1}
    ]})");
    const auto entries = RMaterialReader::readEntries(material, u"/model/hero", 3);
    ASSERT_EQ(entries.size(), 6u);
    struct Expected {
        std::u16string path;
        uint32_t flags;
        bool nearest;
        RMaterialReader::Wrap wrap;
    };
    // Extensions are matched without regard to case: .rtex and .RTX turn the passed flags 3 into
    // 12, other files keep 3. Filter and wrap names must match exactly, so "clamp" and the number
    // 1 both fall back to kRepeat. An empty filePath stays empty instead of becoming the folder.
    const Expected expected[] = {
        {u"/model/hero/body.rtex", 12, true, RMaterialReader::kClamp},
        {u"/abs/face.PNG", 3, false, RMaterialReader::kMirror},
        {u"/model/hero/eye.RTX", 12, false, RMaterialReader::kRepeat},
        {u"", 3, false, RMaterialReader::kRepeat},
        {u"", 3, false, RMaterialReader::kRepeat},
        {u"/model/hero/skin.tga", 3, false, RMaterialReader::kRepeat},
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].path, expected[i].path) << i;
        EXPECT_EQ(entries[i].textureFlags, expected[i].flags) << i;
        EXPECT_EQ(entries[i].nearest, expected[i].nearest) << i;
        EXPECT_EQ(entries[i].wrap, expected[i].wrap) << i;
    }
}

TEST(RMaterialReader, GivesOneEntryPerElement)
{
    // An object in place of the array yields no entries, just like a missing key.
    EXPECT_TRUE(RMaterialReader::readEntries(parse(R"({"texture": {}})"), u"/m", 0).empty());
    EXPECT_TRUE(RMaterialReader::readEntries(parse(R"({})"), u"/m", 0).empty());
    // The empty element still gets an entry, so positions in the result match those in the JSON.
    EXPECT_EQ(RMaterialReader::readEntries(parse(R"({"texture": [{"filePath": "a.rtex"}, {}]})"), u"/m", 0).size(), 2u);
}
