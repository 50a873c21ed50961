/*
 * Runs the online side of the card manager against the loopback server: user loads, saves,
 * rankings, heartbeats and server checks, with faults injected. A test stores a user on the
 * server, reads the card, sends a request and steps frames until its slot is idle, then compares
 * the server's log with the manager's state. Slot 0 carries game-start loads, heartbeats and
 * saves, slot 1 the user loads, slot 2 the rankings and slot 5 the server checks. An idle slot
 * does not mean success, so the card status or the slot's failed flag is checked as well.
 */
#include <gtest/gtest.h>

#include <array>

#include "arcade/Opx3ApiManager.h"
#include "arcade/PyneManager.h"
#include "platform/arcade/ArcadeTestControl.h"
#include "tests/arcade/PlatformFixture.h"

namespace {

namespace control = qx::arcadelib::testControl;
using qx::test::GameServerFault;
using qx::test::GameServerRequest;
using qx::test::GameServerUser;
using qx::test::PlatformFixture;

constexpr const char* kLoadPath = "/api/user/load";
constexpr const char* kSavePath = "/api/user/save";
constexpr const char* kHeartbeatPath = "/api/user/heartbeat";
// Also written out as text in the scripted replies and the expected log calls below, which have to
// change with it.
constexpr int32_t kUser = 1201;

RJsonValue keyList(std::initializer_list<const char16_t*> keys)
{
    RJsonValue list;
    // Made an array before anything is pushed, so an empty key list is still an array.
    list.setArray();
    for (const char16_t* key : keys)
        list.push(RJsonValue(key));
    return list;
}

class PyneOnlineTest : public PlatformFixture {
protected:
    void SetUp() override
    {
        PlatformFixture::SetUp();
        makeManager();
        // The first server check goes out at once; let it land.
        ASSERT_TRUE(frameUntil([&] { return pyne().isServerReached(); }));
    }
    // Stores the user on the server under this id; calling it again within a test changes what the
    // next load returns. The save data is JSON text.
    void setUser(int32_t id, const std::string& name, const std::string& saveData, bool online = false)
    {
        GameServerUser user;
        user.name = name;
        user.saveData = saveData;
        user.online = online;
        m_server->setUser(static_cast<uint32_t>(id), user);
    }
    // Gives an empty value when nothing was logged on the path, so the expectations fail instead
    // of reading past an empty list.
    RJsonValue lastJson(const std::string& path)
    {
        const std::vector<GameServerRequest> logged = requests(path);
        return logged.empty() ? RJsonValue() : parseJson(logged.back().json);
    }
    // True means that the load has ended, not that it worked: the status then reads 13 for success
    // or 14 for failure. False means it was refused or did not end in time.
    bool loadAndWait(std::initializer_list<const char16_t*> keys)
    {
        if (!m_manager->requestLoadUser(keyList(keys)))
            return false;
        return frameUntil([&] { return slotIdle(1); });
    }
    RJsonValue loadedSave() { return m_manager->getLoadedSaveData().get(u"savedata"); }
};

TEST_F(PyneOnlineTest, UserLoadSendsTheKeysAndLightsTheReader)
{
    // A user whom the server marks as online already still loads with status 13, but the reader
    // shows the error light instead of the success light.
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online);
        setUser(kUser, "Estelle", R"({"a":1,"b":2})", online);
        readCard(kUser);
        // Clears the light calls of the previous pass, which called() would otherwise still find.
        control::clearCallLog();
        ASSERT_TRUE(m_manager->requestLoadUser(keyList({u"a", u"z"})));
        frame();
        // Status 12 lasts as long as the load runs.
        EXPECT_EQ(m_manager->cardStatus(), 12);
        ASSERT_TRUE(frameUntil([&] { return m_manager->cardStatus() != 12; }));
        EXPECT_EQ(m_manager->cardStatus(), 13);

