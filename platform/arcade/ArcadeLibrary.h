#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/arcade/ArcadeConfig.h"
#include "platform/arcade/ArcadeSettings.h"

// The simulator of the cabinet's platform library: the same operations over
// one simulated cabinet, clocked by Core_execute (ArcadeCore.h), answering
// from "arcade.ini" and from the test control (ArcadeTestControl.h). Like
// the library it replaces, it loads itself on first call: its settings come
// from "arcade.ini" in the current directory when that file exists. The card
// reader's operations are in ArcadePyne.h. Every operation is written to the
// call log (ArcadeCallLog.h).
namespace qx::arcadelib {

// Reads "arcade.ini" in the given folder (missing: defaults) and makes it
// the library's state, warning on stderr of each refused line. Relative
// paths in the settings are taken from that folder. The key "appRoot" names
// the application root; default the folder. Credits and free play start
// anew from the settings.
void loadSettings(const std::string& folder);
// The settings in force (loaded on first call), and their checked values.
ArcadeSettings settings();
ArcadeConfig config();
// The keys of "gameserver.keys" beside "arcade.ini", as
// ArcadeTitleKey::loadFile reads and refuses them.
bool loadTitleKey(std::vector<uint8_t>& key);
bool loadKeyMask(std::vector<uint8_t>& mask);

// The application root as a NUL-terminated UTF-16 path without a trailing
// separator; valid until the next loadSettings.
const char16_t* System_getAppRootPath();
bool System_isDevelop();
// Four characters, NUL-terminated; valid until the control changes it.
const char16_t* System_getGameId();
void System_getGameVersion(int32_t& major, int32_t& minor);

// Switches 0 to 15 (6 start, 7 accept, 8 cancel); the others are never on.
bool Input_isOn(int32_t switchNumber);
bool Input_isOnNow(int32_t switchNumber);
bool Emoney_isOpenMainWindow();
bool Input_isOpenPewviewWindow();
// Waits until the platform's own window is up: true at once by default;
// false after `timeout` while the control holds it closed. The setting
// "platformUiTimeout" gives the start-up's time-out.
bool waitPlatformUi(std::chrono::milliseconds timeout);

// The "advertizeSound" setting: 1 when the operator allows sound in attract
// mode, 0 when not; false when the setting is missing or not 0 or 1.
bool OpxSystemSetting_getAdvertizeSound(uint8_t& out);
// The "fixedTitle" setting: 1 when the operator fixes the title screen, 0
// when not; false when the setting is missing or not 0 or 1.
bool OpxSystemSetting_getFixedTitle(uint8_t& out);
// Seconds from now to the "closingTime" of today, between -12 and +12
// hours (negative: past it); -1 without a closing time. Always true.
bool OpxSystemSetting_getTimeToClosingTime(int32_t& seconds);

// The "locationId" setting (-1: none).
int32_t TrevixAuth_getLocationId();
// The "gameServerHost" setting, NUL-terminated UTF-16; empty: offline.
// Valid until the next loadSettings or the control changes it.
const char16_t* TrevixAuth_getTarvoGsServerName();

// The coin-in hook is called on the simulator's thread, once for each coin:
// kind 1 from the coin slot, kind 2 from the service key. Its result is
// not used.
using CoinInHook = bool (*)(int32_t kind);
void Credit_setCoinInHook(CoinInHook hook);
// Once it returns, the hook is not called again.
void Credit_resetCoinInHook();
// A coin of kind 1 counts towards a credit (kCoinsPerCredit coins make
// one); the service key gives a credit of its own.
inline constexpr int32_t kCoinsPerCredit = 2;
bool Credit_isFreePlay();
int32_t Credit_getCredit();
// Coins inserted towards the next credit.
int32_t Credit_getRemain();
// Test control: credits added (a negative count takes credits away, never
// below 0).
void Control_addCredit(int32_t count);

struct SequencePlay {
    bool flag;
    int32_t playCode;
};
struct SequenceRecord {
    bool flag;
    int32_t playCode;
    int32_t stage;
};
// 0: done; 1: not enough credits.
struct SequenceResult {
    int32_t code;
};
// Each takes `credits` credits unless free play; false, with nothing taken
// and no play begun, when there are too few.
bool Sequence_beginPlay(SequenceRecord record, SequenceResult& result, int32_t credits);
bool Sequence_continuePlay(SequencePlay play, SequenceRecord record, SequenceResult& result, int32_t credits);
bool Sequence_endPlay(SequenceRecord record, SequenceResult& result);
// From Sequence_beginPlay until Sequence_endPlay.
bool Sequence_isPlaying();

}
