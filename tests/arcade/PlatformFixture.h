#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arcade/Opx3ApiManager.h"
#include "arcade/PyneManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/gameserver/TestGameServer.h"

namespace qx::test {

// The simulated cabinet with its settings in a fresh folder, the loopback
// game server it names, and a platform manager over both.
class PlatformFixture : public ::testing::Test {
protected:
    static constexpr const char* kSerial = "ABCDEFGHIJK";

    void SetUp() override;
    void TearDown() override;

    // Writes the settings (extra lines appended) and loads them.
    void writeSettings(const std::string& extra = {});
    // A manager, initialised, with the game server set up.
    void makeManager();
    // One game frame: the platform's clock, the card manager, the fixed step.
    void frame();
    void frames(int32_t count);
    // Frames until the condition holds; false after about 20 s.
    bool frameUntil(const std::function<bool()>& condition);
    // The requests the server logged on a path ("" for all).
    std::vector<GameServerRequest> requests(const std::string& path = {}) const;

    // Reads a card with this id and access code in mode 0 until status 4.
    void readCard(int32_t id, const std::u16string& code = u"01234567890123456789");
    // The card of the read becomes online (game-start load done).
    void beginOnline(int32_t id);
    bool slotIdle(int32_t n) { return !pyne().slot(n).isBusy(); }
    static RJsonValue parseJson(const std::string& text);
    // Whether the platform's call log holds a call starting so.
    static bool called(const std::string& start);

    arcade::PyneManager& pyne() { return m_manager->cardManager(); }

    TempDir m_dir;
    std::unique_ptr<TestGameServer> m_server;
    std::vector<uint8_t> m_titleKey;
    std::vector<uint8_t> m_keyMask;
    std::unique_ptr<Opx3ApiManager> m_manager;
};

} // namespace qx::test