        const RJsonValue sent = lastJson(kLoadPath);
        EXPECT_EQ(sent.get(u"user").get(u"user_id").toInt(), kUser);
        const RJsonValue keys = sent.get(u"user").get(u"savedata").get(u"keys");
        ASSERT_EQ(keys.count(), 2);
        EXPECT_EQ(keys.at(0).toString(), u"a");
        // The key "z" is sent although the user's save has no such entry.
        EXPECT_EQ(keys.at(1).toString(), u"z");
        EXPECT_EQ(sent.get(u"client").type(), RJsonValue::Table);
        // A plain load sends 0 here; requestBeginGame() uses the same path with 1.
        EXPECT_EQ(sent.get(u"control").get(u"start_game").toInt(), 0);

        EXPECT_EQ(pyne().isOnline(), online);
        EXPECT_EQ(called("Pyne_setLedError"), online);
        EXPECT_EQ(called("Pyne_setLedSuccess"), !online);
        EXPECT_EQ(loadedSave().get(u"a").toInt(), 1);
        EXPECT_EQ(pyne().userName(), "Estelle");
        pyne().clearUser();
    }
}

TEST_F(PyneOnlineTest, FailedOrForeignRepliesKeepTheLoadedUser)
{
    setUser(kUser, "Estelle", R"({"a":1})");
    readCard(kUser);
    // A good load comes first, so there is a user that the bad replies could damage.
    ASSERT_TRUE(loadAndWait({u"a"}));
    ASSERT_EQ(m_manager->cardStatus(), 13);

    // The scripted replies give the id as a string, as -1 or as another user's, or have an array
    // where a table belongs. Those with save data set "a" to 7, so a value still at 1 proves that
    // nothing was taken over.
    const GameServerFault faults[] = {
        GameServerFault::replyStatus(2),
        GameServerFault::httpStatus(500),
        GameServerFault::scriptedJson(R"({"user":{"user_id":"1201","savedata":{"a":7}}})"),
        GameServerFault::scriptedJson(R"({"user":{"user_id":-1,"savedata":{"a":7}}})"),
        GameServerFault::scriptedJson(R"({"user":{"user_id":1202,"name":"Joshua","savedata":{"a":7}}})"),
        GameServerFault::scriptedJson(R"({"user":[1201]})"),
        GameServerFault::scriptedJson(R"([1201])"),
    };
    for (const GameServerFault& fault : faults) {
        SCOPED_TRACE(fault.text);
        m_server->queueFault(kLoadPath, fault);
        ASSERT_TRUE(loadAndWait({u"a"}));
        EXPECT_EQ(m_manager->cardStatus(), 14);
        EXPECT_EQ(pyne().loadedUserId(), kUser);
        EXPECT_EQ(loadedSave().get(u"a").toInt(), 1);
        EXPECT_EQ(pyne().userName(), "Estelle");
    }
}

