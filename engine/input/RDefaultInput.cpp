/*
 * Fills a player's input snapshot on each poll, by one of two paths. In direct mode it reads the
 * claimed joystick, the fixed keyboard layout and the pointer itself; otherwise it asks a virtual
 * device, built from the manager's devices and filters. The constructor has to enumerate devices
 * and fill the joystick table before it claims a joystick and builds the virtual device. Both
 * paths merge into the button bits, so those already set by the panel switches stay.
 */
#include "engine/input/RDefaultInput.h"

#include "engine/app/RAppRenderer.h"
#include "engine/input/DirectKeyboard.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputGate.h"
#include "engine/input/JoystickTable.h"
#include "engine/input/RInputDaemonService.h"
#include "engine/input/RInputManager.h"
#include "engine/input/RInputUtil.h"
#include "engine/input/RKeyStateSource.h"
#include "engine/input/SimpleFilter.h"

#include <algorithm>

using namespace qx::input;
using namespace qx::platform;

namespace {

// Masks over the result of joystickDirectionBits: 0x2 is joystick button 1, while 0x200000 and
// 0x400000 are the two directions of the Z axis. A mask of 0, like the last one, never matches.
constexpr uint32_t kDefaultKeyMasks[RDefaultInput::kKeyCount] = {
    0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x200000, 0x400000, 0x200, 0x400, 0x100, 0x80, 0,
};

// The buttons set by the keys X to SELECT of the direct joystick read.
constexpr uint32_t kDirectKeyBits[] = {0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000};

struct VirtualBit {
    int32_t id;
    uint32_t bit;
};

// Bits do not follow id order, as 26 is 0x1000 and 27 is 0x800. An id missing here is not read by
// pollVirtual.
constexpr VirtualBit kVirtualBits[] = {
    {1, 0x2000},      {2, 0x4000},      {3, 0x8000},       {4, 0x10000},     {5, 0x1},
    {6, 0x80000000u}, {20, 0x2},        {21, 0x4},         {22, 0x8},        {23, 0x10},
    {24, 0x20},       {25, 0x40},       {26, 0x1000},      {27, 0x800},      {28, 0x200},
    {29, 0x400},      {50, 0x20000},    {51, 0x40000},     {52, 0x80000},    {53, 0x100000},
    {54, 0x200000},   {55, 0x400000},   {56, 0x800000},    {57, 0x1000000},  {58, 0x2000000},
    {59, 0x4000000},  {60, 0x8000000},  {61, 0x10000000},  {62, 0x80},       {63, 0x100},
};

// The pointer buttons X2, X1, middle, right and left by virtual key, with
// the numbers the snapshot gives them.
struct PointerButton {
    uint32_t key;
    int32_t number;
};
// The order is the priority: with X2 and left both held, number 4 is reported.
constexpr PointerButton kPointerButtons[] = {{0x06, 4}, {0x05, 3}, {0x04, 2}, {0x02, 1}, {0x01, 0}};

uint32_t digitise(float v, uint32_t below, uint32_t above)
{
    if (v < -0.25f)
        return below;
    if (v > 0.25f)
        return above;
    return 0;
}

}

RDefaultInput::RDefaultInput()
{
    RInputManager* manager = RInputManager::instance();
    if (manager) {
        manager->reset();
        enumerateDevices();
    }
    initJoystickTable();
    JoystickTable& table = JoystickTable::instance();
    for (uint32_t id = 0; id < kJoystickSlots; ++id) {
        // Claims the lowest plugged id that is still free; with id 0 unplugged and id 1 plugged it
        // takes 1.
        if (table.plugged[id] && !table.taken[id]) {
            table.taken[id] = true;
            m_joystickId = static_cast<int32_t>(id);
            break;
        }
    }
    // Needs the claimed id, because it ends by reading that joystick.
    setupDevices();
    resetState();
    m_initialized = true;
    m_usePanelSwitches = true;
    if (manager)
        manager->registerPlayer(0, this);
}

