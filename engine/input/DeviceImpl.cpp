/*
 * Presents one keyboard, mouse or joystick, chosen by type, as the same arrays of button and axis
 * slots. reset sets the type and clears everything, detect finds the device and marks the slots
 * known by then, and poll rebuilds the current values. isValidDown and activeAxis read what the
 * last poll left. Mouse input is collected by a listener registered with the main view and taken
 * over in pollMouse. A joystick whose plugged state changes goes through updateJoystick, which
 * reads its caps and calibrates its axes.
 */
#include "engine/input/DeviceImpl.h"

#include "engine/app/RGraphicApiAdapter.h"
#include "engine/app/WglMainView.h"
#include "engine/app/WindowRegistry.h"
#include "engine/core/RScopedLock.h"
#include "engine/core/RStringUtil.h"
#include "engine/core/RSystem.h"
#include "engine/input/InputGate.h"
#include "engine/input/InputLocks.h"
#include "engine/input/JoystickTable.h"
#include "engine/input/KeyTable.h"
#include "engine/input/RKeyStateSource.h"

#include <algorithm>

namespace qx::input {

using namespace qx::platform;

namespace {

// A matching device never gets valid caps in updateJoystick and is never connected in
// detectJoystick, so pollJoystick reads nothing from it.
bool isExcludedDevice(const JoyCaps& caps)
{
    return caps.manufacturerId == 3235 && caps.productId == 33;
}

// The joystick axis behind each direction pair from 161 on: Y, X, R, U, Z, V.
constexpr uint32_t kDirectionAxes[] = {1, 0, 3, 4, 2, 5};
// Flags for axes 2 to 5 in that order, hence the subscript a - 2 in pollJoystick; axes 0 and 1
// have no flag to test.
constexpr uint32_t kExtraAxisFlags[] = {kJoyCapsHasZ, kJoyCapsHasR, kJoyCapsHasU, kJoyCapsHasV};

}

DeviceImpl::~DeviceImpl()
{
    releaseListener();
}

// The main view holds the listener by plain pointer: take it out before the
// listener can go.
void DeviceImpl::releaseListener()
{
    if (!mouseListener)
        return;
    {
        // The same lock under which detectMouse adds the listener. With no main view left there is
        // nothing to remove it from, and it is just dropped.
        RScopedLock guard(qx::win32::WindowRegistry::windowLock());
        if (WglMainView* view = WglMainView::mainView())
            view->removeListener(mouseListener.get());
    }
    mouseListener.reset();
}

void DeviceImpl::reset(int32_t newType)
{
    releaseListener();
    type = newType;
    name.clear();
    connected = false;
    keyboardKind = 0;
    // Nothing in these methods assigns another id, so a joystick's id must be set between reset
    // and detect.
    joystickId = -1;
    joystickPlugged = false;
    capsValid = false;
    caps = JoyCaps();
    buttonCount = 0;
    buttonValid.fill(false);
    buttonDown.fill(false);
    buttonPressed.fill(false);
    buttonReleased.fill(false);
    axisCount = 0;
    axisValid.fill(false);
    axisActive.fill(false);
    axisValue.fill(0.0f);
    axisCentre.fill(0);
}

bool DeviceImpl::isValidDown(int32_t index) const
{
    return index >= 0 && index < kButtonSlots && buttonValid[index] && buttonDown[index];
}

// Leaves value untouched when it returns false, so a caller can preset a default.
bool DeviceImpl::activeAxis(int32_t index, float& value) const
{
    if (index < 0 || index >= kAxisSlots || !axisValid[index] || !axisActive[index])
        return false;
    value = axisValue[index];
    return true;
}

// Counts a slot only the first time, so that detecting or plugging in again does not inflate
// axisCount.
void DeviceImpl::markAxis(int32_t index)
{
    if (!axisValid[index]) {
        axisValid[index] = true;
        ++axisCount;
    }
}

void DeviceImpl::setAxis(int32_t index, float value)
{
    axisValue[index] = value;
    axisActive[index] = true;
}

void DeviceImpl::detect()
{
    switch (type) {
    case kDeviceKeyboard: detectKeyboard(); break;
    case kDeviceMouse: detectMouse(); break;
    case kDeviceJoystick: detectJoystick(); break;
    default: break;
    }
}

// There is no keyboard type to ask here: every keyboard is the 101-key one.
void DeviceImpl::detectKeyboard()
{
    connected = true;
    keyboardKind = 1;
    name = u"Standard 101 Keyboard";
    for (const KeyTableEntry& e : keyTable()) {
        if (!buttonValid[e.index]) {
            buttonValid[e.index] = true;
            ++buttonCount;
        }
    }
}

void DeviceImpl::detectMouse()
{
    WglMainView* view = WglMainView::mainView();
    if (!RGraphicApiAdapter::adapter() || !view)
        return;
    // Detecting again replaces the listener; the former one has to leave the view before the
    // assignment below releases it.
    releaseListener();
    mouseListener = rs_ptr<Win32MainWindowInputListener>(new Win32MainWindowInputListener());
    {
        RScopedLock guard(qx::win32::WindowRegistry::windowLock());
        view->addListener(mouseListener.get());
        mouseListener->attach(view);
    }
    connected = true;
    name = u"Standard Mouse";
    for (int32_t b : {kMouseLeft, kMouseRight, kWheelUp, kWheelDown}) {
        if (!buttonValid[b]) {
            buttonValid[b] = true;
            ++buttonCount;
        }
    }
    for (int32_t a : {kMouseAxisX, kMouseAxisY, kMouseAxisWheel})
        markAxis(a);
}

void DeviceImpl::detectJoystick()
{
    JoyPosition position;
    const bool plugged = lockedJoystickPosition(joystickId, position);
    // Caps and calibration are redone only when the plugged state changes, so repeated calls to
    // detect do not wait in calibrate each time.
    if (plugged != joystickPlugged) {
        joystickPlugged = plugged;
        updateJoystick(plugged);
    }
    connected = plugged && !isExcludedDevice(caps);
}

void DeviceImpl::updateJoystick(bool plugged)
{
    RScopedLock guard(keyboardLock());
    capsValid = false;
    if (plugged) {
        capsValid = lockedJoystickCaps(joystickId, caps) && !isExcludedDevice(caps);
    }
    // Covers a stick that is gone, one whose caps cannot be read and an excluded one alike; with
    // id 3 all are named "Gamepad 03 (unplugged)".
    if (!capsValid) {
        name = RStringUtil::format(u"Gamepad %02d (unplugged)", joystickId);
        connected = false;
        return;
    }
    connected = true;
    name = RStringUtil::format(u"Gamepad %02d ((\"%ls\", %d buttons, %d axes)", joystickId,
                               std::u16string_view(caps.productName), caps.buttonCount, caps.axisCount);
    if (caps.axisCount > 1) {
        markAxis(kJoyAxisFirst);
        markAxis(kJoyAxisFirst + 1);
        for (int32_t a = 0; a < 4; ++a) {
            if (caps.flags & kExtraAxisFlags[a])
                markAxis(kJoyAxisFirst + 2 + a);
        }
    }
    calibrate();
}

// As the process-wide table does, but a failed read rests every axis in the
// middle of its range.
void DeviceImpl::calibrate()
{
    RSystem::sleepPumping(17);
    JoyPosition position;
    if (lockedJoystickPosition(joystickId, position)) {
        axisCentre = restFromReading(caps, position);
        // This reading becomes the zero point that pollJoystick passes to normalizeAxis.
        return;
    }
    for (uint32_t a = 0; a < kJoystickAxes; ++a)
        axisCentre[a] = (caps.axisMax[a] - caps.axisMin[a]) >> 1;
}

void DeviceImpl::poll()
{
    // The last state is copied before the arrays are cleared, since the edges below compare the
    // two. When input is not allowed the buttons stay cleared, so a held button gives one release,
    // and one press when input returns with it still held.
    const std::array<bool, kButtonSlots> previous = buttonDown;
    buttonDown.fill(false);
    axisActive.fill(false);
    axisValue.fill(0.0f);
    if (deviceInputAllowed()) {
        switch (type) {
        case kDeviceKeyboard: pollKeyboard(); break;
        case kDeviceMouse: pollMouse(); break;
        case kDeviceJoystick: pollJoystick(); break;
        default: break;
        }
    }
    for (int32_t i = 0; i < kButtonSlots; ++i) {
        buttonPressed[i] = buttonDown[i] > previous[i];
        buttonReleased[i] = buttonDown[i] < previous[i];
    }
}

void DeviceImpl::pollKeyboard()
{
    KeyStateTable state;
    RKeyStateSource::readState(state);
    for (const KeyTableEntry& e : keyTable()) {
        // An entry may have two keys, either of which sets its slot; key 0 means there is none.
        const bool first = e.key1 != 0 && (state[e.key1] & e.mask);
        const bool second = e.key2 != 0 && (state[e.key2] & e.mask);
        buttonDown[e.index] = first || second;
    }
    // Alt with Enter becomes a button of its own and Enter is hidden, so a reader of Enter does
    // not react to it; Alt itself stays down.
    if (buttonDown[kKeyAlt] && buttonDown[kKeyEnter]) {
        buttonDown[kKeyEnter] = false;
        buttonDown[kKeyAltEnter] = true;
    }
}

void DeviceImpl::pollMouse()
{
    Win32MainWindowInputListener* l = mouseListener.get();
    if (!l)
        return;
    buttonDown[kMouseLeft] = l->leftDown;
    buttonDown[kMouseRight] = l->rightDown;
    buttonDown[kWheelUp] = l->wheel > 0.0f;
    buttonDown[kWheelDown] = l->wheel < 0.0f;
    // Without movement the X and Y axes stay inactive and activeAxis returns false for them,
    // whereas the wheel axis is active on each poll, even at 0.
    if (l->moved) {
        setAxis(kMouseAxisX, static_cast<float>(l->x));
        setAxis(kMouseAxisY, static_cast<float>(l->y));
    }
    setAxis(kMouseAxisWheel, l->wheel);
    // Must stay last, after every field of the listener has been read.
    l->clear();
}

void DeviceImpl::pollJoystick()
{
    // Polling notices that a stick has gone but not that one has arrived; that takes detect, which
    // sets joystickPlugged.
    if (!joystickPlugged)
        return;
    JoyPosition position;
    const bool plugged = lockedJoystickPosition(joystickId, position);
    if (plugged != joystickPlugged) {
        joystickPlugged = plugged;
        updateJoystick(plugged);
    }
    if (!plugged || !capsValid)
        return;

    // The angle is in hundredths of a degree and the slots are up, down, left and right. The
    // ranges overlap so that a diagonal sets two: 4500 gives up and right, while exactly 9000
    // gives right alone.
    if ((caps.flags & kJoyCapsPov4Dir) && position.pov != kPovCentred) {
        const uint32_t pov = position.pov;
        for (int32_t d = 0; d < 4; ++d)
            buttonValid[kHatFirst + d] = true;
        buttonDown[kHatFirst] = pov > 27000 || pov < 9000;
        buttonDown[kHatFirst + 1] = pov >= 9001 && pov <= 26999;
        buttonDown[kHatFirst + 2] = pov > 18000;
        buttonDown[kHatFirst + 3] = pov >= 1 && pov <= 17999;
    }

    // The button states come as bits of one 32-bit value, so no more than 32 can be read; a value
    // of 5 means buttons 0 and 2 are down.
    const uint32_t buttons = std::min<uint32_t>(caps.buttonCount, 32);
    for (uint32_t n = 0; n < buttons; ++n) {
        buttonValid[kJoyButtonFirst + n] = true;
        buttonDown[kJoyButtonFirst + n] = (position.buttons >> n) & 1u;
    }

    if (caps.axisCount > 1) {
        for (uint32_t a = 0; a < kJoystickAxes; ++a) {
            // A skipped axis keeps the 0 that poll filled in, so neither of its directions is set
            // below.
            if (a >= 2 && !(caps.flags & kExtraAxisFlags[a - 2]))
                continue;
            const float v = normalizeAxis(position.axis[a], caps.axisMin[a], axisCentre[a], caps.axisMax[a]);
            setAxis(kJoyAxisFirst + static_cast<int32_t>(a), std::clamp(v, -1.0f, 1.0f));
        }
    }

    // Each axis also acts as two buttons, with everything from -0.3 to 0.3 counting as rest. Pair
    // 4 is axis Z and takes slots 169 and 170, so Z at 0.5 sets 170, which the assignable keys
    // list as PAD_LT.
    for (int32_t pair = 0; pair < 6; ++pair) {
        const float v = axisValue[kJoyAxisFirst + kDirectionAxes[pair]];
        const int32_t negative = kAxisDirectionFirst + 2 * pair;
        buttonValid[negative] = true;
        buttonValid[negative + 1] = true;
        buttonDown[negative] = v < -0.3f;
        buttonDown[negative + 1] = v > 0.3f;
    }
}

} // namespace qx::input
