/*
 * Feeds SDL events to the pump and checks the Windows-style messages that come out. Most tests
 * call translate directly, which gives none, one or two messages for an event and names the main
 * window or the focus as target. The drop test relies on state the pump keeps between calls, and
 * the last test goes through SDL's real queue to check the window filter. Expected values follow
 * the Win32 packing of wParam and lParam.
 */
#include "platform/window/SdlEventPump.h"

#include "platform/window/VirtualKey.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace qx::win32;
using qx::platform::PlatformMessage;
using qx::platform::SdlEventPump;

namespace {

// Gives each test a fresh pump, so no collected drop paths carry over, and keeps SDL's event
// subsystem up while the test runs.
class SdlEventPumpTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // Collects the messages of one event in the order the pump sends them; an empty result means
    // the event was swallowed.
    std::vector<PlatformMessage> translate(const SDL_Event& e)
    {
        std::vector<PlatformMessage> out;
        pump.translate(e, [&](const PlatformMessage& m) { out.push_back(m); });
        return out;
    }

    SdlEventPump pump;
};

// The two data values mean different things by kind: a width and height for a size change, a
// position for a move. The window ID stays 0 unless the caller sets it.
SDL_Event windowEvent(uint8_t kind, int32_t a = 0, int32_t b = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

TEST_F(SdlEventPumpTest, WindowEventsGoToTheMainWindow)
{
    struct Case {
        SDL_Event event;
        uint32_t id;
        uint64_t wParam;
        int64_t lParam;
    };
    // Sizes and positions travel as two 16-bit halves, the first value in the low one: 1600 by 900
    // packs to 0x03840640. The move to -8 checks that a negative value does not spill into the
    // other half.
    const Case cases[] = {
        {windowEvent(SDL_WINDOWEVENT_CLOSE), WM_CLOSE, 0, 0},
        {windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1600, 900), WM_SIZE, SIZE_RESTORED, makeLParam(1600, 900)},
        {windowEvent(SDL_WINDOWEVENT_MINIMIZED), WM_SIZE, SIZE_MINIMIZED, 0},
        {windowEvent(SDL_WINDOWEVENT_MOVED, -8, 30), WM_MOVE, 0, makeLParam(-8, 30)},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WM_ACTIVATE, WA_ACTIVE, 0},
        {windowEvent(SDL_WINDOWEVENT_EXPOSED), WM_PAINT, 0, 0},
    };
    for (const Case& c : cases) {
        auto out = translate(c.event);
        ASSERT_EQ(out.size(), 1u) << c.id;
        EXPECT_EQ(out[0].target, PlatformMessage::Target::MainWindow);
        EXPECT_EQ(out[0].message.id, c.id);
        EXPECT_EQ(out[0].message.wParam, c.wParam);
        EXPECT_EQ(out[0].message.lParam, c.lParam);
    }
    // A request to quit the application arrives as the same message as closing the window.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    auto out = translate(quit);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message.id, WM_CLOSE);

    // Losing focus is the one window event here that gives two messages: the main window is
    // deactivated first, then the focus is told.
    out = translate(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].message.wParam, WA_INACTIVE);
    EXPECT_EQ(out[1].target, PlatformMessage::Target::Focus);
    EXPECT_EQ(out[1].message.id, WM_KILLFOCUS);
}

TEST_F(SdlEventPumpTest, MouseEventsCarrySignedWordPoints)
{
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    // Points left of or above the window are negative. -20 is stored as the word 0xFFEC, so the
    // reader has to cast to int16_t to get the sign back.
    move.motion.x = -20;
    move.motion.y = -3;
    move.motion.state = SDL_BUTTON_LMASK;
    auto out = translate(move);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].target, PlatformMessage::Target::Focus);
    EXPECT_EQ(out[0].message.id, WM_MOUSEMOVE);
    EXPECT_EQ(out[0].message.wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(static_cast<int16_t>(loWord(static_cast<uint64_t>(out[0].message.lParam))), -20);
    EXPECT_EQ(static_cast<int16_t>(hiWord(static_cast<uint64_t>(out[0].message.lParam))), -3);

    struct Case {
        uint32_t type;
        uint8_t button;
        uint8_t clicks;
        uint32_t id;
    };
    const Case cases[] = {
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, WM_LBUTTONDOWN},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, WM_LBUTTONDBLCLK},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, WM_LBUTTONUP},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, WM_RBUTTONDOWN},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, WM_RBUTTONDBLCLK},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, WM_RBUTTONUP},
    };
    // The second press of a double click replaces the plain button-down message, so one event
    // still gives one message.
    for (const Case& c : cases) {
        SDL_Event b{};
        b.type = c.type;
        b.button.button = c.button;
        b.button.clicks = c.clicks;
        b.button.x = 5;
        b.button.y = 6;
        out = translate(b);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].message.id, c.id);
        EXPECT_EQ(out[0].message.lParam, makeLParam(5, 6));
    }
    // The middle button has no translation and is dropped silently.
    SDL_Event middle{};
    middle.type = SDL_MOUSEBUTTONDOWN;
    middle.button.button = SDL_BUTTON_MIDDLE;
    EXPECT_TRUE(translate(middle).empty());
}