void RDefaultInput::setupDevices()
{
    m_virtualDevice = rs_ptr<VirtualDevice>(new VirtualDevice());
    if (RInputManager* manager = RInputManager::instance()) {
        const auto keyboards = manager->devices(kDeviceKeyboard);
        if (m_useKeyboard && !keyboards.empty())
            m_virtualDevice->addPair(keyboards.front(), SimpleFilter::makeDefaultKeyboardFilter());
        const auto joysticks = manager->devices(kDeviceJoystick);
        // The manager keeps the cursor, so successive inputs get different devices: with devices 0
        // and 2 connected, the first takes 0 and leaves the cursor at 1, the next skips 1 and
        // takes 2. This choice is independent of m_joystickId, which serves the direct path.
        for (int32_t i = std::max(0, manager->nextJoystick()); i < static_cast<int32_t>(joysticks.size()); ++i) {
            if (joysticks[i]->impl()->connected) {
                m_virtualDevice->addPair(joysticks[i], SimpleFilter::makeDefaultJoystickFilter());
                manager->setNextJoystick(i + 1);
                break;
            }
        }
    }
    readOwnJoystick(nullptr);
    std::copy(std::begin(kDefaultKeyMasks), std::end(kDefaultKeyMasks), m_keyMask.begin());
}

bool RDefaultInput::readOwnJoystick(JoyPosition* position)
{
    if (m_joystickId == -1) {
        m_joystickPlugged = false;
        return false;
    }
    JoyPosition scratch;
    const bool plugged = lockedJoystickPosition(m_joystickId, position ? *position : scratch);
    // Runs on the change from unplugged to plugged, since calibrating on each poll would sleep
    // each time. The caller's position is the one read before that sleep.
    if (plugged && !m_joystickPlugged && lockedJoystickCaps(m_joystickId, m_joystickCaps))
        calibrateJoystick(m_joystickId, &m_joystickCaps);
    m_joystickPlugged = plugged;
    return plugged;
}

void RDefaultInput::poll(RInputSnapshot& s, const RInputSnapshot& previous)
{
    if (m_usePanelSwitches) {
        if (RInputDaemonService* daemon = RInputDaemonService::get())
            daemon->readPanelSwitches(s);
    }
    const RInputManager* manager = RInputManager::instance();
    if (manager && manager->directMode())
        pollDirect(s, previous);
    else
        pollVirtual(s);
    finishPoll(s);
}

void RDefaultInput::pollDirect(RInputSnapshot& s, const RInputSnapshot& previous)
{
    const bool allowed = directInputAllowed();
    JoyPosition position;
    // The joystick is read even when input is not allowed; testing allowed first would miss plug
    // changes and the calibration they need.
    if (readOwnJoystick(&position) && allowed)
        readDirectJoystick(s, position);
    if (!allowed)
        return;
    if (m_useKeyboard) {
        const DirectKeyboardRecord& keys = readDirectKeyboard();
        s.buttons |= keys.buttons;
        // Assigned, not merged: the keyboard's axes replace the joystick's, while the buttons of
        // both add up.
        s.axis(1) = keys.axisX;
        s.axis(2) = keys.axisY;
    }
    // readPointer relies on this check for its renderer.
    if (RAppRenderer::get())
        readPointer(s, previous);
}

