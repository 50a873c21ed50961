#include <gtest/gtest.h>

#include "engine/render/RMesh.h"
#include "engine/render/RRenderdTexBuffer.h"
#include "game/app/World3DText.h"
#include "tests/support/TextAtlasTest.h"

namespace {

class World3DTextTest : public qx::test::TextAtlasTest {
protected:
    // A text in the atlas whose region is width texels wide and 30 high,
    // its glyphs already drawn and taken down.
    static void drawnText(util::World3DText& text, float width)
    {
        text.textLayer()->setText(u"A");
        ASSERT_TRUE(text.textLayer()->getBuffer());
        text.textLayer()->released();
        RRenderdTexRegion& r = text.textLayer()->region;
        r.texelLeft = 1.5f;
        r.texelRight = 1.5f + width;
        r.texelTop = 718.5f;
        r.texelBottom = 688.5f;
    }
};

TEST_F(World3DTextTest, MeshAndPanelSizeFollowTheRegion)
{
    struct Case {
        float texels;
        float meshWidth;
        float panelWidth;
    };
    // 3.9 rounds up to 4 and its fraction 0.9 adds one more.
    for (const Case& c : {Case{300.0f, 3.9f, 5.0f}, Case{250.0f, 3.25f, 4.0f}}) {
        SCOPED_TRACE(c.texels);
        rs_ptr<util::World3DText> text = new util::World3DText();
        drawnText(*text, c.texels);
        float size[2];
        text->calcPanelSize(size);
        EXPECT_FLOAT_EQ(size[0], c.panelWidth);
        EXPECT_FLOAT_EQ(size[1], 1.0f);
        text->updateGeometry(0.0f);
        ASSERT_TRUE(text->built());
        EXPECT_NEAR(text->textMesh()->scale.x, c.meshWidth, 1e-5f);
        EXPECT_NEAR(text->textMesh()->scale.y, 0.39f, 1e-5f);
        EXPECT_EQ(text->textMesh()->getParent(), text.get());
        // No picture chosen: no panel.
        EXPECT_FALSE(text->panelMesh());
    }
}

TEST_F(World3DTextTest, TextureCoordinatesCoverExactlyTheRegion)
{
    rs_ptr<util::World3DText> text = new util::World3DText();
    drawnText(*text, 300.0f);
    text->updateGeometry(0.0f);
    const rs_ptr<RTexture> atlas = text->textLayer()->getBuffer()->getTexture();
    ASSERT_TRUE(atlas);
    EXPECT_EQ(text->textMesh()->getTexture(), atlas);
    const float w = atlas->textureWidth();
    const float h = atlas->textureHeight();
    const RRenderdTexRegion& r = text->textLayer()->region;
    const std::array<float, 8> expected{r.texelLeft / w,  r.texelBottom / h, r.texelRight / w, r.texelTop / h,
                                        r.texelLeft / w,  r.texelTop / h,    r.texelRight / w, r.texelBottom / h};
    EXPECT_EQ(text->textUv(), expected);
    // Built once: a later frame leaves it alone.
    text->textLayer()->region.texelRight = 900.0f;
    text->updateGeometry(0.0f);
    EXPECT_NEAR(text->textMesh()->scale.x, 3.9f, 1e-5f);
}

TEST_F(World3DTextTest, OnlyPictureZeroAndOnlyTextsInTheAtlasBuild)
{
    rs_ptr<util::World3DText> text = new util::World3DText();
    text->setFont(1);
    EXPECT_EQ(text->pictureIndex(), -1);
    EXPECT_FALSE(text->panelPicture());
    text->setFont(0);
    EXPECT_EQ(text->pictureIndex(), 0);
    // A text that never reaches the atlas never builds and shows nothing.
    for (int32_t frame = 0; frame < 3; ++frame)
        text->updateGeometry(0.0f);
    EXPECT_FALSE(text->built());
    EXPECT_EQ(text->getChildCount(), 0);
    // Glyphs still waiting to be drawn hold the build back.
    text->textLayer()->setText(u"A");
    text->updateGeometry(0.0f);
    EXPECT_FALSE(text->built());
}

} // namespace