TEST_F(PyneOnlineTest, SaveSendsNameAndRankingsIntact)
{
    // Holds a quote, and a backslash followed by an n. Put into JSON without escaping, the quote
    // would end the string early and the pair would read as a line break.
    const std::string name = "Re\"n\\ne";
    setUser(kUser, name, R"({"a":1})");
    beginOnline(kUser);
    ASSERT_EQ(pyne().userName(), name);

    // The caller wraps the entries in a table with a "savedata" member, which reaches the server
    // inside "user".
    RJsonValue save;
    save.setTable();
    RJsonValue inner;
    inner.setTable();
    inner.set(u"a", RJsonValue(int32_t{5}));
    save.set(u"savedata", inner);

    // Without records there is no "rankings" member.
    ASSERT_TRUE(m_manager->requestSaveUser(save));
    // The status turns to 17 within the call itself, before any frame has run.
    EXPECT_EQ(m_manager->cardStatus(), 17);
    ASSERT_TRUE(frameUntil([&] { return m_manager->cardStatus() != 17; }));
    EXPECT_EQ(m_manager->cardStatus(), 18);
    RJsonValue sent = lastJson(kSavePath);
    EXPECT_EQ(sent.get(u"user").get(u"name").toString(), u"Re\"n\\ne");
    EXPECT_EQ(sent.get(u"user").get(u"savedata").get(u"a").toInt(), 5);
    // Starts as true, so the check passes only if find() really clears it.
    bool found = true;
    sent.find(u"rankings", found);
    EXPECT_FALSE(found);
    EXPECT_EQ(m_server->user(kUser)->name, name);

    const std::u16string optional = u"note \"q\"";
    // Without optional data the record is sent with no "optional_data" member; the second record
    // covers the other case, again with quotes to escape.
    m_manager->addRankingRecord(3, 4567, 1, 2, nullptr);
    m_manager->addRankingRecord(4, 89, 0, 1, &optional);
    ASSERT_TRUE(m_manager->requestSaveUser(save));
    ASSERT_TRUE(frameUntil([&] { return m_manager->cardStatus() != 17; }));
    EXPECT_EQ(m_manager->cardStatus(), 18);
    sent = lastJson(kSavePath);
    const RJsonValue rankings = sent.get(u"rankings");
    ASSERT_EQ(rankings.count(), 2);
    EXPECT_EQ(rankings.at(0).get(u"ranking_id").toInt(), 3);
    EXPECT_EQ(rankings.at(0).get(u"score").toInt(), 4567);
    EXPECT_EQ(rankings.at(0).get(u"filter3").toInt(), 0);
    rankings.at(0).find(u"optional_data", found);
    EXPECT_FALSE(found);
    EXPECT_EQ(rankings.at(1).get(u"optional_data").toString(), optional);
    // Records leave the list once the save has succeeded, so the next save does not send them
    // again.
    EXPECT_EQ(pyne().rankingsToSend().count(), 0);
}

TEST_F(PyneOnlineTest, SavesAndRecordsOutsideOnlinePlayDoNothing)
{
    setUser(kUser, "Estelle", "{}");
    // The card is read but online play has not begun, so the save is refused and the ranking
    // record is dropped without an error.
    readCard(kUser);
    RJsonValue save;
    save.setTable();
    EXPECT_FALSE(m_manager->requestSaveUser(save));
    m_manager->addRankingRecord(3, 4567, 1, 2, nullptr);
    EXPECT_EQ(pyne().rankingsToSend().count(), 0);
    EXPECT_TRUE(slotIdle(0));
}

