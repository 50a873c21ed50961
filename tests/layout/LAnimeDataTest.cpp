/*
 * Loads animation definitions in their three forms, JSON text, binary and the plain text table,
 * and checks the frames, texture names and error messages that come out. Documents are built with
 * the writer, turned into a memory block and passed to load with a path; some tests put real files
 * under the test root instead. An ErrorRecorder in the fixture catches what the loader shows, so a
 * test can tell a failure with a message from a silent one.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/RSystem.h"
#include "layout/LAnimeData.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/layout/ErrorRecorder.h"
#include "tools/anime/LAnimeDataWriter.h"

namespace {

using W = qx::tools::LAnimeDataWriter;

rs_ptr<RMemBlock> textBlock(const std::string& bytes)
{
    // The block is exactly as long as the text and has no closing zero, so the loader must go by
    // the size.
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(bytes.size()), 4);
    std::copy(bytes.begin(), bytes.end(), block->data());
    return block;
}

std::string bytesOf(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

W::Document oneAnime(std::vector<std::vector<int32_t>> frames)
{
    W::Document document;
    document.texturePaths = std::vector<std::u16string>{u"atlas.png", u"/common/b.png"};
    document.animes = {std::move(frames)};
    return document;
}

class LAnimeDataTest : public FsTestRoot {
protected:
    // A member, so it is installed before each test body and removed after it.
    ErrorRecorder errors;
};

TEST_F(LAnimeDataTest, TexturePathIsDerivedFromTheFilesBeside)
{
    const std::string png = bytesOf(W::pngAtlas(2, 2, [](int32_t, int32_t) { return 0xFFFFFFFFu; }));
    const std::string rtex = bytesOf(W::rtexAtlas(2, 2, [](int32_t, int32_t) { return 0xFFFFFFFFu; }));
    put("/spec_win/ui/png.png", png);
    put("/spec_win/ui/both.png", png);
    put("/spec_win/ui/both.rtex", rtex);
    W::Document document = oneAnime({{0, 0, 2, 2}});
    // Without a path list the loader looks beside the definition file for a texture of the same
    // name. At version 100 the same gap is an error, as the failure test shows.
    document.texturePaths.reset();
    const rs_ptr<RMemBlock> block = textBlock(W::text(document));
    // Both a .png and a .rtex lie beside the second file, and the .rtex wins; it also comes first
    // in the list of the error message below.
    for (const auto& [path, texture] : {std::pair{u"/spec_win/ui/png.rson", u"png.png"},
                                        std::pair{u"/spec_win/ui/both.json", u"both.rtex"}}) {
        LAnimeData data;
        ASSERT_TRUE(data.load(path, block));
        EXPECT_EQ(data.getTextureCount(), 1);
        EXPECT_EQ(data.findTextureName(texture), 0);
    }
    LAnimeData none;
    EXPECT_FALSE(none.load(u"/spec_win/ui/none.rson", block));
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_NE(errors.shown[0].second.find(u".rtex .png .tga .bmp .jpg .jpeg .tif .tiff\n"), std::u16string::npos);
    // A failed load leaves the object empty but usable: it answers with 0 frames.
    EXPECT_FALSE(none.isLoaded());
    EXPECT_EQ(none.getFrameCount(0), 0);
}

TEST_F(LAnimeDataTest, TextAndBinaryDocumentsReadAlike)
{
    // Four numbers are x, y, width and height, with texture 0 and delay 1 filled in. Six numbers
    // put the texture first and the delay last, so 1, 2, 3, 4, 5, 6 is texture 1, the rectangle 2,
    // 3, 4, 5 and delay 6.
    W::Document document = oneAnime({{8, 16, 32, 32}, {1, 2, 3, 4, 5, 6}, {0, 70000, 0, 1}, {1, 2, 3}});
    document.animes.push_back({});
    document.version = 100;
    for (const bool binary : {false, true}) {
        document.fileType = binary ? u"LAnimeDataBinary" : u"LAnimeData";
        LAnimeData data;
        ASSERT_TRUE(data.load(u"/spec_win/ui/a.rson",
                              textBlock(binary ? bytesOf(W::binary(document)) : W::text(document))));
        EXPECT_TRUE(data.isLoaded());
        // The two unusable frames still count, so the later indices do not shift; getFrame is what
        // refuses them. An empty animation and a missing one both give 0.
        EXPECT_EQ(data.getFrameCount(0), 4);
        EXPECT_EQ(data.getFrameCount(1), 0);
        EXPECT_EQ(data.getFrameCount(2), 0);
        EXPECT_EQ(data.getTextureCount(), 2);
        EXPECT_EQ(data.findTextureName(u"/common/b.png"), 1);
        // Names are compared whole, so the file name without its folder is not found.
        EXPECT_EQ(data.findTextureName(u"b.png"), LAnimeData::kNoTexture);
        LAnimeFrame frame;
        ASSERT_TRUE(data.getFrame(frame, 0, 0));
        EXPECT_EQ(std::vector<int>({frame.texture, frame.delay, frame.x, frame.y, frame.width, frame.height}),
                  std::vector<int>({0, 1, 8, 16, 32, 32}));
        ASSERT_TRUE(data.getFrame(frame, 0, 1));
        EXPECT_EQ(std::vector<int>({frame.texture, frame.delay, frame.x, frame.y, frame.width, frame.height}),
                  std::vector<int>({1, 6, 2, 3, 4, 5}));
        // 70000 would wrap in the frame's fields; three numbers are no frame.
        EXPECT_FALSE(data.getFrame(frame, 0, 2));
        EXPECT_FALSE(data.getFrame(frame, 0, 3));
        EXPECT_FALSE(data.getFrame(frame, 0, 4));
    }
    EXPECT_TRUE(errors.shown.empty());
}

TEST_F(LAnimeDataTest, FailuresReportThroughTheErrorDisplay)
{
    W::Document version102 = oneAnime({});
    version102.version = 102;
    W::Document wrongType = oneAnime({});
    wrongType.fileType = u"Other";
    W::Document noPaths = oneAnime({});
    noPaths.version = 100;
    noPaths.texturePaths.reset();
    // Each document breaks one rule, so each has one expected detail: an unsupported version,
    // another file type, and the two required lists.
    const struct {
        std::string bytes;
        std::u16string detail;
    } cases[] = {
        {W::text(version102), u"非対応バージョンです : 102"},
        {W::text(wrongType), u"非対応のファイルタイプです : Other"},
        {W::text(noPaths), u"必須のフィールド 'texurePathList' が見つかりません"},
        {"{\"@fileType\": \"LAnimeData\", \"@version\": 101, \"texurePathList\": []}",
         u"必須のフィールド 'animeList' が見つかりません"},
    };
    const std::u16string rule(50, u'-');
    for (const auto& c : cases) {
        // The recorder keeps adding, so it is emptied before each case to make the count of one
        // meaningful.
        errors.shown.clear();
        LAnimeData data;
        EXPECT_FALSE(data.load(u"/spec_win/ui/bad.rson", textBlock(c.bytes)));
        ASSERT_EQ(errors.shown.size(), 1u);
        EXPECT_EQ(errors.shown[0].first, u"アニメ定義ファイルエラー");
        EXPECT_EQ(errors.shown[0].second, u"アニメ定義ファイルエラー\n\n下記のファイルに定義エラーがあります。\n"
                                          u"エラー箇所を修正してください。\n\nファイル名：\n\"/spec_win/ui/bad.rson\"\n\n"
                                          u"エラーの詳細：\n" +
                                              rule + u"\n" + c.detail + u"\n" + rule + u"\n");
    }
    errors.shown.clear();
    // JSON that breaks off takes another way: its caption starts with the system title, which the
    // definition errors above do not have.
    LAnimeData broken;
    EXPECT_FALSE(broken.load(u"/spec_win/ui/bad.json", textBlock("{\"@fileType\": ")));
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0].first, RSystem::title() + u"アニメ定義ファイルエラー");
    EXPECT_NE(errors.shown[0].second.find(u"JSONファイルに文法エラーがあります。\n"), std::u16string::npos);
}

TEST_F(LAnimeDataTest, TextTableRowsAndTextures)
{
    // Three frames share two textures, because the folder is dropped with either kind of slash:
    // dir/a.png and other\a.png are both a.png. The last number becomes a coarser delay: 30 and 59
    // both give 1, and 150 gives 2.
    const std::string table = W::table({{"walk",
                                         {{"dir/a.png", 1, 2, 3, 4, 30},
                                          {"b.png", 5, 6, 7, 8, 150},
                                          {"other\\a.png", 0, 0, 9, 9, 59}}},
                                        {"idle", {{"b.png", 0, 0, 1, 1, 120}}}});
    put("/spec_win/ui/walk.txt", table);
    LAnimeData data;
    // No block is passed here, so the table is read from the file.
    ASSERT_TRUE(data.load(u"/spec_win/ui/walk.txt"));
    EXPECT_EQ(data.getFrameCount(0), 3);
    EXPECT_EQ(data.getFrameCount(1), 1);
    EXPECT_EQ(data.getFrameCount(2), 0);
    EXPECT_EQ(data.getTextureCount(), 2);
    EXPECT_EQ(data.findTextureName(u"b.png"), 1);
    LAnimeFrame frame;
    ASSERT_TRUE(data.getFrame(frame, 0, 0));
    EXPECT_EQ(std::vector<int>({frame.texture, frame.delay, frame.x, frame.y, frame.width, frame.height}),
              std::vector<int>({0, 1, 1, 2, 3, 4}));
    ASSERT_TRUE(data.getFrame(frame, 0, 1));
    EXPECT_EQ(frame.texture, 1);
    EXPECT_EQ(frame.delay, 2);
    ASSERT_TRUE(data.getFrame(frame, 0, 2));
    EXPECT_EQ(frame.texture, 0);
    EXPECT_EQ(frame.delay, 1);
    EXPECT_FALSE(data.getFrame(frame, 0, 3));
}

TEST_F(LAnimeDataTest, TextTableEdges)
{
    // frames is the count for animation 0, and height belongs to its last frame.
    const struct {
        std::string text;
        bool loads;
        int frames;
        int height;
    } cases[] = {
        {"", true, 0, 0},
        // The last character survives without a final line break.
        {"PATTERN_NAME=a\nFRAME_NUMBER=0\nHEIGHT=32", true, 1, 32},
        // Comments, carriage returns, unknown keys and values kept from the frame before.
        {";note\r\nPATTERN_NAME=a\r\nFRAME_NUMBER=0\r\nHEIGHT=5\r\nDEST_X=3\r\nFRAME_NUMBER=1\r\n", true, 2, 5},
        // A frame before the first pattern has nowhere to go.
        {"FRAME_NUMBER=0\nHEIGHT=7\nPATTERN_NAME=a\n", true, 0, 0},
        {"PATTERN_NAME=a\nFRAME_NUMBER=0\nno value here\n", false, 0, 0},
    };
    for (const auto& c : cases) {
        LAnimeData data;
        EXPECT_EQ(data.load(u"/spec_win/t.txt", textBlock(c.text)), c.loads) << c.text;
        EXPECT_EQ(data.getFrameCount(0), c.frames) << c.text;
        LAnimeFrame frame;
        if (c.frames > 0) {
            // In the case with comments the last frame is number 1, which sets no height itself
            // and reads 5 from frame 0.
            ASSERT_TRUE(data.getFrame(frame, 0, static_cast<uint16_t>(c.frames - 1)));
            EXPECT_EQ(frame.height, c.height) << c.text;
        }
    }
    // Even the table that fails to load shows no message; its failure is told by the return value
    // alone.
    EXPECT_TRUE(errors.shown.empty());
}

} // namespace
