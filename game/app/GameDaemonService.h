#pragma once

#include <cstdint>
#include <span>

#include "engine/app/RAppServiceSlot.h"

// What the game asks of the cabinet's daemon manager. The platform manager
// installs it when the game runs on the cabinet; while none is installed the
// game runs as on a plain PC (no backup records, no attract mode).
class GameDaemonService : public RAppServiceSlot<GameDaemonService> {
public:
    virtual ~GameDaemonService() = default;

    // Sets up the platform's backup records with these sizes in bytes.
    // Called with the system save-data lock held: it must not take it.
    virtual void setupBackupRecords(std::span<const uint32_t> sizes) = 0;
    // The bytes of backup record n as the platform filled them; empty for a
    // record that was not set up.
    virtual std::span<const uint8_t> backupRecord(int32_t /*n*/) const { return {}; }
};
