#include "script/TatPictureSlots.h"
#include "tests/script/TatManagerTestRoot.h"

// The picture commands on slots whose sprites need no renderer.
class TatPictureCommandsTest : public TatManagerTestRoot {
protected:
    void SetUp() override
    {
        TatManagerTestRoot::SetUp();
        TatPictureSlots::setInstance(&slots);
        for (int i : {0, 1, 3}) {
            slots.pictures[size_t(i)].picture = new RSprite(0);
            slots.pictures[size_t(i)].visible = 1;
        }
    }
    void TearDown() override
    {
        TatPictureSlots::setInstance(nullptr);
        TatManagerTestRoot::TearDown();
    }

    TatPictureSlots slots;
};

TEST_F(TatPictureCommandsTest, MotionsHoldTheScriptByTheirDefaults)
{
    struct Case {
        const char* line;
        bool held;
    };
    for (const Case& c : {Case{"<ImageMove 1,30,100,200>", true}, {"<ImageMove 1,30,100,200,OFF>", false},
                          {"<ImageMove 1,30,100,200,ON,+,->", true}, {"<ImageFade 1,10,ON>", true},
                          {"<ImageFade 1,10,OFF,OFF>", false}, {"<ImageShake 1,10,4,4>", false},
                          {"<ImageShake 1,10,4,4,ON>", true}, {"<ImageShake2 1,10,4,4,2,2>", false},
                          {"<ImageShake2 1,10,4,4,2,2,ON>", true}, {"<ImageMove 2,30,100,200>", false},
                          {"<ImageMove 16,30,100,200>", false}, {"<ImageMove -1,30,100,200>", false}}) {
        ASSERT_TRUE(run("motion", std::string(c.line) + "\n<Inc CAMP_01_STATUS>\n"));
        EXPECT_EQ(vm().runState == TatVM::kSuspended, c.held) << c.line;
        slots.pictures[1].cutMotion();
    }
    EXPECT_EQ(slots.pictures[2].motionFlags, 0) << "an empty slot is left alone";
}

TEST_F(TatPictureCommandsTest, AMoveRunsSixtyFramesOntoItsTarget)
{
    ASSERT_TRUE(run("move", "<ImagePos 1,10,20>\n<ImageMove 1,30,100,200,ON,->\n"));
    int frames = 1;
    while (slots.update() != 0 && frames < 1000)
        ++frames;
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(slots.pictures[1].x, 100.0f);
    EXPECT_EQ(slots.pictures[1].y, 200.0f);
}

TEST_F(TatPictureCommandsTest, SettersTakeTheirValues)
{
    ASSERT_TRUE(run("set", "<ImagePry 3,70>\n<ImageRate 3,50>\n<ImageReverse 3,ON>\n<ImageBlend 3,BLEND_ADD>\n"
                           "<ImagePos 3,-5,7>\n<ImagePos 2,9,9>\n<ImageRate 20,10>\n"));
    const PictureSlot& slot = slots.pictures[3];
    EXPECT_EQ(slot.priority, 189);
    EXPECT_EQ((slot.picture->renderKey >> 37) & 0x1FF, 322u) << "the draw-order field";
    EXPECT_EQ(slot.scale, 0.5f);
    EXPECT_TRUE(slot.picture->objectFlags & RSprite::kFlipX);
    EXPECT_EQ(slot.picture->blendMode(), 2);
    EXPECT_EQ(slot.x, -5.0f);
    EXPECT_EQ(slot.y, 7.0f);
    EXPECT_EQ(slots.pictures[2].x, 0.0f);

    ASSERT_TRUE(run("swing", "<ImageMoveRotate 3,振り子,100,20,300,400>\n"));
    EXPECT_EQ(vm().runState, TatVM::kIdle) << "a swing does not wait";
    slots.update();
    EXPECT_NE(slot.picture->rotation, 0.0f);
    ASSERT_TRUE(run("swing", "<ImageMoveRotate 3,OFF>\n"));
    EXPECT_EQ(slot.picture->rotation, 0.0f);
    EXPECT_EQ(slot.x, -5.0f);
}

// The story screen needs a renderer, which these tests go without: a load
// makes no sprite here, but reads the trim information and stops motions.
TEST_F(TatPictureCommandsTest, LoadsReadTrimInformationAndStopMotions)
{
    put("/spec_win/adv/chara/a01.triminfo.json",
        R"({"trimmed": true, "originalSize": [640, 720], "trimSize": [300, 600], "trimOffset": [100, 40]})");
    put("/spec_win/chara/b01.triminfo.json",
        R"({"trimmed": true, "originalSize": [640, 720], "trimSize": [300, 600], "trimOffset": [70000, -1]})");
    ASSERT_TRUE(run("fade", "<ImageFade 1,10,OFF,OFF>\n"));
    slots.update();
    const float fading = slots.pictures[1].alpha;
    ASSERT_LT(fading, 1.0f);

    ASSERT_TRUE(run("load", "<ImageLoad 3,/adv/chara/a01>\n<ImageLoad 4,chara/b01>\n<ImageLoad 16,chara/b01>\n"));
    const PictureSlot& character = slots.pictures[3];
    EXPECT_EQ(character.priority, 246);
    EXPECT_TRUE(character.isCharacter);
    EXPECT_TRUE(character.trimmed);
    EXPECT_EQ(character.width, 640);
    EXPECT_EQ(character.trimOffset, (std::array<uint16_t, 2>{100, 40}));
    const PictureSlot& untrimmed = slots.pictures[4];
    EXPECT_FALSE(untrimmed.isCharacter);
    EXPECT_FALSE(untrimmed.trimmed) << "a trim offset out of range is no trim";
    slots.update();
    EXPECT_EQ(slots.pictures[1].alpha, fading) << "the load stopped the fade where it was";

    ASSERT_TRUE(run("init", "<ImageInit 1>\n<ImageInit 16>\n"));
    EXPECT_FALSE(slots.pictures[1].hasPicture());
    EXPECT_EQ(slots.pictures[1].visible, 0);
    EXPECT_TRUE(slots.pictures[0].hasPicture());
    ASSERT_TRUE(run("init", "<ChrInit>\n"));
    EXPECT_TRUE(slots.pictures[0].hasPicture());
    EXPECT_FALSE(slots.pictures[3].hasPicture());
    ASSERT_TRUE(run("init", "<BgInit>\n"));
    EXPECT_FALSE(slots.pictures[0].hasPicture());
}