TEST_F(PyneOnlineTest, UserOnlyRequestsSendTheUserId)
{
    setUser(kUser, "Estelle", "{}");
    readCard(kUser);
    struct Case {
        void (arcade::PyneManager::*request)();
        const char* path;
        const char16_t* flag;
        int32_t value;
    };
    // The end-of-game request has to stay last: it clears the card's user id, which the requests
    // before it send.
    const Case cases[] = {
        {&arcade::PyneManager::requestBeginGame, kLoadPath, u"start_game", 1},
        {&arcade::PyneManager::requestHeartbeat, kHeartbeatPath, nullptr, 0},
        {&arcade::PyneManager::requestContinueSave, kSavePath, u"end_game", 0},
        {&arcade::PyneManager::requestEndGame, kSavePath, u"end_game", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The load and save paths each serve more than one request in this test, so the count is
        // compared with the one just before.
        const size_t before = requests(c.path).size();
        (pyne().*c.request)();
        ASSERT_TRUE(frameUntil([&] { return slotIdle(0); }));
        EXPECT_FALSE(pyne().slot(0).failed);
        ASSERT_EQ(requests(c.path).size(), before + 1);
        const RJsonValue user = lastJson(c.path).get(u"user");
        // The user table holds nothing but the id.
        EXPECT_EQ(user.count(), 1);
        EXPECT_EQ(user.get(u"user_id").toInt(), kUser);
        // The heartbeat has no control flag, so its case carries a null one.
        if (c.flag) {
            EXPECT_EQ(lastJson(c.path).get(u"control").get(c.flag).toInt(), c.value);
        }
    }
    // The end-of-game save forgets the card user.
    EXPECT_EQ(pyne().userId(), -1);
}

TEST_F(PyneOnlineTest, RankingListAsksForOneToTenIds)
{
    // One id more than a request may ask for, so 0 and 11 test both refusals and the first 10 the
    // largest allowed list.
    std::array<int32_t, 11> ids{};
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = static_cast<int32_t>(i + 1);
    pyne().requestRankings(std::span<const int32_t>(ids.data(), 0));
    // Refusal shows just as a slot that stays idle.
    EXPECT_TRUE(slotIdle(2));
    pyne().requestRankings(ids);
    EXPECT_TRUE(slotIdle(2));

    m_server->setRanking(1, R"([{"ranking_id":1,"score":10}])");
    pyne().requestRankings(std::span<const int32_t>(ids.data(), 10));
    ASSERT_TRUE(frameUntil([&] { return slotIdle(2); }));
    EXPECT_FALSE(pyne().slot(2).failed);
    const RJsonValue asked = lastJson("/api/ranking/list").get(u"rankings");
    ASSERT_EQ(asked.count(), 10);
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(asked.at(i).get(u"ranking_id").toInt(), i + 1);
        EXPECT_EQ(asked.at(i).get(u"count").toInt(), 10);
        EXPECT_EQ(asked.at(i).get(u"type").toInt(), 0);
    }
    EXPECT_NE(pyne().getRankings().type(), RJsonValue::Null);
}

TEST_F(PyneOnlineTest, GameStartLoadsMergeOrReplaceTheUser)
{
    setUser(kUser, "Estelle", R"({"a":1,"b":2})");
    beginOnline(kUser);
    setUser(kUser, "Estelle", R"({"b":3,"c":4})");
    pyne().requestBeginGame();
    ASSERT_TRUE(frameUntil([&] { return slotIdle(0); }));
    // A second load for the same user merges: "a" is missing from the new data and keeps 1, "b"
    // goes from 2 to 3 and "c" is added.
    EXPECT_EQ(loadedSave().get(u"a").toInt(), 1);
    EXPECT_EQ(loadedSave().get(u"b").toInt(), 3);
    EXPECT_EQ(loadedSave().get(u"c").toInt(), 4);

    m_manager->endPlay();
    // The end-of-game save uses slot 0 as well, so it has to finish before the next game start.
    ASSERT_TRUE(frameUntil([&] { return slotIdle(0); }));
    setUser(kUser + 1, "", R"({"z":9})");
    beginOnline(kUser + 1);
    EXPECT_EQ(pyne().loadedUserId(), kUser + 1);
    EXPECT_EQ(loadedSave().get(u"z").toInt(), 9);
    // Another user replaces the old data whole, so "a" is gone.
    EXPECT_EQ(loadedSave().get(u"a").type(), RJsonValue::Null);
    // An empty name from the server falls back to the default given to setupGameServer().
    EXPECT_EQ(pyne().userName(), "Vivid Player");
}

