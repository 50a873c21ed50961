/*
 * Starts a loopback game server for each test and builds clients that match it. SetUp creates the
 * keys and must succeed before makeClient can read them and the server's port. A test then sends a
 * request, lets finish drive the client, and reads what the server logged through lastRequest or
 * lastJson.
 */
#include "tests/arcade/gsclient/GsServerFixture.h"

#include <chrono>
#include <regex>
#include <thread>

#include "platform/crypto/CryptoRandom.h"

namespace qx::test {

void GsServerFixture::SetUp()
{
    m_titleKey.resize(32);
    m_keyMask.resize(32);
    ASSERT_TRUE(crypto::fillRandom(m_titleKey.data(), 32));
    ASSERT_TRUE(crypto::fillRandom(m_keyMask.data(), 32));
    GameServerConfig config;
    std::copy(m_titleKey.begin(), m_titleKey.end(), config.titleKey.begin());
    std::copy(m_keyMask.begin(), m_keyMask.end(), config.keyMask.begin());
    config.gameId = kGameId;
    config.serial = kSerial;
    m_server = std::make_unique<TestGameServer>(config);
    ASSERT_TRUE(m_server->start());
}

void GsServerFixture::TearDown()
{
    // TearDown also runs when SetUp stopped early, and then there may be no server.
    if (m_server)
        m_server->stop();
}

// The values here must agree with the server's configuration and with the client text the tests
// expect, such as version 1.05 and location 513.
std::unique_ptr<zn::tarvo::GsMain> GsServerFixture::makeClient(int32_t connectSeconds, int32_t totalSeconds)
{
    auto gs = std::make_unique<zn::tarvo::GsMain>();
    gs->setTimeouts(connectSeconds, totalSeconds);
    zn::tarvo::TitleServerConfig title;
    title.host = "127.0.0.1";
    title.port = m_server->port();
    title.gameId = kGameId;
    title.majorVersion = 1;
    title.minorVersion = 5;
    title.titleKey = m_titleKey;
    title.keyMask = m_keyMask;
    zn::tarvo::ClientConfig client;
    client.locationId = 513;
    client.serial = kSerial;
    EXPECT_EQ(gs->setTitleServerConfig(title), 0);
    EXPECT_EQ(gs->setClientConfig(client), 0);
    return gs;
}

// Returns 1 if the deadline passes first, so a caller expecting another code fails instead of
// hanging.
int32_t GsServerFixture::finish(zn::tarvo::GsMain& gs, int32_t n, zn::tarvo::RequestStatus& status)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int32_t result = 1;
    while (result == 1 && std::chrono::steady_clock::now() < deadline) {
        EXPECT_EQ(gs.update(), 0);
        result = gs.getResult(n, status);
        if (result == 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return result;
}

GameServerRequest GsServerFixture::lastRequest() const
{
    const std::vector<GameServerRequest> requests = m_server->requests();
    // An empty request stands for an empty log, which keeps back() from being called on an empty
    // vector.
    return requests.empty() ? GameServerRequest{} : requests.back();
}

std::string GsServerFixture::lastJson() const
{
    const std::string json = lastRequest().json;
    static const std::regex created("\"create_time\":\"[0-9]{14}\"");
    // A time that is not exactly 14 digits stays as it is, so the caller's comparison fails.
    return std::regex_replace(json, created, "\"create_time\":\"T\"");
}

}
