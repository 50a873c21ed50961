/*
 * Covers the way from a joystick.ini text or an edited binding to the buttons a player holds. The
 * file tests write JSON, load it and compare the key masks and joystick id with those from before.
 * The binding tests change assignments, apply them, and look at the filter or at the input after a
 * sampleStep. The list of bindings is static and shared between tests, so the fixture empties it
 * at the end.
 */
#include "engine/input/InputDevices.h"
#include "engine/input/JoystickTable.h"
#include "engine/input/RDefaultInput.h"
#include "engine/input/RInputConfig.h"
#include "engine/input/RInputManager.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/engine/input/InputTestSupport.h"

#include <gtest/gtest.h>

#include <array>

using namespace qx::input;

namespace {

class InputConfigTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        // The input is made after the manager and released before it. The two are linked without
        // being passed to each other: sampleStep on the manager is what updates this input.
        manager = std::make_unique<RInputManager>();
        input = std::make_unique<RDefaultInput>();
        manager->setDirectMode(false);
    }
    void TearDown() override
    {
        RInputConfig::bindings().clear();
        input.reset();
        manager.reset();
        FsTestRoot::TearDown();
    }

    // Copies the masks of all keys, so that a test can show with one comparison that a load
    // changed none.
    std::array<uint32_t, RDefaultInput::kKeyCount> masks() const
    {
        std::array<uint32_t, RDefaultInput::kKeyCount> m{};
        for (int32_t k = 0; k < RDefaultInput::kKeyCount; ++k)
            m[k] = input->keyMask(k);
        return m;
    }

    bool load(const std::string& text)
    {
        put("/joystick.ini", text);
        return RInputConfig::loadFile(u"joystick.ini");
    }

    std::unique_ptr<RInputManager> manager;
    std::unique_ptr<RDefaultInput> input;
};

}