TEST_F(PyneOnlineTest, SaveWrittenDuringAHeartbeatFollowsIt)
{
    setUser(kUser, "Estelle", "{}");
    beginOnline(kUser);
    // Holds the heartbeat's reply back, so that the save below is requested while slot 0 is still
    // busy.
    m_server->queueFault(kHeartbeatPath, GameServerFault::delay(300));
    pyne().requestHeartbeat();
    ASSERT_TRUE(frameUntil([&] { return pyne().slot(0).state == arcade::PyneRequestSlot::kWaiting; }));
    RJsonValue save;
    save.setTable();
    ASSERT_TRUE(m_manager->requestSaveUser(save));
    // The slot does not turn idle between the two requests, so this one wait covers both.
    ASSERT_TRUE(frameUntil([&] { return slotIdle(0); }));
    EXPECT_EQ(m_manager->cardStatus(), 18);
    EXPECT_EQ(pyne().slot(0).kind, arcade::PyneRequestSlot::kUserSave);
    const std::vector<GameServerRequest> logged = requests();
    ASSERT_GE(logged.size(), 2u);
    // Earlier entries come from the server check and the game start, so the order is read from the
    // end of the log.
    EXPECT_EQ(logged[logged.size() - 2].path, kHeartbeatPath);
    EXPECT_EQ(logged.back().path, kSavePath);
}

TEST_F(PyneOnlineTest, EndPlayOnlineSendsTheEndOfGameSave)
{
    setUser(kUser, "Estelle", "{}");
    beginOnline(kUser);
    control::setSequencePlaying(true);
    // endPlay() logs this id and then resets it to -1.
    m_manager->daemonManager().cardRecord().cardId = kUser;
    control::clearCallLog();
    m_manager->endPlay();
    // Online play is over at once, while the save it caused is still on its way.
    EXPECT_FALSE(m_manager->isOnlinePlay());
    EXPECT_TRUE(called("Sequence_endPlay({1, 111, 1}"));
    EXPECT_TRUE(called("Pyne_sendLog(1201, 2, 0)"));
    EXPECT_EQ(m_manager->daemonManager().cardRecord().cardId, -1);
    ASSERT_TRUE(frameUntil([&] { return slotIdle(0); }));
    EXPECT_EQ(lastJson(kSavePath).get(u"control").get(u"end_game").toInt(), 1);
}

TEST_F(PyneOnlineTest, ServerAliveTimer)
{
    // After a success the next check waits 18000 frames.
    EXPECT_EQ(pyne().alivePeriod(), 18000);
    // A failed save after that brings the period back to 60.
    setUser(kUser, "Estelle", "{}");
    beginOnline(kUser);
    m_server->queueFault(kSavePath, GameServerFault::httpStatus(500));
    RJsonValue save;
    save.setTable();
    ASSERT_TRUE(m_manager->requestSaveUser(save));
    ASSERT_TRUE(frameUntil([&] { return slotIdle(0); }));
    // Status 19 is the failed save. The same failure marks the server as not reached, so checks
    // become frequent again.
    EXPECT_EQ(m_manager->cardStatus(), 19);
    EXPECT_FALSE(pyne().isServerReached());
    EXPECT_EQ(pyne().alivePeriod(), 60);
}

TEST_F(PyneOnlineTest, FailingChecksBackOff)
{
    // The manager from SetUp has already reached the server, which would hide the first failure,
    // so a new one starts against a stopped server.
    m_manager->finalize();
    m_manager.reset();
    m_server->stop();
    makeManager();
    frame();
    // The first check goes out in the first frame.
    EXPECT_TRUE(pyne().slot(5).isBusy());
    // Stays at -1 until a check has failed, so no gap is measured before that.
    int32_t failedAt = -1;
    std::vector<int32_t> gaps;
    for (int32_t f = 0; f < 2000 && gaps.size() < 3; ++f) {
        // Taken before the frame, so that comparing it with the state afterwards shows whether a
        // check ended or began in this frame.
        const bool busy = pyne().slot(5).isBusy();
        frame();
        if (busy && !pyne().slot(5).isBusy()) {
            ASSERT_TRUE(pyne().slot(5).failed);
            failedAt = f;
        } else if (!busy && pyne().slot(5).isBusy() && failedAt >= 0) {
            gaps.push_back(f - failedAt);
        }
    }
    // The wait from a failure to the next check grows by 60 frames each time.
    EXPECT_EQ(gaps, (std::vector<int32_t>{120, 180, 240}));
}

} // namespace
