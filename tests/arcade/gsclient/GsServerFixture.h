#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arcade/gsclient/TarvoGsMain.h"
#include "tests/support/gameserver/TestGameServer.h"

namespace qx::test {

// A loopback game server and a client configured for it, with a fresh
// random title key and key mask given to both.
class GsServerFixture : public ::testing::Test {
protected:
    static constexpr const char* kGameId = "SDTK";
    static constexpr const char* kSerial = "ABCDEFGHIJK";

    void SetUp() override;
    void TearDown() override;

    // A client configured for the server; timeouts in seconds.
    std::unique_ptr<zn::tarvo::GsMain> makeClient(int32_t connectSeconds = 15, int32_t totalSeconds = 30);
    // Updates until request n finishes (about 60 s at most).
    static int32_t finish(zn::tarvo::GsMain& gs, int32_t n, zn::tarvo::RequestStatus& status);
    // The JSON of the request logged last, with the 14 digits of its
    // create_time replaced by "T" once checked.
    std::string lastJson() const;
    GameServerRequest lastRequest() const;

    std::unique_ptr<TestGameServer> m_server;
    std::vector<uint8_t> m_titleKey;
    std::vector<uint8_t> m_keyMask;
};

}
