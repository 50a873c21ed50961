/*
 * Runs the cabinet's side of a frame: it advances the platform core and the card service, or ends
 * the game on an error, an exit switch or a quit request. For a requested exit with a user
 * present, endGame first waits, up to a deadline, for the card service. stepHeartbeat sends a
 * periodic request during online play.
 */
#include "game/app/GameApp.h"
#include "game/app/GameCardService.h"
#include "game/app/GamePlatformManager.h"

#include "engine/core/RSystem.h"
#include "engine/core/RTaskQueue.h"
#include "platform/arcade/ArcadeCore.h"
#include "platform/arcade/ArcadeLibrary.h"

namespace {

// The cabinet's switch that ends the game from the title screens.
constexpr int32_t kTitleExitSwitch = 15;

// A setting that cannot be read counts as not fixed, which leaves the title exit switch working.
bool isTitleFixed()
{
    uint8_t fixed = 0;
    return qx::arcadelib::OpxSystemSetting_getFixedTitle(fixed) && fixed != 0;
}

} // namespace

void GameApp::runPlatformFrame()
{
    using namespace qx::arcadelib;
    if (!GamePlatformManager::instance())
        return;
    bool ends = Error_isOccurred();
    // The core's exit wish and the switch count only on a credit screen with no sequence playing;
    // an error or a quit request ends the game from anywhere.
    if (!ends && isCreditScreen() && !Sequence_isPlaying()) {
        ends = (Core_isExitNeeded() && !Sequence_isPlaying()) ||
               (!isTitleFixed() && Input_isOnNow(kTitleExitSwitch));
    }
    if (ends || isGameQuitRequested() || isGameExitRequested()) {
        endGame();
        return;
    }
    Core_execute();
    if (GameCardService* cards = GameCardServiceSlot::get())
        cards->update();
}

void GameApp::endGame()
{
    requestQuit();
    GameCardService* cards = GameCardServiceSlot::get();
    if (isGameExitRequested() && cards && cards->userId() != GameCardService::kNoUser) {
        cards->requestEndGame();
        // A slot that never frees must not keep the cabinet from ending.
        const uint32_t start = RSystem::getMilliseconds();
        while (cards->isFirstSlotBusy() && RSystem::getMilliseconds() - start < kEndGameSaveDeadlineMs) {
            // The normal frame work stands still during this loop, so the requests and the main
            // thread's tasks are run here; otherwise the slot could stay busy until the deadline.
            cards->updateRequests();
            if (RTaskQueue* queue = RTaskQueue::findByThread(RSystem::mainThreadId()))
                queue->runPending();
            RSystem::sleepPumping(10);
        }
    }
    qx::arcadelib::Core_exitGame(isGameExitRequested());
}

void GameApp::stepHeartbeat()
{
    GameCardService* cards = GameCardServiceSlot::get();
    if (!cards || !cards->isOnlinePlay()) {
        m_heartbeat = 0;
        return;
    }
    // Offline play resets the counter, so the first heartbeat comes a full period after going
    // online. A beat that meets a busy slot is dropped, and the next comes one period later.
    m_heartbeat = (m_heartbeat + 1) % kHeartbeatPeriod;
    if (m_heartbeat == 0 && !cards->isFirstSlotBusy())
        cards->requestHeartbeat();
}
