/*
 * Builds and steps the simulated cabinet that the arcade tests share. SetUp makes random keys,
 * starts the loopback server with them and writes the same keys and the server's port to the
 * settings folder, from which the platform library loads them. The manager is made by a separate
 * call, so a test can change the platform's state first. Requests finish in real time, so waiting
 * for one means stepping frames with short sleeps between them.
 */
#include "tests/arcade/PlatformFixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/RMemBlock.h"
#include "engine/data/RJsonUtil.h"
#include "platform/arcade/ArcadeCore.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "platform/arcade/ArcadeTestControl.h"
#include "platform/crypto/CryptoRandom.h"

namespace qx::test {

namespace {

// Two lowercase digits a byte, high half first: 0xA5 becomes "a5".
std::string hex(const std::vector<uint8_t>& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

} // namespace

void PlatformFixture::SetUp()
{
    m_titleKey.assign(32, 0);
    m_keyMask.assign(32, 0);
    ASSERT_TRUE(crypto::fillRandom(m_titleKey.data(), 32));
    ASSERT_TRUE(crypto::fillRandom(m_keyMask.data(), 32));
    GameServerConfig config;
    std::copy(m_titleKey.begin(), m_titleKey.end(), config.titleKey.begin());
    std::copy(m_keyMask.begin(), m_keyMask.end(), config.keyMask.begin());
    config.gameId = "QXA1";
    config.serial = kSerial;
    m_server = std::make_unique<TestGameServer>(config);
    ASSERT_TRUE(m_server->start());
    // Has to follow start(), because the settings carry the port the server got.
    writeSettings();
}

void PlatformFixture::TearDown()
{
    if (m_manager)
        m_manager->finalize();
    m_manager.reset();
    m_server.reset();
    // The library's settings and test controls are process-wide and would otherwise carry over to
    // the next test.
    qx::arcadelib::loadSettings("");
    qx::arcadelib::testControl::reset();
}

void PlatformFixture::writeSettings(const std::string& extra)
{
    m_dir.write("arcade.ini", "gameServerHost = 127.0.0.1\ngameServerPort = " + std::to_string(m_server->port()) +
                                  "\ncabinetSerial = " + kSerial + "\nplatformUiTimeout = 1\n" + extra);
    const std::filesystem::path keys =
        m_dir.write("gameserver.keys", "titleKey = " + hex(m_titleKey) + "\nkeyMask = " + hex(m_keyMask) + "\n");
    // permissions() replaces the existing bits by default, so the key file ends up readable and
    // writable by its owner alone.
    std::filesystem::permissions(keys, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    qx::arcadelib::loadSettings(m_dir.path().string());
    // The reset comes last, so controls that a test sets itself have to be set after this call.
    qx::arcadelib::testControl::reset();
}

void PlatformFixture::makeManager()
{
    m_manager = std::make_unique<Opx3ApiManager>();
    ASSERT_TRUE(m_manager->initialize());
    std::vector<uint8_t> key;
    // The key is read back through the library instead of taken from m_titleKey, so the key file
    // is exercised too.
    ASSERT_TRUE(qx::arcadelib::loadTitleKey(key));
    m_manager->setupGameServer(key, u"Vivid Player");
}

void PlatformFixture::frame()
{
    qx::arcadelib::Core_execute();
    pyne().update();
    m_manager->update();
}

void PlatformFixture::frames(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        frame();
}

bool PlatformFixture::frameUntil(const std::function<bool()>& condition)
{
    // 20000 frames with a sleep of at least 1 ms give network replies about 20 s to arrive. The
    // last test after the loop covers the final frame.
    for (int32_t i = 0; i < 20000; ++i) {
        if (condition())
            return true;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

std::vector<GameServerRequest> PlatformFixture::requests(const std::string& path) const
{
    std::vector<GameServerRequest> out;
    for (GameServerRequest& request : m_server->requests()) {
        if (path.empty() || request.path == path)
            out.push_back(std::move(request));
    }
    return out;
}

void PlatformFixture::readCard(int32_t id, const std::u16string& code)
{
    m_manager->startCardRead(0);
    frame();
    qx::arcadelib::testControl::presentCard({id, code, false, 0, 0, 2});
    ASSERT_TRUE(frameUntil([&] { return m_manager->cardStatus() == 4; }));
}

void PlatformFixture::beginOnline(int32_t id)
{
    readCard(id);
    m_manager->beginOnlinePlay();
    ASSERT_TRUE(frameUntil([&] { return slotIdle(0); }));
    // An idle slot says just that the request has ended, so its success is checked separately.
    ASSERT_FALSE(pyne().slot(0).failed);
}

RJsonValue PlatformFixture::parseJson(const std::string& text)
{
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(text.size()));
    std::copy(text.begin(), text.end(), block->data());
    return RJsonUtil::parse(block);
}

bool PlatformFixture::called(const std::string& start)
{
    // Matching by prefix lets a test leave out trailing arguments, as in "Sequence_endPlay({1,
    // 111, 1}". The search covers the log since it was last cleared.
    for (const std::string& call : qx::arcadelib::testControl::callLog()) {
        if (call.rfind(start, 0) == 0)
            return true;
    }
    return false;
}

} // namespace qx::test