TEST(InputKeyStringTest, MaskOfKeyString)
{
    struct Case {
        const char16_t* text;
        uint32_t mask;
    };
    // The text must be nine characters long and end in two digits below 32, the number of bits in
    // the mask. "BUTTON_1" has eight characters and "BUTTON_010" ten, so both give 0. The leading
    // seven characters are not checked: "XXXXXXX05" gives bit 5.
    const Case cases[] = {
        {u"BUTTON_21", 1u << 21}, {u"BUTTON_00", 1u}, {u"BUTTON_31", 1u << 31}, {u"BUTTON_32", 0},
        {u"BUTTON_1", 0},         {u"BUTTON_010", 0}, {u"BUTTON_A1", 0},       {u"XXXXXXX05", 1u << 5},
        {u"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RInputConfig::keyMaskOf(RJsonValue(c.text)), c.mask);
    // The number 21 is not taken for a button; only a string is.
    EXPECT_EQ(RInputConfig::keyMaskOf(RJsonValue(21)), 0u);
    EXPECT_EQ(RInputConfig::keyMaskOf(RJsonValue()), 0u);
}

TEST_F(InputConfigTest, OnlyAnotherPlayersEntryChangesNothing)
{
    const auto before = masks();
    const int32_t joystick = input->joystickId();
    // The load succeeds because the file is well formed, even though it has no entry for this
    // player.
    EXPECT_TRUE(load("{\"INPUT_01\": {\"JOYSTICK_ID\": 0, \"KEY_A\": \"BUTTON_05\"}}"));
    EXPECT_EQ(masks(), before);
    EXPECT_EQ(input->joystickId(), joystick);
}

TEST_F(InputConfigTest, KeysFromThePlayersEntry)
{
    // Once the player's entry is found, its keys replace the old masks as a whole: a malformed or
    // absent key becomes 0 instead of keeping its earlier value.
    EXPECT_TRUE(load("{\"INPUT_00\": {\"JOYSTICK_ID\": 99, \"KEY_A\": \"BUTTON_21\", \"KEY_B\": \"BUTTON_3\","
                     " \"KEY_START\": \"BUTTON_07\"}}"));
    const auto m = masks();
    EXPECT_EQ(m[RDefaultInput::kKeyA], 1u << 21);
    EXPECT_EQ(m[RDefaultInput::kKeyB], 0u) << "wrong length";
    EXPECT_EQ(m[RDefaultInput::kKeyStart], 1u << 7);
    EXPECT_EQ(m[RDefaultInput::kKeyDebug], 0u);
    EXPECT_EQ(m[RDefaultInput::kKeyX], 0u) << "a missing key is unassigned";
}

TEST_F(InputConfigTest, BadFilesChangeNothing)
{
    const auto before = masks();
    // Three of these are valid JSON without an object at the top, and one breaks off early; all
    // are refused.
    for (const char* text : {"[1, 2]", "5", "{\"INPUT_00\": {", "\"INPUT_00\""}) {
        EXPECT_FALSE(load(text)) << text;
        EXPECT_EQ(masks(), before) << text;
    }
    EXPECT_FALSE(RInputConfig::loadFile(u"missing.ini"));
    // A null entry is no failure of the file, so the load reports true, yet nothing is assigned.
    EXPECT_TRUE(load("{\"INPUT_00\": null}"));
    EXPECT_EQ(masks(), before);
}

TEST_F(InputConfigTest, JoystickIdTakenOnlyWhenItReads)
{
    qx::test::VirtualPad pad({.axes = 2, .buttons = 9, .hats = 0});
    ASSERT_TRUE(pad.ok());
    // The pad was attached just now, so the joystick table has to be refreshed before the ids are
    // probed.
    lockedJoystickRefresh();
    int32_t readable = -1;
    int32_t unreadable = -1;
    // Which id the pad gets depends on the machine, so the test looks for one id that reads and
    // one that does not.
    for (int32_t id = 0; id < 16; ++id) {
        qx::platform::JoyPosition p;
        if (lockedJoystickPosition(id, p))
            readable = id;
        else if (unreadable < 0)
            unreadable = id;
    }
    ASSERT_GE(readable, 0);
    ASSERT_GE(unreadable, 0);
    // Starting from -1 makes a wrongly accepted id visible.
    input->setJoystickId(-1);
    for (int32_t id : {unreadable, 16, -5, 1 << 30}) {
        EXPECT_TRUE(load("{\"INPUT_00\": {\"JOYSTICK_ID\": " + std::to_string(id) + "}}"));
        EXPECT_EQ(input->joystickId(), -1) << id;
    }
    EXPECT_TRUE(load("{\"INPUT_00\": {\"JOYSTICK_ID\": " + std::to_string(readable) + "}}"));
    EXPECT_EQ(input->joystickId(), readable);

    // A member that holds no number keeps the joystick; a number text is read.
    struct Case {
        std::string member;
        int32_t joystick;
    };
    const Case cases[] = {
        {"\"KEY_A\": \"BUTTON_01\"", -1},
        {"\"JOYSTICK_ID\": null", -1},
        {"\"JOYSTICK_ID\": [" + std::to_string(readable) + "]", -1},
        {"\"JOYSTICK_ID\": {}", -1},
        {"\"JOYSTICK_ID\": \"pad\"", -1},
        {"\"JOYSTICK_ID\": \"" + std::to_string(readable) + "\"", readable},
    };
    for (const Case& c : cases) {
        input->setJoystickId(-1);
        EXPECT_TRUE(load("{\"INPUT_00\": {" + c.member + "}}"));
        EXPECT_EQ(input->joystickId(), c.joystick) << c.member;
    }
}

TEST_F(InputConfigTest, RebuildingKeepsEditedAssignments)
{
    qx::test::FakeKeyState keys;
    RInputConfig::buildBindings();
    auto& list = RInputConfig::bindings();
    ASSERT_FALSE(list.empty());
    // This reference is used only until the next buildBindings; after that the front of the list
    // is fetched again, since a rebuild may move the elements.
    RInputBinding& keyboard = list.front();
    EXPECT_EQ(keyboard.name, u"Keyboard");
    EXPECT_EQ(keyboard.playerIndex, 0);
    // Slot 4 is the one that gives button A, as the held 'Z' shows below.
    EXPECT_EQ(keyboard.assignments[4].index, 112);
    EXPECT_EQ(std::u16string(keyboard.assignments[4].idName), u"KB_Z");

    keys.hold({'Z'});
    manager->sampleStep(true);
    EXPECT_TRUE(input->held() & RInputButton::kA);

    // Index 88 stands for the 'B' key, which gives A from here on.
    keyboard.assignments[4] = RInputBinding::assignmentFor(88);
    keyboard.apply();
    RInputConfig::buildBindings();
    // A second rebuild shows that repeating it neither restores the default nor adds another pair
    // for the same device.
    RInputConfig::buildBindings();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().assignments[4].index, 88);

    manager->sampleStep(true);
    EXPECT_FALSE(input->held() & RInputButton::kA) << "Z no longer gives A";
    keys.hold({'B'});
    manager->sampleStep(true);
    EXPECT_TRUE(input->held() & RInputButton::kA);
    EXPECT_EQ(input->getVirtualDevice()->pairCount(), 1u) << "one pair per device";
}

TEST(InputBindingTest, JoystickDefaultsYieldToAssignedAcceptAndCancel)
{
    RInputBinding b;
    b.device = createDevice(kDeviceJoystick, -1);
    b.filter = SimpleFilter::makeDefaultJoystickFilter();
    b.apply();
    auto has = [&](int32_t id, int32_t index) {
        for (int32_t i : b.filter->buttonsFor(id)) {
            if (i == index)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(has(5, 173));
    EXPECT_TRUE(has(6, 174));
    EXPECT_FALSE(has(20, 173)) << "the button map was cleared first";
    // Slot 16 takes over id 5, so 175 replaces the default 173. Id 6 gets no assignment of its own
    // and keeps 174. Slot 0 adds 176 to id 54 without removing the 161 already there.
    b.assignments[16] = RInputBinding::assignmentFor(175);
    b.assignments[0] = RInputBinding::assignmentFor(176);
    b.apply();
    EXPECT_FALSE(has(5, 173));
    EXPECT_TRUE(has(5, 175));
    EXPECT_TRUE(has(6, 174));
    EXPECT_TRUE(has(54, 176));
    EXPECT_TRUE(has(54, 161));
    EXPECT_EQ(RInputBinding::assignmentFor(150).index, 0) << "not assignable";
}

TEST(SimpleFilterTest, NinthIndexAndOutOfRangeIdsAreIgnored)
{
    SimpleFilter f;
    // An id holds at most eight indexes: 100 to 107 are kept and 108 is dropped.
    for (int32_t i = 0; i < 9; ++i)
        f.addButton(7, 100 + i);
    EXPECT_EQ(f.buttonsFor(7).size(), 8u);
    EXPECT_EQ(f.buttonsFor(7).back(), 107);
    // Ids outside the table are ignored when adding and give an empty list when asked for.
    for (int32_t id : {-1, SimpleFilter::kButtonIds, 1 << 20}) {
        f.addButton(id, 5);
        EXPECT_TRUE(f.buttonsFor(id).empty()) << id;
    }
    f.addButton(8, kButtonSlots);
    EXPECT_TRUE(f.buttonsFor(8).empty()) << "a physical index beyond the device tables";
    EXPECT_TRUE(f.axesFor(SimpleFilter::kAxisIds).empty());
}
