/*
 * Moves the system save data through one of two step machines, chosen by the flow given at
 * construction. The save flow stores the sound volumes and clears the pending write; the start-up
 * flow builds a default block, copies the backup records over it and installs the result. Each
 * call to update does at most one step, and a return of 1 ends the sub-mode. Building comes before
 * installing, because m_readBuffer carries the block from one step to the other.
 */
#include "game/screens/LSubMode_saveData_confData.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "game/app/GameApp.h"
#include "game/app/GameDaemonService.h"
#include "game/app/SystemSaveData.h"
#include "game/app/SystemSaveDataBlock.h"
#include "game/app/SystemSaveDataLayout.h"
#include "platform/arcade/ArcadeBackup.h"

using namespace SystemSaveDataLayout;

namespace {

// Where each backup record lies in the block, and how many bytes it holds.
struct RecordPlace {
    uint32_t offset;
    uint32_t size;
};
// The index is the backup record number: record 0 goes to kWord, record 1 to the operator volumes.
constexpr RecordPlace kRecordPlaces[] = {{kWord, 4}, {kOperatorVolumes, kOperatorVolumeCount}};

}

void LSubMode_saveData_confData::open()
{
    if (GameApp* app = GameApp::instance())
        app->pushSubMode(new LSubMode_saveData_confData(kSaveFlow));
}

int32_t LSubMode_saveData_confData::update()
{
    if (m_wait >= 1) {
        --m_wait;
        return 0;
    }
    // A flow value other than these two ends the sub-mode at once.
    if (m_flow == kSaveFlow)
        return updateSave();
    if (m_flow == kStartupFlow)
        return updateStartup();
    return 1;
}

int32_t LSubMode_saveData_confData::updateSave()
{
    switch (m_step) {
    case 0:
        m_step = 100;
        break;
    case 100:
        SystemSaveData::storeVolumes();
        SystemSaveData::clearPendingWrite();
        m_step = 111;
        break;
    case 111:
        m_step = 115;
        break;
    case 115:
        // storeVolumes leaves the write state at 0: nothing to wait for.
        m_step = 200;
        break;
    case 200:
        m_step = 210;
        break;
    case 210:
        if (GameApp* app = GameApp::instance())
            app->hideSystemMessage();
        return 1;
    default:
        break;
    }
    return 0;
}

int32_t LSubMode_saveData_confData::updateStartup()
{
    switch (m_step) {
    case 0:
        m_step = 10;
        break;
    case 10:
        buildReadBuffer();
        m_step = 11;
        break;
    case 11: {
        // The guard is released at the end of this case, so the step just waits until no one else
        // holds the lock.
        std::lock_guard guard(SystemSaveData::lock());
        m_step = 12;
        break;
    }
    case 12:
        m_step = 13;
        break;
    case 13:
        installReadBuffer();
        m_step = 100;
        break;
    case 100:
        return 1;
    default:
        break;
    }
    return 0;
}

void LSubMode_saveData_confData::buildReadBuffer()
{
    std::lock_guard guard(SystemSaveData::lock());
    m_readBuffer = SystemSaveDataDetail::freshBlock();
    SystemSaveDataDetail::writeDefaults(m_readBuffer);
    const GameDaemonService* daemon = GameDaemonService::get();
    if (!daemon)
        return;
    for (int32_t n = 0; n < 2; ++n) {
        // A record with a non-zero status is passed over, which leaves the defaults in its place.
        if (qx::arcadelib::Backup_getRecordStatus(n) != 0)
            continue;
        const std::span<const uint8_t> record = daemon->backupRecord(n);
        const RecordPlace place = kRecordPlaces[n];
        // A longer record is cut so it can't run into neighbouring fields; a shorter one leaves
        // defaults in the remaining bytes.
        const size_t count = std::min<size_t>(record.size(), place.size);
        if (count > 0)
            std::memcpy(m_readBuffer.buffer().data() + place.offset, record.data(), count);
    }
}

void LSubMode_saveData_confData::installReadBuffer()
{
    // A block whose header does not check out leaves the live block; the
    // install applies the settings to the sound front-end.
    const std::vector<uint8_t>& bytes = m_readBuffer.buffer();
    SystemSaveData::takeStoredBlock(bytes);
}