TEST_F(SdlEventPumpTest, WheelNotchesAreWheelDeltas)
{
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = -2;
    auto out = translate(w);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message.id, WM_MOUSEWHEEL);
    // One notch is 120, so two notches towards the user give -240 in the high word.
    EXPECT_EQ(static_cast<int16_t>(hiWord(out[0].message.wParam)), -240);
    // With a flipped wheel SDL reports the opposite sign, which the pump undoes.
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    out = translate(w);
    EXPECT_EQ(static_cast<int16_t>(hiWord(out[0].message.wParam)), 240);
}

TEST_F(SdlEventPumpTest, KeysBecomeVirtualKeysWithFlags)
{
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.scancode = SDL_SCANCODE_A;
    auto out = translate(k);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message.id, WM_KEYDOWN);
    EXPECT_EQ(out[0].message.wParam, static_cast<uint64_t>('A'));
    // The low bits hold the repeat count, which is 1; a first press of an ordinary key sets no
    // flags.
    EXPECT_EQ(out[0].message.lParam, 1);

    k.type = SDL_KEYUP;
    k.key.keysym.scancode = SDL_SCANCODE_RIGHT;
    out = translate(k);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message.id, WM_KEYUP);
    EXPECT_EQ(out[0].message.wParam, 0x27u);
    // Besides the repeat count, bit 24 marks an extended key such as the arrows, bit 30 says the
    // key was down before, and bit 31 marks the release.
    EXPECT_EQ(static_cast<uint32_t>(out[0].message.lParam), 1u | (1u << 24) | (1u << 30) | (1u << 31));

    // Key messages name the modifier without its side.
    k.type = SDL_KEYDOWN;
    k.key.keysym.scancode = SDL_SCANCODE_RSHIFT;
    out = translate(k);
    EXPECT_EQ(out[0].message.wParam, 0x10u);
    // The table itself keeps the side, so the right shift is 0xA1 here; only the message folds it
    // to 0x10.
    EXPECT_EQ(qx::platform::virtualKeyFromScancode(SDL_SCANCODE_RSHIFT), 0xA1u);

    // A key without a virtual key sends nothing rather than a message with code 0.
    k.key.keysym.scancode = SDL_SCANCODE_UNKNOWN;
    EXPECT_TRUE(translate(k).empty());
}

TEST_F(SdlEventPumpTest, VirtualKeyTable)
{
    struct Case {
        SDL_Scancode scancode;
        uint32_t vk;
    };
    const Case cases[] = {
        {SDL_SCANCODE_Z, 'Z'},       {SDL_SCANCODE_0, '0'},         {SDL_SCANCODE_9, '9'},
        {SDL_SCANCODE_F1, 0x70},     {SDL_SCANCODE_F12, 0x7B},      {SDL_SCANCODE_RETURN, 0x0D},
        {SDL_SCANCODE_ESCAPE, 0x1B}, {SDL_SCANCODE_SPACE, 0x20},    {SDL_SCANCODE_UP, 0x26},
        {SDL_SCANCODE_LCTRL, 0xA2},  {SDL_SCANCODE_COMMA, 0xBC},    {SDL_SCANCODE_KP_0, 0x60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qx::platform::virtualKeyFromScancode(c.scancode), c.vk) << c.scancode;
}

TEST_F(SdlEventPumpTest, DroppedFilesComeAsOneMessage)
{
    SDL_Event begin{};
    begin.type = SDL_DROPBEGIN;
    EXPECT_TRUE(translate(begin).empty());
    for (const char* path : {"/a", "/b", "/c"}) {
        SDL_Event file{};
        file.type = SDL_DROPFILE;
        // SDL expects drop paths to be released with SDL_free, so the copy must come from its own
        // allocator and not be a literal.
        file.drop.file = SDL_strdup(path);
        EXPECT_TRUE(translate(file).empty());
    }
    SDL_Event done{};
    done.type = SDL_DROPCOMPLETE;
    // The paths are held back until the drop completes, then leave together in their original
    // order.
    auto out = translate(done);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message.id, WM_DROPFILES);
    EXPECT_EQ(out[0].drop.paths, (std::vector<std::string>{"/a", "/b", "/c"}));
    // A drop of nothing but text sends nothing.
    EXPECT_TRUE(translate(done).empty());
}

TEST_F(SdlEventPumpTest, PumpDropsEventsOfOtherWindows)
{
    SDL_Event mine = windowEvent(SDL_WINDOWEVENT_CLOSE);
    mine.window.windowID = 7;
    SDL_Event other = windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 10, 10);
    other.window.windowID = 3;
    SDL_Event quit{};
    // A quit event belongs to no window, so the filter for window 7 must let it through.
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&other), 1);
    ASSERT_EQ(SDL_PushEvent(&mine), 1);
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    std::vector<uint32_t> ids;
    const int32_t n = pump.pump([&](const PlatformMessage& m) { ids.push_back(m.message.id); }, 7);
    // The result counts events taken from the queue, not messages sent: the foreign resize is
    // consumed and counted but yields nothing. The exact 3 also needs a queue that was empty
    // beforehand.
    EXPECT_EQ(n, 3);
    EXPECT_EQ(ids, (std::vector<uint32_t>{WM_CLOSE, WM_CLOSE}));
}

} // namespace
