/*
 * Takes the card reader through reads, confirmations, errors, lookups and setup retries with
 * simulated cards, and checks the status numbers the manager reports. A test starts a read, steps
 * a frame or more, presents a card through the test control and steps on until the wanted status
 * appears. Effects that no status shows are looked up in the platform's call log, which keeps
 * growing until it is cleared.
 */
#include <gtest/gtest.h>

#include "arcade/Opx3ApiManager.h"
#include "arcade/PyneManager.h"
#include "platform/arcade/ArcadeTestControl.h"
#include "tests/arcade/PlatformFixture.h"

namespace {

namespace control = qx::arcadelib::testControl;
using qx::test::PlatformFixture;

constexpr char16_t kCode[] = u"01234567890123456789";

class CardSequenceTest : public PlatformFixture {
protected:
    void SetUp() override
    {
        PlatformFixture::SetUp();
        makeManager();
    }
    int32_t status() const { return m_manager->cardStatus(); }
    // The status is tested before each frame, so even one that lasts a single frame is caught;
    // false means that it did not come before frameUntil() gave up.
    bool waitStatus(int32_t wanted)
    {
        return frameUntil([&] { return status() == wanted; });
    }
};

TEST_F(CardSequenceTest, ReadReportsReadingThenTheCard)
{
    m_manager->startCardRead(0);
    frames(3);
    EXPECT_EQ(status(), 2);
    // The fields the tests rely on are, in order, the id, the access code, the mobile flag, the
    // confirmation kind and the error category.
    control::presentCard({4711, kCode, true, 0, 0, 3});
    ASSERT_TRUE(waitStatus(4));
    EXPECT_EQ(pyne().userId(), 4711);
    EXPECT_EQ(pyne().accessCode(), kCode);
    EXPECT_TRUE(pyne().isMobile());
}

TEST_F(CardSequenceTest, ConfirmationsAskTheScreen)
{
    // Reader confirmation kind 1, and kind 2 (a new card) in mode 0.
    for (const int32_t kind : {1, 2}) {
        SCOPED_TRACE(kind);
        // The second pass starts from the finished state 4 of the first, so this also shows that a
        // new read may follow a completed one.
        m_manager->startCardRead(0);
        frame();
        control::presentCard({7, kCode, false, kind, 0, 1});
        // Status 9 means that the read is held until the screen answers.
        ASSERT_TRUE(waitStatus(9));
        m_manager->answerCardConfirm(true);
        ASSERT_TRUE(waitStatus(4));
        EXPECT_EQ(pyne().userId(), 7);
    }
}

TEST_F(CardSequenceTest, AnswerOutsideTheConfirmationDoesNothing)
{
    m_manager->startCardRead(0);
    frame();
    ASSERT_EQ(status(), 2);
    // Given while the reader is still reading, this answer must not be stored: the later
    // confirmation still stops at 9 and stays there.
    m_manager->answerCardConfirm(true);
    control::presentCard({7, kCode, false, 1, 0, 1});
    ASSERT_TRUE(waitStatus(9));
    frames(5);
    EXPECT_EQ(status(), 9);
    EXPECT_FALSE(called("Pyne_acceptConfirm"));
}

TEST_F(CardSequenceTest, ReaderErrorsEndTheRead)
{
    struct Case {
        int32_t category;
        int32_t status;
        int32_t errorCode;
        bool ledError;
    };
    // Category 2 ends in status 5 with the error light, category 3 in status 6 without it.
    for (const Case c : {Case{2, 5, 2, true}, Case{3, 6, 3, false}}) {
        SCOPED_TRACE(c.category);
        // called() searches the whole log, so the light call of the first case would otherwise be
        // found in the second, which expects none.
        control::clearCallLog();
        m_manager->startCardRead(0);
        frame();
        control::presentCard({7, kCode, false, 0, c.category, 1});
        ASSERT_TRUE(waitStatus(c.status));
        EXPECT_EQ(pyne().errorCode(), c.errorCode);
        EXPECT_EQ(called("Pyne_setLedError"), c.ledError);
        // Two more frames show that the error status stays and the read does not start again by
        // itself.
        frames(2);
        EXPECT_EQ(status(), c.status);
    }
}

TEST_F(CardSequenceTest, MissingReaderGivesStatusSix)
{
    control::setReaderDetected(false);
    m_manager->startCardRead(0);
    ASSERT_TRUE(waitStatus(6));
    EXPECT_EQ(pyne().errorCode(), 3);
}

TEST_F(CardSequenceTest, StartIsRetriedWhileTheEmoneyWindowIsOpen)
{
    control::setReaderDetected(false);
    control::setEmoneyWindowOpen(true);
    m_manager->startCardRead(0);
    frames(10);
    // The missing reader alone would end the read in status 6; the open window keeps it at 2 and
    // the start is tried again each frame.
    EXPECT_EQ(status(), 2);
    EXPECT_EQ(pyne().readerState(), arcade::PyneManager::kReaderStart);
    int32_t starts = 0;
    // rfind() with position 0 matches only at the beginning of the entry, so this counts calls by
    // their prefix.
    for (const std::string& call : control::callLog())
        starts += call.rfind("Pyne_start", 0) == 0 ? 1 : 0;
    EXPECT_GE(starts, 10);
    control::setEmoneyWindowOpen(false);
    ASSERT_TRUE(waitStatus(6));
}

TEST_F(CardSequenceTest, AccessCodeLookup)
{
    ASSERT_TRUE(m_manager->beginAccessCodeRead());
    frame();
    // A second call while it runs ends it; the next starts one again.
    EXPECT_FALSE(m_manager->beginAccessCodeRead());
    EXPECT_FALSE(m_manager->isAccessCodeReadActive());
    // Ending the lookup takes some frames; the next one is started once the reader is back in
    // state 0.
    ASSERT_TRUE(frameUntil([&] { return pyne().readerState() == 0; }));
    ASSERT_TRUE(m_manager->beginAccessCodeRead());
    frame();
    control::presentCard({9, kCode, false, 0, 0, 1});
    ASSERT_TRUE(frameUntil([&] { return m_manager->isAccessCodeReadDone(); }));
    EXPECT_TRUE(m_manager->isAccessCodeFound());
    EXPECT_EQ(m_manager->accessCode(), kCode);
}

TEST_F(CardSequenceTest, CancelledLookupEndsFoundWithAnEmptyCode)
{
    ASSERT_TRUE(m_manager->beginAccessCodeRead());
    frames(2);
    pyne().cancelCardRead();
    ASSERT_TRUE(frameUntil([&] { return m_manager->isAccessCodeReadDone(); }));
    // A cancelled lookup still reports found, so a caller has to test the code for being empty as
    // well.
    EXPECT_TRUE(m_manager->isAccessCodeFound());
    EXPECT_TRUE(m_manager->accessCode().empty());
}

TEST_F(CardSequenceTest, ClosingTimeText)
{
    const std::u16string minutes29 =
        u"あと29分で閉店となります。閉店時間以降はPyneのプレイデータは保存されない場合があります。";
    const std::u16string minutes30 =
        u"あと30分で閉店となります。閉店時間以降はPyneのプレイデータは保存されない場合があります。";
    const std::u16string closed = u"閉店時間になりました。以降のPyneのプレイデータは保存されない場合があります。";
    // Minutes are rounded down: 1799 / 60 gives 29 and 1800 / 60 gives 30, while 1860 (31 minutes)
    // is still too early for a text. The value -1 gives no text, although -5 gives the closed one.
    const std::pair<int32_t, std::u16string> cases[] = {
        {1799, minutes29}, {1800, minutes30}, {1860, u""}, {-1, u""}, {-5, closed},
    };
    for (const auto& [seconds, text] : cases) {
        control::setSecondsToClosing(seconds);
        EXPECT_EQ(m_manager->getClosingTimeText(), text) << seconds;
    }
}

TEST_F(CardSequenceTest, EndPlayEndsTheSequenceAndLogsTheCard)
{
    control::setSequencePlaying(true);
    m_manager->daemonManager().cardRecord().cardId = 42;
    EXPECT_TRUE(m_manager->endPlay());
    EXPECT_TRUE(called("Sequence_endPlay({1, 111, 1}"));
    EXPECT_TRUE(called("Pyne_sendLog(42, 2, 0)"));
    // The id is reset after the log call, which still carried 42.
    EXPECT_EQ(m_manager->daemonManager().cardRecord().cardId, -1);
}

TEST_F(CardSequenceTest, EmptyServerHostHoldsTheReaderInRetry)
{
    // SetUp already made a manager with a valid host, so it is replaced by one that starts with an
    // empty host.
    m_manager.reset();
    control::setServerHost(u"");
    makeManager();
    EXPECT_EQ(pyne().readerState(), arcade::PyneManager::kReaderSetupRetry);
    // Counts the setup attempts by the host name queries in the log.
    const auto tries = [] {
        int32_t count = 0;
        for (const std::string& call : control::callLog())
            count += call.rfind("TrevixAuth_getTarvoGsServerName", 0) == 0 ? 1 : 0;
        return count;
    };
    control::clearCallLog();
    // The retry comes every 60 frames: nothing in the first 59, one at the 60th, the second at the
    // 120th.
    frames(59);
    EXPECT_EQ(tries(), 0);
    frame();
    EXPECT_EQ(tries(), 1);
    frames(60);
    EXPECT_EQ(tries(), 2);
    // A read started now fails at once with code 2 and leaves the reader in its retry state.
    pyne().startCardRead(0);
    EXPECT_TRUE(pyne().hasError());
    EXPECT_EQ(pyne().errorCode(), 2);
    EXPECT_EQ(pyne().readerState(), arcade::PyneManager::kReaderSetupRetry);
    // Once the host is known the next retry frees the reader.
    control::setServerHost(u"127.0.0.1");
    frames(60);
    EXPECT_EQ(pyne().readerState(), arcade::PyneManager::kReaderIdle);
}

TEST_F(CardSequenceTest, TitleKeyOfAnotherLengthIsRefused)
{
    // The key has to be exactly 32 bytes. A refusal puts the reader into the retry state even
    // though SetUp had set it up successfully.
    for (const size_t size : {size_t{0}, size_t{31}, size_t{33}}) {
        EXPECT_FALSE(pyne().setupGameServer(&m_manager->daemonManager().cardRecord(),
                                            std::vector<uint8_t>(size, 1), u"Vivid Player"))
            << size;
        EXPECT_EQ(pyne().readerState(), arcade::PyneManager::kReaderSetupRetry);
    }
}

} // namespace
