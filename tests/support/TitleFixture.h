#pragma once

#include "game/app/GameCardScreens.h"
#include "game/app/SystemSaveData.h"
#include "game/screens/LSubMode_dialog.h"
#include "layout/LTextLayer.h"
#include "platform/arcade/ArcadeTestControl.h"
#include "tests/arcade/PlatformFixture.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/ScreenTestHarness.h"
#include "tools/ss/LSsDataWriter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qx::test {

// The title animation's SS data: animation 0 (the intro) and 1 (the loop),
// each of `frames` frames of one key.
inline std::string titleAnimation(uint16_t frames = 4)
{
    qx::tools::LSsDataWriter::Block block;
    block.keys.emplace_back();
    for (int32_t i = 0; i < 2; ++i) {
        qx::tools::LSsDataWriter::Anime anime{{{"title", 0, 0, 0}}, {}, 60};
        anime.frames.assign(frames, {0});
        block.animes.push_back(anime);
    }
    const std::vector<uint8_t> bytes = qx::tools::LSsDataWriter::write(block);
    return std::string(bytes.begin(), bytes.end());
}

// A card service whose answers the test sets: up (online, available) and
// the card status; it counts the ends of play; everything else idle.
class FakeCardScreens final : public GameCardScreens {
public:
    bool isOnline() const override { return up; }
    bool isCardServiceAvailable() const override { return up; }
    int32_t cardStatus() const override { return status; }
    void resetCardPhase() override {}
    void startCardRead(int32_t) override {}
    void cancelCardRead() override {}
    void answerCardConfirm(bool) override {}
    int32_t confirmKind() const override { return 0; }
    void declineConfirm() override {}
    int32_t readerState() const override { return 0; }
    bool requestLoadUser(const RJsonValue&) override { return false; }
    bool isHolderPlaying() const override { return false; }
    int32_t userId() const override { return -1; }
    RJsonValue loadedSaveData() const override { return {}; }
    std::string defaultPlayerName() const override { return {}; }
    void clearUser() override {}
    void clearRequestSlot(int32_t) override {}
    void beginOnlinePlay() override {}
    bool hasCredit() const override { return false; }
    void beginPlaySequence() override {}
    bool endPlay() override
    {
        ++endPlays;
        return true;
    }
    bool isOnlinePlay() const override { return false; }
    bool requestSaveUser(const RJsonValue&) override { return false; }
    bool isSaveRequestBusy() const override { return false; }
    bool isSaveRequestFailed() const override { return false; }
    void addRankingRecord(int32_t, int32_t, int32_t, int32_t, const std::u16string&) override {}
    bool isRankingRequestBusy() const override { return false; }
    bool isRankingRequestFailed() const override { return false; }
    void requestRankings(std::span<const int32_t>) override {}
    RJsonValue rankings() const override { return {}; }
    bool beginAccessCodeRead() override { return false; }
    void endAccessCodeRead() override {}
    bool isAccessCodeReadDone() const override { return false; }
    bool isAccessCodeFound() const override { return false; }
    std::u16string accessCode() const override { return {}; }

    bool up = false;
    int32_t status = 0;
    int32_t endPlays = 0;
};

inline constexpr const char* kTitleSsPath = "/spec_win/ssdata/title_opx3/title_opx3.bin";

inline constexpr uint32_t kA = 0x1;
inline constexpr uint32_t kRight = 0x10000;
inline constexpr int32_t kUser = 7;

// The data tree of a fixture that is not itself a file-system test.
class DataTree final : public FsTestRoot {
public:
    void TestBody() override {}
    void open() { SetUp(); }
    void close() { TearDown(); }
    using FsTestRoot::put;
    using FsTestRoot::root;
};

// The card screens on the full path: the mode stack of the screens' bench,
// the simulated cabinet, the platform manager and the loopback game server.
// Each frame runs the platform, the countdown, the modes and the fade.
class CardScreenFixture : public PlatformFixture {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        PlatformFixture::SetUp();
        m_tree.open();
        bench = std::make_unique<ScreenTestHarness>();
        bench->recordSound(m_tree.root());
        SystemSaveData::reset();
        makeManager();
        ASSERT_TRUE(frameUntil([&] { return pyne().isServerReached(); }));
    }
    void TearDown() override
    {
        bench.reset();
        PlatformFixture::TearDown();
        m_tree.close();
    }

    void setUser(const std::string& name, bool online = false,
                 const std::string& saveData = R"({"C00Q000localTopClearTime":5000})")
    {
        GameServerUser user;
        user.name = name;
        user.saveData = saveData;
        user.online = online;
        m_server->setUser(kUser, user);
    }
    void gameFrame(uint32_t buttons = 0)
    {
        frame();
        GameApp& app = bench->app;
        app.modes().beginFrame();
        if (app.countdown().step() && app.modes().currentMode())
            app.modes().currentMode()->onTimeUp();
        bench->step(buttons);
        app.fade().step();
    }
    // The current mode's step; -1 without the mode under test.
    virtual int32_t step() const = 0;
    // Frames until the reader reaches the step; false after the limit.
    bool framesUntil(int32_t target, int32_t limit = 20000)
    {
        for (int32_t n = 0; n < limit; ++n) {
            if (step() == target)
                return true;
            gameFrame();
        }
        return step() == target;
    }
    // Frames until a mode is asked for; the one asked for.
    GameModeId leave(int32_t limit = 20000)
    {
        for (int32_t n = 0; n < limit && bench->app.modes().nextId() == kGameModeNone; ++n)
            gameFrame();
        return bench->app.modes().nextId();
    }
    // Presses A until the open dialog has closed.
    void answerYes()
    {
        for (int32_t n = 0; n < 100 && bench->subModes() > 0; ++n) {
            gameFrame(kA);
            gameFrame();
        }
    }
    // Moves the cursor to No and takes it.
    void answerNo()
    {
        for (int32_t n = 0; n < 20; ++n)
            gameFrame();
        gameFrame(kRight);
        gameFrame();
        answerYes();
    }
    // Once the mode waits for a card in `waitStep`.
    void presentCard(int32_t confirmKind = 0, int32_t errorCategory = 0, int32_t waitStep = 1,
                     const std::u16string& code = u"01234567890123456789")
    {
        ASSERT_TRUE(framesUntil(waitStep));
        gameFrame();
        qx::arcadelib::testControl::presentCard({kUser, code, false, confirmKind, errorCategory, 2});
    }
    // The text of the dialog on top; empty without one.
    std::u16string dialogText() const
    {
        auto* dialog = dynamic_cast<LSubMode_dialog*>(bench->app.modes().topMode());
        return dialog && dialog->messageText ? dialog->messageText->text() : std::u16string();
    }

    DataTree m_tree;
    std::unique_ptr<ScreenTestHarness> bench;
};

} // namespace qx::test
