#include <string>

#include "script/TatPictureFiles.h"
#include "tests/engine/fs/FsTestRoot.h"

class TatPictureFilesTest : public FsTestRoot {};

TEST_F(TatPictureFilesTest, PicturesArePngFilesOrTheirRtexStandIns)
{
    EXPECT_EQ(tatpicture::enginePath(u"chara/a01"), u"/spec_win/chara/a01");
    EXPECT_EQ(tatpicture::enginePath(u"/adv/chara/a01"), u"/spec_win/adv/chara/a01");

    put("/spec_win/chara/a01.png", "png");
    put("/spec_win/chara/b01.rtex", "rtex");
    EXPECT_EQ(tatpicture::findPicture(u"/spec_win/chara/a01"), u"/spec_win/chara/a01.png");
    EXPECT_EQ(tatpicture::findPicture(u"/spec_win/chara/a01.png"), u"/spec_win/chara/a01.png");
    EXPECT_EQ(tatpicture::findPicture(u"/spec_win/chara/b01"), u"/spec_win/chara/b01.rtex");
    EXPECT_EQ(tatpicture::findPicture(u"/spec_win/chara/b01.png"), u"/spec_win/chara/b01.rtex");
    // Nothing found: the path itself, which loads as an empty picture.
    EXPECT_EQ(tatpicture::findPicture(u"/spec_win/chara/none"), u"/spec_win/chara/none");
}

TEST_F(TatPictureFilesTest, TrimInformationIsTakenOnlyWhenWhole)
{
    put("/spec_win/chara/a01.triminfo.json",
        R"({"trimmed": true, "originalSize": [640, 720], "trimSize": [300, 600], "trimOffset": [100, 40]})");
    tatpicture::TrimInfo info;
    ASSERT_TRUE(tatpicture::readTrimInfo(u"/spec_win/chara/a01.png", info));
    EXPECT_EQ(info.originalSize, (std::array<uint16_t, 2>{640, 720}));
    EXPECT_EQ(info.trimSize, (std::array<uint16_t, 2>{300, 600}));
    EXPECT_EQ(info.trimOffset, (std::array<uint16_t, 2>{100, 40}));

    for (const char* document :
         {R"({"trimmed": false, "originalSize": [640, 720], "trimSize": [300, 600], "trimOffset": [100, 40]})",
          R"({"trimmed": true, "originalSize": [640, 720], "trimSize": [300, 600], "trimOffset": [70000, -1]})",
          R"({"trimmed": true, "originalSize": [640, 720], "trimSize": [300, 600]})",
          R"({"trimmed": true, "originalSize": [640, 720], "trimSize": [300, 600], "trimOffset": [100]})",
          R"({"trimmed": true, "originalSize": [640, 720], "trimSize": [600, 600], "trimOffset": [100, 40]})",
          R"({"trimmed": true, "originalSize": [640, 720], "trimSize": ["300", 600], "trimOffset": [100, 40]})",
          R"([1, 2])", R"({"trimmed": tru)"}) {
        put("/spec_win/chara/b01.triminfo.json", document);
        tatpicture::TrimInfo untouched;
        EXPECT_FALSE(tatpicture::readTrimInfo(u"/spec_win/chara/b01.png", untouched)) << document;
        EXPECT_EQ(untouched.originalSize, (std::array<uint16_t, 2>{0, 0}));
    }
    EXPECT_FALSE(tatpicture::readTrimInfo(u"/spec_win/chara/none.png", info));
}
