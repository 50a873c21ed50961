#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/arcade/ArcadeCardReader.h"

// The simulator's answers that a cabinet gives from its hardware and its
// operator: tests set them here. A reset gives the cabinet of the settings
// in force: no switch on, no error, no exit asked for, no play sequence
// running, no platform window open and the platform's window up, the
// settings' credits and free play, a detected reader with no card, and an
// empty call log.
namespace qx::arcadelib::testControl {

void reset();

// A coin of kind 1 (coin slot) or 2 (service key), delivered on the
// simulator's thread: true once it was counted and the coin-in hook has
// returned, false when that takes longer than `timeout`.
bool insertCoin(int32_t kind, std::chrono::milliseconds timeout = std::chrono::seconds(5));
void setCredits(int32_t credits);
void setFreePlay(bool freePlay);

void setSwitchOn(int32_t switchNumber, bool on);
void setEmoneyWindowOpen(bool open);
void setPewviewWindowOpen(bool open);
// Held false, waitPlatformUi waits until its time-out.
void setPlatformUiReady(bool ready);
void setExitNeeded(bool needed);
void setErrorOccurred(bool occurred);
void setSequencePlaying(bool playing);
// -1: no closing time.
void setSecondsToClosing(int32_t seconds);
void setServerHost(const std::u16string& host);
void setLocationId(int32_t locationId);
void setGameId(const std::u16string& gameId);
void setGameVersion(int32_t major, int32_t minor);
void setDevelop(bool develop);

void setReaderDetected(bool detected);
void setDatabaseAlive(bool alive);
// The card lies on the reader until a read takes it.
void presentCard(const ArcadeCard& card);

// Record n as the platform writes it (ArcadeBackup.h writeBackupRecord).
bool writeBackupRecord(int32_t n, std::span<const uint8_t> bytes);

// The flags of every Core_exitGame since the last reset.
std::vector<bool> exitGameCalls();
int32_t executeCalls();
// Every call of the library's operations, oldest first, as "name(arg, arg)"
// (records as "{a, b, c}", flags as 0 or 1); at most the latest
// calllog::kKeptCalls.
std::vector<std::string> callLog();
void clearCallLog();

}
