/*
 * Links the platform library to the game: one object serves two service slots, hands backup memory
 * to the platform and turns cabinet switches into button bits. Coins arrive through a static hook
 * that leaves them in flags under a mutex, and the take functions read and clear those flags
 * later. The backup memory is owned here while the platform holds pointers into it, so buffers are
 * dropped only after the platform has new records or has released the old ones.
 */
#include "arcade/ZNDaemonManager.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/input/RInputSnapshot.h"
#include "game/app/GameMain.h"
#include "platform/arcade/ArcadeBackup.h"
#include "platform/arcade/ArcadeCore.h"
#include "platform/arcade/ArcadeLibrary.h"

namespace arcade {

namespace {

// The hook runs on the platform's thread: these are all it touches. A
// coin of one kind clears the other's flag, so at most one is ever set.
std::mutex g_coinLock;
bool g_coinPending = false;
bool g_coinKind1 = false;
bool g_coinKind2 = false;

constexpr int32_t kFirstMappedSwitch = 6;
constexpr int32_t kMappedSwitches = 9;
constexpr uint32_t kLowSwitchBits[] = {0x20000, 0x40000, 0x80000, 0x100000};
constexpr int32_t kFirstLowSwitch = 2;

} // namespace

ZNDaemonManager::ZNDaemonManager()
{
    GameDaemonService::install(this);
    RInputDaemonService::install(this);
}

ZNDaemonManager::~ZNDaemonManager()
{
    // The platform must not keep buffers that go with this manager.
    if (!m_backupBuffers.empty())
        finalize();
    // Another manager may have been installed in the meantime; a slot is emptied only while it
    // still points here, so the newer one stays registered.
    if (RInputDaemonService::get() == this)
        RInputDaemonService::install(nullptr);
    if (GameDaemonService::get() == this)
        GameDaemonService::install(nullptr);
}

bool ZNDaemonManager::initialize()
{
    using namespace qx::arcadelib;
    Core_execute();
    std::this_thread::yield();
    // The hook is in place before the wait, so a coin reported while the window is still coming up
    // is already recorded.
    Credit_setCoinInHook(&ZNDaemonManager::onCoinIn);
    const int32_t seconds = config().platformUiTimeoutSeconds;
    if (!waitPlatformUi(std::chrono::seconds(seconds))) {
        std::fprintf(stderr, "The platform's window did not come up within %d s; the game cannot start.\n",
                     static_cast<int>(seconds));
        return false;
    }
    return true;
}

bool ZNDaemonManager::finalize()
{
    qx::arcadelib::Credit_resetCoinInHook();
    // The platform holds the buffers until it lets go of the records.
    qx::arcadelib::releaseBackupRecords();
    m_backupBuffers.clear();
    return true;
}

void ZNDaemonManager::setupBackupRecords(std::span<const uint32_t> sizes)
{
    std::vector<std::vector<uint8_t>> buffers;
    std::vector<qx::arcadelib::BackupRecord> records;
    buffers.reserve(sizes.size());
    records.reserve(sizes.size());
    for (const uint32_t size : sizes) {
        buffers.emplace_back(size);
        // The pointer stays good after the buffers move into the member below, since moving the
        // outer vector leaves each inner heap block where it is.
        records.push_back({buffers.back().data(), size});
    }
    qx::arcadelib::Backup_setupRecords(records.data(), static_cast<int32_t>(records.size()));
    // The old buffers go only once the platform has taken the new list.
    m_backupBuffers = std::move(buffers);
}

std::span<const uint8_t> ZNDaemonManager::backupRecord(int32_t n) const
{
    // An unknown number gives an empty span. A valid one gives a view, not a copy, which ends with
    // the next set-up or finalize.
    if (n < 0 || static_cast<size_t>(n) >= m_backupBuffers.size())
        return {};
    return m_backupBuffers[static_cast<size_t>(n)];
}

void ZNDaemonManager::readPanelSwitches(uint32_t& bits) const
{
    using qx::arcadelib::Input_isOn;
    uint8_t switches[kMappedSwitches];
    // Index 0 holds switch 6 and index 8 holds switch 14; the callback sees this shifted
    // numbering.
    for (int32_t i = 0; i < kMappedSwitches; ++i)
        switches[i] = Input_isOn(kFirstMappedSwitch + i) ? 1 : 0;
    const SwitchCallback map = m_switchCallback ? m_switchCallback : &GameMain::convertCabinetInput;
    // The callback gets the address of the bits and may write them freely, so it runs before the
    // low switches are ORed in.
    map(&bits, switches);
    // Table index and switch number differ by 2: index 1 is switch 3 and sets 0x40000.
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kLowSwitchBits)); ++i) {
        if (Input_isOn(kFirstLowSwitch + i))
            bits |= kLowSwitchBits[i];
    }
}

void ZNDaemonManager::readPanelSwitches(RInputSnapshot& snapshot)
{
    readPanelSwitches(snapshot.buttons);
}

bool ZNDaemonManager::isEmoneyWindowOpen()
{
    return qx::arcadelib::Emoney_isOpenMainWindow();
}

bool ZNDaemonManager::isPewviewWindowOpen()
{
    return qx::arcadelib::Input_isOpenPewviewWindow();
}

bool ZNDaemonManager::onCoinIn(int32_t kind)
{
    std::scoped_lock lock(g_coinLock);
    // Set for a coin of any kind. A kind other than 1 or 2 clears both kind flags, so
    // takeCoinEvent would report that coin and takeCoin would not.
    g_coinPending = true;
    g_coinKind1 = kind == 1;
    g_coinKind2 = kind == 2;
    return true;
}

bool ZNDaemonManager::takeCoin()
{
    std::scoped_lock lock(g_coinLock);
    // Flags, not a counter: two coins between calls give a single true.
    const bool coin = g_coinKind1 || g_coinKind2;
    g_coinPending = false;
    g_coinKind1 = false;
    g_coinKind2 = false;
    return coin;
}

bool ZNDaemonManager::takeCoinEvent()
{
    std::scoped_lock lock(g_coinLock);
    // The kind flags stay as they are, so a later takeCoin can still report the same coin.
    return std::exchange(g_coinPending, false);
}

} // namespace arcade
