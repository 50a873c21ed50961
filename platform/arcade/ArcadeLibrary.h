#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/arcade/ArcadeSettings.h"

// The stand-in for the cabinet's platform library: the same operations,
// answering as a cabinet with no switch pressed and no platform window open.
// Like the library it replaces, it loads itself on first call: its settings
// come from "arcade.ini" in the current directory when that file exists.
namespace qx::arcadelib {

// Reads "arcade.ini" in the given folder (missing: defaults) and makes it
// the library's state. Relative paths in the settings are taken from that
// folder. The key "appRoot" names the application root; default the folder.
void loadSettings(const std::string& folder);
// The settings in force (loaded on first call).
ArcadeSettings settings();
// The title key of "gameserver.keys" beside "arcade.ini", as
// ArcadeTitleKey::loadFile reads and refuses it.
bool loadTitleKey(std::vector<uint8_t>& key);

// The application root as a NUL-terminated UTF-16 path without a trailing
// separator; valid until the next loadSettings.
const char16_t* System_getAppRootPath();

bool Input_isOn(int32_t switchNumber);
// Whether the cabinet's switch is on now, as the test control sets it.
bool Input_isOnNow(int32_t switchNumber);
// As the test control sets it; none runs by default.
bool Sequence_isPlaying();
// The "advertizeSound" setting: 1 when the operator allows sound in attract
// mode, 0 when not; false when the setting is missing or not 0 or 1.
bool OpxSystemSetting_getAdvertizeSound(uint8_t& out);
// The "fixedTitle" setting: 1 when the operator fixes the title screen, 0
// when not; false when the setting is missing or not 0 or 1.
bool OpxSystemSetting_getFixedTitle(uint8_t& out);
bool Emoney_isOpenMainWindow();
// The "freePlay" setting: true when it is 1.
bool Credit_isFreePlay();
// The credits in the cabinet: the "credits" setting (0 when missing or not a
// count) plus those added since the settings were loaded.
int32_t Credit_getCredit();
// Test control: coins inserted (a negative count takes credits away, never
// below 0).
void Control_addCredit(int32_t count);
bool Input_isOpenPewviewWindow();

}