void RDefaultInput::readDirectJoystick(RInputSnapshot& s, const JoyPosition& position)
{
    // The caller has had a successful readOwnJoystick, which rules out an id of -1.
    const RestPositions& rest = JoystickTable::instance().restPosition[m_joystickId];
    const uint32_t f = joystickDirectionBits(&m_joystickCaps, &position, &rest);
    if (f & m_keyMask[kKeyA])
        s.buttons |= RInputButton::kAccept | RInputButton::kA;
    if (f & m_keyMask[kKeyB])
        s.buttons |= RInputButton::kCancel | RInputButton::kB;
    for (int32_t k = kKeyX; k <= kKeySelect; ++k) {
        if (f & m_keyMask[k])
            s.buttons |= kDirectKeyBits[k - kKeyX];
    }

    const JoyCaps& caps = m_joystickCaps;
    if (caps.axisCount > 0) {
        auto normal = [&](uint32_t a) {
            return normalizeAxis(position.axis[a], caps.axisMin[a], rest[a], caps.axisMax[a]);
        };
        // An axis the driver does not flag gives 0. The snapshot's order differs from the driver's
        // X, Y, Z, R, U, V: axis 3 is U, 4 is R, 5 is Z and 6 is V.
        auto optional = [&](uint32_t a, uint32_t flag) { return (caps.flags & flag) ? normal(a) : 0.0f; };
        s.axis(1) = normal(0);
        s.axis(2) = normal(1);
        s.axis(3) = optional(4, kJoyCapsHasU);
        s.axis(4) = optional(3, kJoyCapsHasR);
        s.axis(5) = optional(2, kJoyCapsHasZ);
        s.axis(6) = optional(5, kJoyCapsHasV);
        using namespace RInputButton;
        s.buttons |= digitise(s.axis(1), kLeftStickLeft, kLeftStickRight);
        s.buttons |= digitise(s.axis(2), kLeftStickUp, kLeftStickDown);
        s.buttons |= digitise(s.axis(3), kRightStickLeft, kRightStickRight);
        s.buttons |= digitise(s.axis(4), kRightStickUp, kRightStickDown);
    }

    if ((caps.flags & kJoyCapsPov4Dir) && position.pov != kPovCentred) {
        // The angle is in hundredths of a degree, clockwise from up: 4500 gives up and right,
        // 31500 up and left, while exactly 9000, 18000 or 27000 gives a single direction.
        const uint32_t pov = position.pov;
        if (pov > 27000 || pov < 9000)
            s.buttons |= RInputButton::kHatUp;
        if (pov >= 9001 && pov <= 26999)
            s.buttons |= RInputButton::kHatDown;
        if (pov > 18000)
            s.buttons |= RInputButton::kHatLeft;
        if (pov >= 1 && pov <= 17999)
            s.buttons |= RInputButton::kHatRight;
    }
}

// A press counts only when it starts over the screen; once down it stays
// down while the pointer is dragged off it.
void RDefaultInput::readPointer(RInputSnapshot& s, const RInputSnapshot& previous)
{
    const RAppRenderer* renderer = RAppRenderer::get();
    const int32_t screen = renderer->screenCount() > 1 ? 1 : 0;
    RPointT<int32_t> p;
    if (!RInputUtil::getCursorPos(screen, p))
        return;
    s.x = p.x;
    s.y = p.y;
    qx::platform::KeyStateTable state;
    RKeyStateSource::readState(state);
    const PointerButton* held = nullptr;
    for (const PointerButton& b : kPointerButtons) {
        if (state[b.key] & 0x80) {
            held = &b;
            break;
        }
    }
    if (!held)
        return;
    const RAppRect rect = renderer->screenRect(screen);
    // The position is compared with the screen's width and height, so it counts from the screen's
    // own corner, and the right and bottom edges lie outside.
    const bool inside = p.x >= 0 && p.y >= 0 && p.x < rect.x1 - rect.x0 && p.y < rect.y1 - rect.y0;
    // The previous snapshot tells whether a press is under way, so a button held while the pointer
    // comes in from outside starts its press on the poll where it enters.
    if (previous.pointerCount == 0 && !inside)
        return;
    s.pointerCount = 1;
    s.pointerButton = held->number;
    // A press at x 100 dragged to 300 reports x 300 and downX 100 until it ends.
    s.downX = previous.pointerCount != 0 ? previous.downX : p.x;
    s.downY = previous.pointerCount != 0 ? previous.downY : p.y;
}

void RDefaultInput::pollVirtual(RInputSnapshot& s)
{
    if (!m_virtualDevice)
        return;
    for (const VirtualBit& v : kVirtualBits) {
        if (m_virtualDevice->isButtonDown(v.id))
            s.buttons |= v.bit;
    }
    // Virtual axis ids equal the snapshot's axis numbers, so no table is needed.
    for (int32_t n = 1; n <= 6; ++n)
        s.axis(n) = m_virtualDevice->getAxis(n);
}
