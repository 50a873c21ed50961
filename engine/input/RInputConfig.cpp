/*
 * Applies the joystick configuration to the default inputs and keeps the list of device bindings.
 * loadFile() hands the parsed file to parse(), which walks the player slots and sets joystick and
 * key masks on those that hold a default input. buildBindings() works apart from the file: it
 * rescans the devices, gives keyboards and connected joysticks a filter and pairs both with the
 * player's virtual device. A rebuild replaces the elements of g_bindings, so pointers to them must
 * not be kept across one.
 */
#include "engine/input/RInputConfig.h"

#include "engine/core/RStringUtil.h"
#include "engine/data/RJsonUtil.h"
#include "engine/fs/RFile.h"
#include "engine/fs/RFileLoadOptions.h"
#include "engine/input/InputDevices.h"
#include "engine/input/JoystickTable.h"
#include "engine/input/RDefaultInput.h"
#include "engine/input/RInputManager.h"
#include "engine/input/RInputUtil.h"

using namespace qx::input;

namespace {

std::vector<RInputBinding> g_bindings;

constexpr const char16_t* kKeyNames[RDefaultInput::kKeyCount] = {
    u"KEY_A",  u"KEY_B",  u"KEY_X",  u"KEY_Y",  u"KEY_L",     u"KEY_R",      u"KEY_L2",
    u"KEY_R2", u"KEY_L3", u"KEY_R3", u"KEY_START", u"KEY_SELECT", u"KEY_DEBUG",
};

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The id is taken only when it lies within the joystick slots and lockedJoystickPosition()
// succeeds for it; the position itself is not used. All thirteen masks are overwritten, so a key
// without a valid string ends up with mask 0.
void applyPlayer(RDefaultInput& input, const RJsonValue& entry)
{
    int32_t id = -1;
    qx::platform::JoyPosition position;
    // A member that holds no number keeps the joystick found at start-up.
    if (RJsonUtil::readInt(entry.get(u"JOYSTICK_ID"), id) && id >= 0
        && id < static_cast<int32_t>(qx::platform::kJoystickSlots) && lockedJoystickPosition(id, position))
        input.setJoystickId(id);
    for (int32_t k = 0; k < RDefaultInput::kKeyCount; ++k)
        input.setKeyMask(k, RInputConfig::keyMaskOf(entry.get(kKeyNames[k])));
}

// The player that a joystick beyond the players takes: that of the first
// old game-pad binding whose joystick is gone, with its number.
RInputBinding* takeOverGonePad(std::vector<RInputBinding>& old, std::vector<bool>& usedOld)
{
    // A binding qualifies when it has a pad number, its device is no longer connected and no
    // earlier joystick of this rebuild took it. The result points into old, which must not change
    // size while it is in use.
    for (size_t i = 0; i < old.size(); ++i) {
        RInputBinding& b = old[i];
        if (usedOld[i] || b.padNumber == 0 || !b.device || b.device->impl()->connected)
            continue;
        usedOld[i] = true;
        return &b;
    }
    return nullptr;
}

}

uint32_t RInputConfig::keyMaskOf(const RJsonValue& value)
{
    // Only the length and the last two characters are tested. "BUTTON_07" gives 7 and so mask
    // 0x80, while "BUTTON_32" gives 0, because shifting a 32-bit value by 32 is undefined.
    if (value.type() != RJsonValue::String || value.stringLength() != 9)
        return 0;
    const char16_t* s = value.stringData();
    if (!isDigit(s[7]) || !isDigit(s[8]))
        return 0;
    const int32_t n = (s[7] - u'0') * 10 + (s[8] - u'0');
    return n <= 31 ? 1u << n : 0;
}

bool RInputConfig::loadFile(const std::u16string& name)
{
    const std::u16string path = u"/" + name;
    if (!RFile::exists(path, RFileMode::kReadRoot))
        return false;
    RFileLoadOptions options;
    const rs_ptr<RMemBlock> block = RFile::loadWhole(options, path);
    if (!block)
        return false;
    return parse(RJsonUtil::parse(block));
}

