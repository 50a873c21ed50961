/*
 * Answers button, pointer and device questions for the rest of the engine from the players that
 * RInputManager holds. The button queries go through testWord, which picks one of a player's
 * button words and masks it, so they share the same handling of a missing manager or player.
 * getCursorPos works apart from the players: it takes the platform's pointer and converts it step
 * by step to one screen's coordinates. The only state kept here is the last active player.
 */
#include "engine/input/RInputUtil.h"

#include "engine/app/RAppBase.h"
#include "engine/app/RAppRenderer.h"
#include "engine/app/RGraphicApiAdapter.h"
#include "engine/app/WindowRegistry.h"
#include "engine/input/RInput.h"
#include "engine/input/RInputManager.h"
#include "platform/window/MouseState.h"
#include "platform/window/SdlGlWindow.h"

namespace {

// One process-wide answer, read and written on the main thread only.
int32_t g_activePlayer = 0;

const RInput* playerInput(int32_t index)
{
    const RInputManager* manager = RInputManager::instance();
    return manager ? manager->player(index) : nullptr;
}

// The member pointer selects which word of the input is read. One common bit is enough: mask 0x6
// (kA and kB) against a word of 0x4 gives true, and a mask of 0 is false for any word.
bool testWord(int32_t player, uint32_t (RInput::*word)() const, uint32_t mask)
{
    const RInput* input = playerInput(player);
    return input && ((input->*word)() & mask) != 0;
}

}

bool RInputUtil::isHeld(int32_t player, uint32_t mask)
{
    return testWord(player, &RInput::held, mask);
}

bool RInputUtil::isTriggered(int32_t player, uint32_t mask)
{
    return testWord(player, &RInput::pressed, mask);
}

bool RInputUtil::isRepeated(int32_t player, uint32_t mask)
{
    return testWord(player, &RInput::repeat, mask);
}

bool RInputUtil::isRepeatedFast(int32_t player, uint32_t mask)
{
    return testWord(player, &RInput::fastRepeat, mask);
}

bool RInputUtil::isCounterDecreased()
{
    const RInput* input = playerInput(0);
    return input && input->countDecrease() != 0;
}

bool RInputUtil::isPressedByAnyPlayer(uint32_t mask)
{
    for (int32_t i = 0; i < RInputManager::kPlayers; ++i) {
        if (isTriggered(i, mask))
            return true;
    }
    return false;
}

int32_t RInputUtil::getActivePlayer()
{
    // Player 1 is tested first and so wins while both hold something. The full mask covers the top
    // bit too, which kCancel uses.
    if (isHeld(1, 0xFFFFFFFFu))
        g_activePlayer = 1;
    else if (isHeld(0, 0xFFFFFFFFu))
        g_activePlayer = 0;
    return g_activePlayer;
}

bool RInputUtil::getCursorPos(int32_t screen, RPointT<int32_t>& point)
{
    const RAppRenderer* renderer = RAppRenderer::get();
    if (!renderer || screen < 0 || screen >= renderer->screenCount())
        return false;
    int32_t x = 0;
    int32_t y = 0;
    if (!qx::platform::cursorPosition(x, y))
        return false;
    // The window's position is subtracted only when the adapter's handle maps to a native window;
    // otherwise the position goes on as the platform gave it.
    if (const RGraphicApiAdapter* adapter = RGraphicApiAdapter::adapter()) {
        if (const qx::platform::SdlGlWindow* window = qx::win32::WindowRegistry::native(adapter->getWindowHandle())) {
            int32_t wx = 0;
            int32_t wy = 0;
            window->position(wx, wy);
            x -= wx;
            y -= wy;
        }
    }
    const RPointT<int32_t> origin = renderer->viewportOffset(screen);
    x -= origin.x;
    y -= origin.y;
    const RAppBase* app = RAppBase::instance();
    if (app && app->adapter()) {
        const RAppRect rect = renderer->screenRect(screen);
        const RPointT<int32_t> size = renderer->viewportSize(screen);
        // Scales viewport pixels to virtual units: with a rect 640 wide shown in a viewport 1280
        // wide, sx is 0.5 and an x of 300 becomes 150. An empty viewport keeps the factor 1
        // instead of dividing by zero.
        const float sx = size.x != 0 ? static_cast<float>(rect.x1 - rect.x0) / static_cast<float>(size.x) : 1.0f;
        const float sy = size.y != 0 ? static_cast<float>(rect.y1 - rect.y0) / static_cast<float>(size.y) : 1.0f;
        x = static_cast<int32_t>(static_cast<float>(x) * sx);
        y = static_cast<int32_t>(static_cast<float>(y) * sy);
    }
    // The point is not clamped, so a pointer left of or above the viewport gives negative values
    // and still returns true.
    point = {x, y};
    return true;
}

std::vector<int32_t> RInputUtil::collectDevices()
{
    std::vector<int32_t> players;
    const RInputManager* manager = RInputManager::instance();
    if (!manager)
        return players;
    for (int32_t i = 0; i < RInputManager::kPlayers; ++i) {
        const RInput* input = manager->player(i);
        if (input && input->getVirtualDevice())
            players.push_back(i);
    }
    return players;
}
