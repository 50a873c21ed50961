/*
 * Rebuilds the input bindings once for each press of F5, using a latch that holds until the key
 * stops counting.
 */
#include "game/app/GameApp.h"
#include "game/app/GameDaemonService.h"

#include "engine/app/RGraphicApiAdapter.h"
#include "engine/input/RInputConfig.h"
#include "engine/input/RKeyStateSource.h"
#include "platform/arcade/ArcadeLibrary.h"

namespace {

constexpr uint8_t kF5Key = 0x74;
constexpr uint8_t kHeldBit = 0x80;

} // namespace

void GameApp::stepRebindKey()
{
    qx::platform::KeyStateTable keys{};
    RKeyStateSource::readState(keys);
    bool counts = (keys[kF5Key] & kHeldBit) != 0;
    // The key belongs to the platform's own windows while they are open.
    if (counts && GameDaemonService::get())
        counts = !qx::arcadelib::Emoney_isOpenMainWindow() && !qx::arcadelib::Input_isOpenPewviewWindow();
    else if (counts)
        counts = adapter() && adapter()->isForeground();
    // Losing the foreground or opening a platform window also drops the latch, so a key held
    // throughout rebuilds the bindings again once it counts again.
    if (!counts) {
        m_rebindLatched = false;
        return;
    }
    if (m_rebindLatched)
        return;
    m_rebindLatched = true;
    RInputConfig::buildBindings();
}
