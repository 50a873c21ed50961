#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/data/RJsonParser.h"
#include "engine/fs/RMemfsArchive.h"
#include "engine/render/RImageFileReader.h"
#include "engine/render/Rfnt1FontData.h"
#include "engine/render/Rfnt2FontData.h"
#include "engine/sound/RSoundData.h"
#include "engine/data/RJsonUtil.h"
#include "engine/scene/RAnimaPrototype.h"
#include "engine/scene/RSceneLoader.h"
#include "game/app/GameSoundTables.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/TovFieldLoader.h"
#include "game/play/collision/CTovFieldCol.h"
#include "layout/LAnimeData.h"
#include "layout/LSsBlock.h"
#include "platform/sys/SysUtf.h"
#include "script/TatEncodeContext.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/layout/ErrorRecorder.h"
#include "tests/support/TempDir.h"
#include "tools/datatree/DataTreeBuilder.h"

namespace {

using qx::tools::DataTreeBuilder;

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

rs_ptr<RMemBlock> memBlock(const std::string& bytes)
{
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(bytes.size()), 4);
    std::copy(bytes.begin(), bytes.end(), block->data());
    return block;
}

std::vector<std::string> filesBelow(const std::filesystem::path& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path().lexically_relative(folder).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Every output, built twice into fresh folders and once by the build step,
// has the same bytes; each tree holds the outputs and nothing else.
TEST(DataTreeBuildTest, BuildsAreByteIdentical)
{
    const DataTreeBuilder builder(QX_DATA_SOURCES);
    const std::vector<std::string> outputs = builder.outputs();
    ASSERT_FALSE(outputs.empty());
    const qx::test::TempDir first;
    const qx::test::TempDir second;
    std::string error;
    ASSERT_TRUE(builder.buildAll(first.path(), error)) << error;
    ASSERT_TRUE(builder.buildAll(second.path(), error)) << error;
    EXPECT_EQ(filesBelow(first.path()), outputs);
    EXPECT_EQ(filesBelow(second.path()), outputs);
    EXPECT_EQ(filesBelow(QX_DATA_TREE), outputs);
    for (const std::string& output : outputs) {
        const std::string bytes = fileText(first.path() / output);
        EXPECT_EQ(bytes, fileText(second.path() / output)) << output;
        EXPECT_EQ(bytes, fileText(std::filesystem::path(QX_DATA_TREE) / output)) << output;
    }
}

// A source that does not parse or describes nothing the writers know fails
// its output, naming the source and the fault; the tree keeps no such file.
TEST(DataTreeBuildTest, BadSourcesFailWithTheirReason)
{
    struct Case {
        const char* source;
        const char* text;
        const char* output;
        const char* reason;
    };
    const Case cases[] = {
        {"fsroot/joystick.ini", "{\"a\": }", "joystick.ini", "fsroot/joystick.ini: "},
        {"fsroot/common/app_info.rson", "{\"version\": \"1\"", "common/app_info.rson", "app_info.rson: "},
        {"gen/a.png.json", "{\"kind\": \"sound\"}", "a.png", "unknown kind \"sound\""},
        {"gen/a.png.json", "[1]", "a.png", "not a table"},
        {"gen/a.png.json", "{\"kind\": \"image\", \"width\": 4, \"height\": 4, \"fill\": \"flat\", \"colour\": \"FFF\"}",
         "a.png", "colour \"FFF\" is not eight hex digits"},
        {"gen/a.png.json", "{\"kind\": \"image\", \"width\": 0, \"height\": 4, \"fill\": \"flat\", \"colour\": \"FFFFFFFF\"}",
         "a.png", "width and height"},
        {"gen/a.png.json", "{\"kind\": \"image\", \"height\": 4, \"fill\": \"flat\", \"colour\": \"FFFFFFFF\"}", "a.png",
         "\"width\" missing"},
        {"gen/a.rson.json", "{\"kind\": \"anime\", \"textures\": [\"a.png\"], \"animes\": [[[0, \"x\"]]]}", "a.rson",
         "a list of numbers expected"},
        {"gen/a.bin.json", "{\"kind\": \"ss\", \"animes\": [{\"parts\": [\"p\"], \"frames\": [[3]], \"rate\": 60}]}",
         "a.bin", "names a key that does not exist"},
        {"gen/a.bin.json", "{\"kind\": \"ss\"}", "none.bin", "none.bin: no source"},
        {"gen/a.wav.json", "{\"kind\": \"wave\", \"rate\": 8000, \"ms\": 10, \"hertz\": 4000}", "a.wav",
         "hertz below half the rate"},
        {"gen/a.wav.json", "{\"kind\": \"wave\", \"rate\": 8000, \"ms\": 10, \"hertz\": 40, \"looped\": 1}",
         "a.wav", "\"looped\" is not true or false"},
        {"gen/a.col.json",
         "{\"kind\": \"hitMap\", \"bounds\": [0, 0, 9, 9], \"sections\": [{\"shapes\": [{\"points\": [[0, 0], [1, 0], "
         "[1, 1], [0, 1]], \"code\": 0}], \"lines\": [], \"objects\": []}]}",
         "a.col", "clockwise"},
        {"gen/a.col.json", "{\"kind\": \"hitMap\", \"bounds\": [0, 0, 9], \"sections\": []}", "a.col",
         "a list of 4 numbers expected"},
        {"gen/a.rscn.json", "{\"kind\": \"scene\", \"nodes\": [{\"name\": \"n\"}]}", "a.rscn",
         "a list of 3 numbers expected"},
        {"gen/a.rxanima.json", "{\"kind\": \"clips\", \"tracks\": [\"n\"], \"clips\": [{\"name\": \"c\", \"frames\": 0}]}",
         "a.rxanima", "1 to 10000 frames"},
        {"gen/a.memfs.json", "{\"kind\": \"memfs\", \"files\": [{\"path\": \"/x.wav\", \"file\": {}}]}",
         "a.memfs", "/x.wav: "},
    };
    for (const Case& c : cases) {
        const qx::test::TempDir sources;
        const qx::test::TempDir tree;
        sources.write(c.source, c.text);
        std::string error;
        EXPECT_FALSE(DataTreeBuilder(sources.path()).build(tree.path(), c.output, error)) << c.source;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
        EXPECT_FALSE(std::filesystem::exists(tree.path() / c.output)) << c.source;
    }
}

// The image fills and the printed name, read back through the engine's
// image reader.
TEST(DataTreeBuildTest, ImageFillsDecode)
{
    const qx::test::TempDir sources;
    const qx::test::TempDir tree;
    sources.write("gen/flat.png.json",
                  "{\"kind\": \"image\", \"width\": 3, \"height\": 2, \"fill\": \"flat\", \"colour\": \"FF0000FF\"}");
    sources.write("gen/checker.png.json", "{\"kind\": \"image\", \"width\": 4, \"height\": 4, \"fill\": \"checker\", "
                                          "\"cell\": 2, \"colours\": [\"FF000000\", \"FFFFFFFF\"]}");
    sources.write("gen/gradient.png.json", "{\"kind\": \"image\", \"width\": 5, \"height\": 1, \"fill\": "
                                           "\"gradient\", \"colours\": [\"FF000000\", \"FF0000FF\"]}");
    sources.write("gen/cells.png.json", "{\"kind\": \"image\", \"width\": 4, \"height\": 2, \"fill\": \"cells\", "
                                        "\"cell\": 2, \"columns\": 2, \"colour\": \"FF000010\", \"step\": 3}");
    sources.write("gen/labelled.rtex.json", "{\"kind\": \"image\", \"format\": \"rtex\", \"width\": 100, \"height\": "
                                            "12, \"fill\": \"flat\", \"colour\": \"FFFFFFFF\", \"label\": true}");
    std::string error;
    ASSERT_TRUE(DataTreeBuilder(sources.path()).buildAll(tree.path(), error)) << error;
    struct Probe {
        const char* file;
        uint32_t width, height;
        int32_t x, y;
        uint8_t red;
    };
    for (const Probe& p : {Probe{"flat.png", 3, 2, 2, 1, 0xFF}, Probe{"checker.png", 4, 4, 2, 0, 0xFF},
                           Probe{"checker.png", 4, 4, 2, 2, 0x00}, Probe{"gradient.png", 5, 1, 2, 0, 0x7F},
                           Probe{"cells.png", 4, 2, 3, 1, 0x13},
                           Probe{"labelled.rtex", 100, 12, 2, 2, 0x00}, Probe{"labelled.rtex", 100, 12, 1, 1, 0xFF},
                           Probe{"labelled.rtex", 100, 12, 2, 11, 0xFF}}) {
        const rs_ptr<RImageFileReader> reader = RImageFileReader::create(memBlock(fileText(tree.path() / p.file)));
        ASSERT_TRUE(reader) << p.file;
        reader->unpack(0, 16);
        RImageDesc desc;
        const rs_ptr<RMemBlock> pixels = reader->describe(desc);
        ASSERT_TRUE(pixels) << p.file;
        EXPECT_EQ(desc.width, p.width) << p.file;
        EXPECT_EQ(desc.height, p.height) << p.file;
        // Decoded as BGRA.
        const uint8_t* texel = desc.row(p.y) + p.x * 4;
        EXPECT_EQ(texel[2], p.red) << p.file << " at " << p.x << ", " << p.y;
    }
}

class DataTreeWalkTest : public FsTestRoot {
protected:
    ErrorRecorder errors;
};

// Every file of the built tree opens through the reader the game uses;
// every script compiles with no error or warning.
TEST_F(DataTreeWalkTest, EveryFileReadsThroughItsReader)
{
    std::string error;
    ASSERT_TRUE(DataTreeBuilder(QX_DATA_SOURCES).buildAll(root(), error)) << error;
    for (const std::string& file : filesBelow(root())) {
        const rs_ptr<RMemBlock> block = memBlock(fileText(root() / file));
        const std::string extension = std::filesystem::path(file).extension().string();
        if (extension == ".rson" || extension == ".json" || extension == ".ini") {
            std::u16string detail;
            const RJsonValue document = RJsonParser::parse(block->data(), static_cast<size_t>(block->size()), &detail);
            EXPECT_TRUE(detail.empty()) << file << ": " << qx::sys::utf16ToUtf8(detail);
            if (document.get(u"@fileType").stringView() == u"LAnimeData") {
                LAnimeData anime;
                EXPECT_TRUE(anime.load(qx::sys::utf8ToUtf16("/" + file), block)) << file;
                EXPECT_GT(anime.getFrameCount(0), 0) << file;
            }
        } else if (extension == ".png" || extension == ".rtex") {
            const rs_ptr<RImageFileReader> reader = RImageFileReader::create(block);
            ASSERT_TRUE(reader) << file;
            // Stored pixels describe themselves; a PNG's are decoded first.
            if (extension == ".png") {
                EXPECT_TRUE(reader->unpack(0, 16)) << file;
            }
            RImageDesc desc;
            EXPECT_TRUE(reader->describe(desc) && desc.width > 0) << file;
        } else if (extension == ".bin") {
            LSsBlock ss(block->data(), static_cast<size_t>(block->size()));
            EXPECT_TRUE(ss.check()) << file;
            EXPECT_GT(ss.animeCount(), 0) << file;
        } else if (extension == ".txt" && file.starts_with("common/script_tat/")) {
            std::vector<uint8_t> image;
            testing::internal::CaptureStderr();
            EXPECT_TRUE(TatEncodeContext::compileFile(qx::sys::utf8ToUtf16("/" + file), image)) << file;
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << file;
            EXPECT_FALSE(image.empty()) << file;
        } else if (extension == ".col") {
            CTovFieldCol hitMap;
            EXPECT_TRUE(hitMap.parse(block->data(), static_cast<size_t>(block->size()))) << file;
        } else if (extension == ".rxanima") {
            RNodeUtil::RAnimaPrototype::NamedList clips;
            EXPECT_TRUE(RNodeUtil::RAnimaPrototype::read(clips, RJsonUtil::parse(block))) << file;
            EXPECT_FALSE(clips.empty()) << file;
        } else if (extension == ".rscn" || extension == ".rxscene") {
            EXPECT_TRUE(RSceneLoader::load(qx::sys::utf8ToUtf16("/" + file), RSceneOptions())) << file;
        } else if (extension == ".wav") {
            RSoundData sound;
            EXPECT_TRUE(sound.loadFromMemory(block, 0)) << file;
        } else if (file.ends_with(".font.memfs")) {
            EXPECT_TRUE(qx::fmt_rfnt2::FontData(block).isValid()) << file;
        } else if (extension == ".memfs") {
            EXPECT_GT(RMemfsArchive::entryCount(block), 0) << file;
        } else if (extension == ".fnt") {
            EXPECT_TRUE(qx::fmt_rfnt1::FontData(block, nullptr).isValid()) << file;
        } else {
            ADD_FAILURE() << file << ": no reader for this kind";
        }
    }
    EXPECT_TRUE(errors.shown.empty());
}

// The message fonts of every language draw every character of the texts
// and the scripts, so that no text falls back to a missing-glyph box.
TEST_F(DataTreeWalkTest, TheMessageFontsDrawEveryCharacterOfTheTexts)
{
    std::string error;
    ASSERT_TRUE(DataTreeBuilder(QX_DATA_SOURCES).buildAll(root(), error)) << error;
    std::u16string characters;
    for (const char* language : {"en", "ja", "ko", "zh-TW"})
        characters += qx::sys::utf8ToUtf16(fileText(std::filesystem::path(QX_DATA_SOURCES) / "text" / (std::string(language) + ".json")));
    for (const std::string& file : filesBelow(root() / "common" / "script_tat"))
        characters += qx::sys::utf8ToUtf16(fileText(root() / "common" / "script_tat" / file));
    for (const char* name : {"message", "message_en", "message_zhtw", "message_kr"}) {
        const qx::fmt_rfnt2::FontData font(memBlock(fileText(root() / "spec_win/font" / (std::string(name) + ".font.memfs"))));
        ASSERT_TRUE(font.isValid()) << name;
        for (const char16_t c : characters) {
            if (c >= u' ') {
                EXPECT_GE(font.getGlyphIndex(c), 0) << name << " lacks U+" << std::hex << uint32_t(c);
            }
        }
    }
}

// A character that no face draws fails the font, naming it.
TEST(DataTreeBuildTest, AFontWithoutACharacterFails)
{
    const qx::test::TempDir sources;
    const qx::test::TempDir tree;
    sources.write("text.txt", "\xF3\xB0\x80\x80");
    sources.write("gen/a.font.memfs.json", "{\"kind\": \"font\", \"size\": 12, \"faces\": "
                                            "[\"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\"], \"inputs\": [\"text.txt\"]}");
    std::string error;
    EXPECT_FALSE(DataTreeBuilder(sources.path()).build(tree.path(), "a.font.memfs", error));
    EXPECT_NE(error.find("no face draws U+D"), std::string::npos) << error;
}

// Every field of the field list finds its scenes and its hit map.
TEST_F(DataTreeWalkTest, EveryFieldHasItsFiles)
{
    std::string error;
    ASSERT_TRUE(DataTreeBuilder(QX_DATA_SOURCES).buildAll(root(), error)) << error;
    TovFieldLoader fields;
    fields.parse(memBlock(fileText(root() / qx::sys::utf16ToUtf8(TovFieldLoader::kSetupFile).substr(1))));
    ASSERT_TRUE(fields.find(1000)) << "the menu background";
    EXPECT_GE(fields.fields().size(), 2u) << "a play field";
    for (const auto& [id, field] : fields.fields()) {
        const std::filesystem::path folder =
            root() / qx::sys::utf16ToUtf8(CTovFieldWorld::kFieldFolder + field->fieldFolder).substr(1);
        for (const std::u16string& scene : field->sceneRscn)
            EXPECT_TRUE(std::filesystem::is_regular_file(folder / qx::sys::utf16ToUtf8(scene))) << id;
        if (!field->col.empty()) {
            EXPECT_TRUE(std::filesystem::is_regular_file(folder / qx::sys::utf16ToUtf8(field->col))) << id;
        }
    }
}

// Every row of the sound tables that names a file finds it in the tree and
// decodes it; the music loops.
TEST_F(DataTreeWalkTest, EverySoundRowHasItsFile)
{
    std::string error;
    ASSERT_TRUE(DataTreeBuilder(QX_DATA_SOURCES).buildAll(root(), error)) << error;
    const GameSound::PackageEntry& package = GameSound::packageTable()[1];
    const rs_ptr<RMemBlock> document =
        memBlock(fileText(root() / qx::sys::utf16ToUtf8(package.folder + u"/" + package.fileName).substr(1)));
    for (const GameSound::SoundFileEntry& row : GameSound::soundFileTable()) {
        if (row.package == 0)
            continue;
        const std::u16string path = u"/" + row.name + package.extension;
        const rs_ptr<RMemBlock> entry = RMemfsArchive::readEntry(document, nullptr, RMemBlock_heap::create, path);
        RSoundData sound;
        EXPECT_TRUE(entry && sound.loadFromMemory(entry, 0)) << qx::sys::utf16ToUtf8(path);
        EXPECT_FALSE(sound.desc().loop) << qx::sys::utf16ToUtf8(path);
    }
    for (const GameSound::BgmTableEntry& row : GameSound::bgmTable()) {
        if (row.path.empty())
            continue;
        RSoundData sound;
        EXPECT_TRUE(sound.loadFromMemory(memBlock(fileText(root() / qx::sys::utf16ToUtf8(row.path).substr(1))), 0))
            << qx::sys::utf16ToUtf8(row.path);
        EXPECT_TRUE(sound.desc().loop) << qx::sys::utf16ToUtf8(row.path);
    }
}

}
