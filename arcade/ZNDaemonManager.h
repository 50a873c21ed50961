#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/input/RInputDaemonService.h"
#include "game/app/GameDaemonService.h"
#include "game/app/GamePlatformManager.h"

namespace arcade {

// What the card manager and the card screens share about the read in hand.
struct CardRecord {
    bool confirmPrompt = false;
    bool newCardPrompt = false;
    bool errorCategory2 = false;
    bool errorCategory3 = false;
    // The current player's card id for the card log; -1 for none.
    int32_t cardId = -1;
    int32_t readMode = 0;
};

// The cabinet's daemon side: the coin-in hook, the start-up wait for the
// platform, the backup records and the panel switches. It serves the
// game's daemon slot and the input layers' daemon slot while it lives.
class ZNDaemonManager : public GameDaemonService, public RInputDaemonService {
public:
    using SwitchCallback = GamePlatformManager::CabinetInputCallback;

    ZNDaemonManager();
    ~ZNDaemonManager() override;
    ZNDaemonManager(const ZNDaemonManager&) = delete;
    ZNDaemonManager& operator=(const ZNDaemonManager&) = delete;

    // False, with the reason on stderr, when the platform's window does not
    // come up within the "platformUiTimeout" setting.
    bool initialize();
    bool finalize();

    void setupBackupRecords(std::span<const uint32_t> sizes) override;
    std::span<const uint8_t> backupRecord(int32_t n) const override;
    void readPanelSwitches(RInputSnapshot& snapshot) override;
    bool isEmoneyWindowOpen() override;
    bool isPewviewWindowOpen() override;

    // ORs switches 2 to 14 into bits: 6 to 14 through the callback (the
    // cabinet table of the main routine without one), 2 to 5 as 0x20000 to
    // 0x100000.
    void readPanelSwitches(uint32_t& bits) const;
    void setSwitchCallback(SwitchCallback callback) { m_switchCallback = callback; }

    CardRecord& cardRecord() { return m_cardRecord; }

    // The coin-in hook; called on the platform's thread.
    static bool onCoinIn(int32_t kind);
    // Takes the coin flags: whether a coin of kind 1 or 2 came in since the
    // last call. The pending coin event goes with them.
    static bool takeCoin();
    // Takes the pending coin event alone, as the continue countdown does.
    static bool takeCoinEvent();

private:
    CardRecord m_cardRecord;
    SwitchCallback m_switchCallback = nullptr;
    std::vector<std::vector<uint8_t>> m_backupBuffers;
};

} // namespace arcade