bool RInputConfig::parse(const RJsonValue& root)
{
    if (root.type() != RJsonValue::Table)
        return false;
    RInputManager* manager = RInputManager::instance();
    for (int32_t i = 0; manager && i < RInputManager::kPlayers; ++i) {
        RInput* input = manager->player(i);
        RDefaultInput* defaultInput = input && input->isDefaultInput() ? input->asDefaultInput() : nullptr;
        if (!defaultInput)
            continue;
        bool found = false;
        // Slot 3 looks for "INPUT_03". A player whose entry is absent or null keeps its present
        // settings.
        const RJsonValue entry = root.find(RStringUtil::format(u"INPUT_%02d", i), found);
        if (!found || entry.type() == RJsonValue::Null)
            continue;
        applyPlayer(*defaultInput, entry);
    }
    // True says only that the root was an object, even when there was no manager or no entry
    // matched.
    return true;
}

std::vector<RInputBinding>& RInputConfig::bindings()
{
    return g_bindings;
}

void RInputConfig::buildBindings()
{
    rescanJoysticks();
    const std::vector<int32_t> players = RInputUtil::collectDevices();
    RInputManager* manager = RInputManager::instance();
    if (!manager)
        return;
    // Keyboards come before joysticks. This order settles the places by which players and old
    // assignments are matched below.
    std::vector<rs_ptr<PhysicalDevice>> devices = manager->devices(kDeviceKeyboard);
    for (const rs_ptr<PhysicalDevice>& d : manager->devices(kDeviceJoystick))
        devices.push_back(d);

    std::vector<RInputBinding> old = std::move(g_bindings);
    g_bindings.clear();
    std::vector<bool> usedOld(old.size(), false);
    int32_t padCount = 0;
    for (const rs_ptr<PhysicalDevice>& device : devices) {
        DeviceImpl* impl = device->impl();
        RInputBinding b;
        b.device = device;
        if (impl->type == kDeviceKeyboard) {
            b.name = u"Keyboard";
            b.filter = SimpleFilter::makeDefaultKeyboardFilter();
        } else if (impl->type == kDeviceJoystick) {
            // A joystick skipped here takes no place and no pad number, so the ones after it move
            // up.
            if (!impl->connected)
                continue;
            b.filter = SimpleFilter::makeDefaultJoystickFilter();
            b.padNumber = ++padCount;
        } else {
            b.name = u"<ERROR>";
        }

        const size_t o = g_bindings.size();
        if (o < players.size()) {
            b.playerIndex = players[o];
        } else if (impl->type == kDeviceJoystick) {
            // detect() runs before connected is read again, as only a present joystick may inherit
            // from a gone one. Without an heirloom playerIndex stays kNoPlayer, for which player()
            // returns null, so no virtual device is paired.
            impl->detect();
            RInputBinding* gone = impl->connected ? takeOverGonePad(old, usedOld) : nullptr;
            if (gone) {
                b.playerIndex = gone->playerIndex;
                b.padNumber = gone->padNumber;
                // Gives back the number counted above: a third joystick that takes over number 1
                // becomes "GamePad 1", and the next new one is number 3.
                --padCount;
            }
        }
        if (b.padNumber != 0)
            b.name = RStringUtil::format(u"GamePad %d", b.padNumber);

        // Copied by place, whatever device stood there before; a place past the end of the old
        // list gets the defaults of its type.
        b.assignments = o < old.size() ? old[o].assignments : RInputBinding::defaultAssignments(impl->type);
        b.apply();
        if (RInput* input = manager->player(b.playerIndex)) {
            if (rs_ptr<VirtualDevice> vd = input->getVirtualDevice())
                vd->setPair(b.device, b.filter);
        }
        g_bindings.push_back(std::move(b));
    }
}
