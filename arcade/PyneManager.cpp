/*
 * Runs the card reader and the game-server requests as two state machines, both advanced by
 * update(). startCardRead() sets the reader going, and its states lead through reading and an
 * optional confirm to takeResult(), which fills in the user id and access code. Requests are
 * queued as finished bodies in numbered slots, sent by one pass of updateRequests() and collected
 * by a later one, where useReply() or failRequest() acts on the outcome. An alive check in a slot
 * of its own decides when the server counts as reached. After a failed setupGameServer() the
 * reader stays in a retry state until a later attempt succeeds.
 */
#include "arcade/PyneManager.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "arcade/PyneRequestBody.h"
#include "arcade/gsclient/TarvoGsMain.h"
#include "engine/core/RMemBlock.h"
#include "engine/core/RTextConverter.h"
#include "engine/data/RJsonUtil.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "platform/arcade/ArcadePyne.h"
#include "platform/arcade/ArcadeTitleKey.h"

namespace arcade {

namespace {

PyneManager* g_pyne = nullptr;

// A slot has one request in flight at a time. Slot 0 is shared by saves and the begin, heartbeat,
// continue and end requests, so these go out one after another.
constexpr int32_t kSaveSlot = 0;
constexpr int32_t kLoadSlot = 1;
constexpr int32_t kRankingSlot = 2;
constexpr int32_t kAliveSlot = 5;
constexpr int32_t kAnswerWaiting = 2;
constexpr int32_t kAnswerAccept = 0;
constexpr int32_t kAnswerDecline = 1;
constexpr int32_t kMaxRankingIds = 10;
constexpr uint16_t kHttpOk = 200;

std::string toNarrow(std::u16string_view text)
{
    std::string out;
    RTextConverter::toStdString(out, text.data(), text.size(), RTextEncoding::UTF8);
    return out;
}

std::u16string toWide(std::string_view text)
{
    std::u16string out;
    RTextConverter::toWString(out, text.data(), text.size(), RTextEncoding::UTF8);
    return out;
}

RJsonValue parseReply(const std::string& reply)
{
    // The block size is an int32_t, so a longer reply is refused before the cast. This and a
    // missing block give a default value, which the callers sort out by testing for a table.
    if (reply.size() > static_cast<size_t>(INT32_MAX))
        return {};
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(reply.size()));
    if (!block)
        return {};
    std::memcpy(block->data(), reply.data(), reply.size());
    return RJsonUtil::parse(block);
}

RJsonValue emptyArray()
{
    RJsonValue array;
    array.setArray();
    return array;
}

RJsonValue emptyTable()
{
    RJsonValue table;
    table.setTable();
    return table;
}

// The code's units from the record, up to its NUL and never past the record.
std::u16string readAccessCode()
{
    qx::arcadelib::PyneAccessCode record{};
    if (!qx::arcadelib::Pyne_getAccessCode(record))
        return {};
    const size_t units = qx::arcadelib::ArcadeCardReader::kAccessCodeUnits;
    const char16_t* begin = record.code;
    const char16_t* end = std::find(begin, begin + units, u'\0');
    return std::u16string(begin, end);
}

} // namespace

// A counter starting at INT32_MAX is not below any period, so the first update() with a card
// record queues an alive check at once.
PyneManager::PyneManager()
    : m_client(std::make_unique<zn::tarvo::GsMain>()),
      m_aliveCounter(INT32_MAX),
      m_rankingsToSend(emptyArray())
{
    g_pyne = this;
}

PyneManager::~PyneManager()
{
    qx::arcadelib::ArcadeTitleKey::wipe(m_titleKey);
    if (g_pyne == this)
        g_pyne = nullptr;
}

PyneManager* PyneManager::instance()
{
    return g_pyne;
}

bool PyneManager::initialize()
{
    return true;
}

bool PyneManager::setupGameServer(CardRecord* cardRecord, const std::vector<uint8_t>& titleKey,
                                  const std::u16string& defaultName)
{
    using namespace qx::arcadelib;
    m_cardRecord = cardRecord;
    m_defaultName = toNarrow(defaultName);
    // A retry passes m_titleKey itself. Wiping it then would destroy the key that is about to be
    // used, so the same object is left as it is.
    if (&titleKey != &m_titleKey) {
        ArcadeTitleKey::wipe(m_titleKey);
        m_titleKey = titleKey;
    }

    zn::tarvo::TitleServerConfig title;
    title.host = toNarrow(TrevixAuth_getTarvoGsServerName());
    title.port = config().gameServerPort;
    title.gameId = toNarrow(System_getGameId());
    int32_t major = 0;
    int32_t minor = 0;
    System_getGameVersion(major, minor);
    title.majorVersion = static_cast<uint8_t>(major);
    title.minorVersion = static_cast<uint8_t>(minor);
    title.titleKey = m_titleKey;
    loadKeyMask(title.keyMask);
    // A key of the wrong size does not reach the client, and 0 from the client means success.
    // Either failure leads to the retry state.
    const bool titleSet = m_titleKey.size() == kTitleKeySize && m_client->setTitleServerConfig(title) == 0;
    ArcadeTitleKey::wipe(title.titleKey);
    ArcadeTitleKey::wipe(title.keyMask);
    if (!titleSet) {
        m_readerState = kReaderSetupRetry;
        return false;
    }

    zn::tarvo::ClientConfig client;
    client.locationId = static_cast<uint16_t>(TrevixAuth_getLocationId());
    client.serial = config().cabinetSerial;
    if (m_client->setClientConfig(client) != 0) {
        m_readerState = kReaderSetupRetry;
        return false;
    }
    // A retry that got through frees the reader.
    if (m_readerState == kReaderSetupRetry)
        m_readerState = kReaderIdle;
    return true;
}

bool PyneManager::update()
{
    stepReader();
    updateRequests();
    stepAliveTimer();
    return true;
}

void PyneManager::stepReader()
{
    using namespace qx::arcadelib;
    switch (m_readerState) {
    case kReaderSetupRetry:
        if (++m_retryFrames % kSetupRetryFrames == 0)
            setupGameServer(m_cardRecord, m_titleKey, toWide(m_defaultName));
        break;
    case kReaderStart:
        if (m_cardRecord)
            m_cardRecord->readMode = m_readMode;
        m_readDone = false;
        // A refused start is an error only when the e-money window is closed. While that window is
        // open the state stays at start and the next update tries again.
        if (Pyne_start()) {
            m_readerState = kReaderReading;
        } else if (!Emoney_isOpenMainWindow()) {
            m_error = true;
            m_errorCode = kErrorReaderMissing;
            m_readerState = kReaderIdle;
        }
        break;
    case kReaderReading:
        stepReading();
        break;
    case kReaderConfirm:
        stepConfirm();
        break;
    case kReaderResult:
        takeResult();
        break;
    case kReaderCancel:
        // A refused cancel returns to reading, and the read runs on to its result. An accepted one
        // first waits until the library is no longer busy, and only then does the reader count as
        // idle.
        m_readerState = Pyne_cancel() ? kReaderWaitIdle : kReaderReading;
        break;
    case kReaderWaitIdle:
        if (!Pyne_isBusy())
            m_readerState = kReaderIdle;
        break;
    default:
        break;
    }
}

void PyneManager::stepReading()
{
    using namespace qx::arcadelib;
    ++m_busyFrames;
    if (!Pyne_isBusy()) {
        m_readerState = kReaderResult;
        return;
    }
    CardRecord spare;
    CardRecord& record = m_cardRecord ? *m_cardRecord : spare;
    if (!Pyne_hasConfirm()) {
        record.confirmPrompt = false;
        record.newCardPrompt = false;
        return;
    }
    switch (Pyne_getConfirm()) {
    case 1:
        record.confirmPrompt = true;
        record.newCardPrompt = false;
        break;
    case 2:
        record.confirmPrompt = false;
        record.newCardPrompt = m_readMode == 0;
        if (m_readMode != 0) {
            // A lookup never registers a new card.
            Pyne_cancel();
            // The state stays at reading; once the cancelled read is no longer busy, the next step
            // sends it on to takeResult().
            return;
        }
        break;
    default:
        record.confirmPrompt = false;
        record.newCardPrompt = false;
        break;
    }
    // Library confirm 1 becomes kind 0 and confirm 2 becomes kind 1; kind 2, set by
    // startCardRead(), stands for neither. The answer goes back to waiting here so that one given
    // earlier cannot settle this prompt.
    if (record.confirmPrompt) {
        m_confirmKind = 0;
        m_confirmAnswer = kAnswerWaiting;
        m_readerState = kReaderConfirm;
    } else if (record.newCardPrompt && m_readMode != 1) {
        m_confirmKind = 1;
        m_confirmAnswer = kAnswerWaiting;
        m_readerState = kReaderConfirm;
    }
}

void PyneManager::stepConfirm()
{
    CardRecord spare;
    CardRecord& record = m_cardRecord ? *m_cardRecord : spare;
    // While the answer is still 2 neither branch runs and the prompt stays open, with no time
    // limit here. Accepting goes back to reading, because the result is taken only when the
    // library stops being busy.
    if (m_confirmAnswer == kAnswerAccept) {
        const bool accepted = qx::arcadelib::Pyne_acceptConfirm();
        record.confirmPrompt = false;
        record.newCardPrompt = false;
        if (accepted) {
            m_readerState = kReaderReading;
        } else {
            m_error = true;
            m_errorCode = kErrorConfirmRefused;
            m_readerState = kReaderCancel;
        }
    } else if (m_confirmAnswer == kAnswerDecline) {
        m_readerState = m_readMode == 1 && record.newCardPrompt ? kReaderReading : kReaderCancel;
    }
}

void PyneManager::takeResult()
{
    using namespace qx::arcadelib;
    m_readerState = kReaderIdle;
    if (Pyne_hasError()) {
        const int32_t category = Pyne_getErrorCategory();
        if (m_cardRecord) {
            m_cardRecord->errorCategory2 = category == 2;
            m_cardRecord->errorCategory3 = category == 3;
        }
        // Other categories still raise m_error but leave the code at the kErrorNone set by
        // startCardRead(); the platform manager then reports its general reader error.
        if (category == 2) {
            Pyne_setLedError();
            m_errorCode = kErrorReader;
        } else if (category == 3) {
            m_errorCode = kErrorReaderMissing;
        }
        m_error = true;
        return;
    }
    if (!Pyne_isReaderDetected()) {
        m_error = true;
        m_errorCode = kErrorReaderMissing;
        return;
    }
    m_accessCode = readAccessCode();
    int32_t id = kNoUser;
    // A card without an id still counts as a completed read: the user id becomes kNoUser, and a
    // user load for it is refused.
    m_userId = Pyne_getPyneId(id) ? id : kNoUser;
    m_mobile = Pyne_isMobile();
    m_readDone = true;
}

void PyneManager::startCardRead(int32_t mode)
{
    if (m_readerState == kReaderSetupRetry) {
        m_error = true;
        m_errorCode = kErrorReader;
        return;
    }
    // From here on the previous card's results are dropped, along with ranking records not yet
    // saved. m_loadedUser and its id stay; clearUser() drops those.
    m_readMode = mode;
    m_readerState = kReaderStart;
    m_confirmAnswer = kAnswerWaiting;
    m_confirmKind = 2;
    m_readDone = false;
    m_error = false;
    m_errorCode = kErrorNone;
    m_accessCode.clear();
    m_userId = kNoUser;
    m_userName.clear();
    m_mobile = false;
    m_busyFrames = 0;
    m_rankingsToSend = emptyArray();
}

void PyneManager::cancelCardRead()
{
    // The retry state has to survive a cancel, because stepReader() repeats the setup only from
    // there.
    if (m_readerState == kReaderSetupRetry)
        return;
    m_readerState = kReaderCancel;
    m_confirmAnswer = kAnswerWaiting;
    m_confirmKind = 2;
    m_accessCode.clear();
    m_userId = kNoUser;
    m_userName.clear();
    m_mobile = false;
    m_online = false;
}

void PyneManager::clearUser()
{
    m_userId = kNoUser;
    m_userName.clear();
    m_loadedUser = RJsonValue();
    m_loadedUserId = kNoUser;
}

void PyneManager::queue(int32_t n, int32_t kind, std::string body, int32_t userId)
{
    // One request can wait behind the one in flight, and a newer one takes its place: with a save
    // in flight, a heartbeat followed by an end-game request leaves the end-game request to go
    // next. A request queued but not yet sent is replaced in the same way.
    PyneRequestSlot& slot = m_slots[static_cast<size_t>(n)];
    if (slot.state == PyneRequestSlot::kWaiting) {
        // The request in flight keeps its slot until its result is taken.
        slot.next = PyneRequestSlot::Next{kind, std::move(body), userId};
        return;
    }
    slot.kind = kind;
    slot.state = PyneRequestSlot::kQueued;
    slot.body = std::move(body);
    slot.response.clear();
    slot.failed = false;
    slot.userId = userId;
}

bool PyneManager::requestLoadUser(const RJsonValue& keys, int32_t userId, bool led)
{
    if (userId == kNoUser)
        return false;
    m_led = led;
    queue(kLoadSlot, PyneRequestSlot::kUserLoad, pynebody::userLoad(userId, keys), userId);
    return true;
}

void PyneManager::requestSaveUser(const RJsonValue& saveData, int32_t userId, const std::string& name)
{
    if (userId == kNoUser)
        return;
    // The ranking records are written into the body now. The list itself is emptied by the
    // successful reply, not here, so a failed save leaves the records for the next one.
    queue(kSaveSlot, PyneRequestSlot::kUserSave,
          pynebody::userSave(userId, toWide(name), saveData, m_rankingsToSend), userId);
}

void PyneManager::queueUserOnly(int32_t kind)
{
    if (m_userId != kNoUser)
        queue(kSaveSlot, kind, pynebody::userOnly(m_userId), m_userId);
}

void PyneManager::requestBeginGame()
{
    queueUserOnly(PyneRequestSlot::kBeginGame);
}

void PyneManager::requestHeartbeat()
{
    queueUserOnly(PyneRequestSlot::kHeartbeat);
}

void PyneManager::requestContinueSave()
{
    queueUserOnly(PyneRequestSlot::kContinueSave);
}

void PyneManager::requestEndGame()
{
    queueUserOnly(PyneRequestSlot::kEndGame);
}

void PyneManager::addRankingRecord(int32_t rankingId, int32_t score, int32_t filter1, int32_t filter2,
                                   const std::u16string* optionalData)
{
    RJsonValue record = emptyTable();
    // Only the low 16 bits are sent: 65537 goes out as 1 and -1 as 65535.
    record.set(u"ranking_id", RJsonValue(static_cast<int32_t>(static_cast<uint16_t>(rankingId))));
    record.set(u"score", RJsonValue(score));
    record.set(u"sub_score", RJsonValue(int32_t{0}));
    record.set(u"filter1", RJsonValue(filter1));
    record.set(u"filter2", RJsonValue(filter2));
    record.set(u"filter3", RJsonValue(int32_t{0}));
    if (optionalData)
        record.set(u"optional_data", RJsonValue(*optionalData));
    m_rankingsToSend.push(std::move(record));
}

void PyneManager::requestRankings(std::span<const int32_t> rankingIds)
{
    // One to ten ids are accepted. Otherwise nothing is queued and the list from the last request
    // stays in place.
    if (rankingIds.empty() || rankingIds.size() > static_cast<size_t>(kMaxRankingIds))
        return;
    queue(kRankingSlot, PyneRequestSlot::kRankingList, pynebody::rankingList(rankingIds), kNoUser);
    m_rankingList = RJsonValue();
}

void PyneManager::clearRequestSlot(int32_t n)
{
    if (n < 0 || n >= kSlotCount)
        return;
    PyneRequestSlot& slot = m_slots[static_cast<size_t>(n)];
    // Only the slot is reset. The client may still hold the request under this number, which
    // sendSlot() then meets as result 1.
    slot.kind = PyneRequestSlot::kCleared;
    slot.state = PyneRequestSlot::kIdle;
    slot.response.clear();
    slot.failed = false;
}

void PyneManager::updateRequests()
{
    for (int32_t n = 0; n < kSlotCount; ++n) {
        const int32_t state = m_slots[static_cast<size_t>(n)].state;
        if (state == PyneRequestSlot::kQueued)
            sendSlot(n);
        else if (state == PyneRequestSlot::kWaiting)
            takeSlotResult(n);
    }
    m_client->update();
}

void PyneManager::sendSlot(int32_t n)
{
    PyneRequestSlot& slot = m_slots[static_cast<size_t>(n)];
    int32_t result = -1;
    switch (slot.kind) {
    case PyneRequestSlot::kUserLoad:
        result = m_client->loadUser(n, false, slot.body, &slot.response);
        break;
    case PyneRequestSlot::kBeginGame:
        result = m_client->loadUser(n, true, slot.body, &slot.response);
        break;
    case PyneRequestSlot::kUserSave:
    case PyneRequestSlot::kContinueSave:
        result = m_client->saveUser(n, false, slot.body);
        break;
    case PyneRequestSlot::kEndGame:
        result = m_client->saveUser(n, true, slot.body);
        break;
    case PyneRequestSlot::kHeartbeat:
        result = m_client->heartbeat(n, slot.body);
        break;
    case PyneRequestSlot::kRankingList:
        result = m_client->getRankingList(n, slot.body, &slot.response);
        break;
    case PyneRequestSlot::kServerAlive:
        result = m_client->checkServerAlive(n);
        break;
    default:
        break;
    }
    if (result == 0) {
        slot.state = PyneRequestSlot::kWaiting;
    } else if (result == 1) {
        // The client still holds an older request of this number, one whose
        // slot was cleared in flight: take its result and send next frame.
        zn::tarvo::RequestStatus status;
        m_client->getResult(n, status);
    } else {
        slot.state = PyneRequestSlot::kIdle;
        slot.failed = true;
        // A failed alive check has to restart the timer. Otherwise the counter would stay at the
        // period and stepAliveTimer() would queue another check in every update. Other kinds
        // refused here leave the server state alone.
        if (slot.kind == PyneRequestSlot::kServerAlive)
            failRequest(slot);
    }
}

void PyneManager::takeSlotResult(int32_t n)
{
    PyneRequestSlot& slot = m_slots[static_cast<size_t>(n)];
    zn::tarvo::RequestStatus status;
    const int32_t result = m_client->getResult(n, status);
    if (result == 1)
        return;
    slot.state = PyneRequestSlot::kIdle;
    // Success takes a finished transfer, HTTP status 200 and a reply code of 0. A body that
    // useReply() rejects counts as a failure as well.
    const bool answered = result == 0 && status.http == kHttpOk && status.reply == 0;
    if (answered && useReply(slot))
        slot.failed = false;
    else
        failRequest(slot);
    // The slot has to be idle by now, or queue() would only store the request as the next one
    // again. Queuing it clears the response and failed mark of the finished request.
    if (slot.next) {
        PyneRequestSlot::Next next = std::move(*slot.next);
        slot.next.reset();
        queue(n, next.kind, std::move(next.body), next.userId);
    }
}

bool PyneManager::useReply(PyneRequestSlot& slot)
{
    switch (slot.kind) {
    case PyneRequestSlot::kUserLoad:
        if (!parseUser(slot.response, slot.userId))
            return false;
        m_online = parseOnlineFlags(slot.response);
        // A user marked online gets the error light instead of the success light, though the load
        // itself still succeeds.
        if (m_led) {
            if (m_online)
                qx::arcadelib::Pyne_setLedError();
            else
                qx::arcadelib::Pyne_setLedSuccess();
        }
        return true;
    case PyneRequestSlot::kUserSave:
        m_rankingsToSend = emptyArray();
        return true;
    case PyneRequestSlot::kBeginGame:
        return parseUser(slot.response, slot.userId);
    case PyneRequestSlot::kEndGame:
        // Without a user id, later heartbeats and other user-only requests queue nothing. Without
        // a loaded id, the next load replaces m_loadedUser as a whole.
        m_userId = kNoUser;
        m_loadedUserId = kNoUser;
        m_userName.clear();
        return true;
    case PyneRequestSlot::kRankingList:
        parseRankings(slot.response);
        return true;
    case PyneRequestSlot::kServerAlive:
        // Other successful requests leave this flag alone; an answered alive check sets it and
        // makes the next check wait the longest period.
        m_serverReached = true;
        m_aliveCounter = 0;
        m_alivePeriod = kAlivePeriodMax;
        return true;
    default:
        return true;
    }
}

void PyneManager::failRequest(PyneRequestSlot& slot)
{
    slot.failed = true;
    // The first failure after contact sets the wait to one step, and each further one adds a step
    // up to the maximum: one step, two steps, three steps and so on.
    if (m_serverReached) {
        m_serverReached = false;
        m_alivePeriod = kAlivePeriodStep;
    } else {
        m_alivePeriod = std::min(m_alivePeriod + kAlivePeriodStep, kAlivePeriodMax);
    }
    m_aliveCounter = 0;
}

void PyneManager::stepAliveTimer()
{
    if (m_aliveCounter < m_alivePeriod) {
        ++m_aliveCounter;
        return;
    }
    if (m_cardRecord && !m_slots[kAliveSlot].isBusy())
        queue(kAliveSlot, PyneRequestSlot::kServerAlive, {}, kNoUser);
}

bool PyneManager::parseUser(const std::string& reply, int32_t askedUserId)
{
    const RJsonValue root = parseReply(reply);
    if (root.type() != RJsonValue::Table)
        return false;
    const RJsonValue user = root.get(u"user");
    if (user.type() != RJsonValue::Table)
        return false;
    const RJsonValue idValue = user.get(u"user_id");
    if (idValue.type() != RJsonValue::Int)
        return false;
    const int32_t id = idValue.toInt();
    // The reply has to name the user the request was made for; otherwise it is refused and the
    // data held so far stays.
    if (id == kNoUser || id != askedUserId)
        return false;

    const RJsonValue saveData = user.get(u"savedata");
    // For the user already held, the record and m_userName are not replaced. A reply without a
    // savedata table changes nothing and still counts as success.
    if (id == m_loadedUserId) {
        if (saveData.type() != RJsonValue::Table)
            return true;
        RJsonValue loaded = m_loadedUser.get(u"savedata");
        if (loaded.type() != RJsonValue::Table) {
            m_loadedUser.set(u"savedata", saveData);
            return true;
        }
        for (auto it = saveData.tableBegin(); !(it == saveData.tableEnd()); ++it)
            loaded.set(it.key(), it.value());
        return true;
    }

    m_loadedUser = user;
    if (saveData.type() != RJsonValue::Table)
        m_loadedUser.set(u"savedata", emptyTable());
    m_loadedUserId = id;
    // The name is taken only for the user of the card last read. A missing, empty or non-string
    // name gives way to the default name.
    if (id == m_userId) {
        const RJsonValue name = user.get(u"name");
        const std::u16string_view text = name.type() == RJsonValue::String ? name.stringView() : u"";
        m_userName = text.empty() ? m_defaultName : toNarrow(text);
    }
    return true;
}

bool PyneManager::parseOnlineFlags(const std::string& reply)
{
    const RJsonValue root = parseReply(reply);
    if (root.type() != RJsonValue::Table)
        return false;
    const RJsonValue online = root.get(u"control").get(u"online");
    // Only a boolean true counts as online; an entry of another type reads as false.
    return online.type() == RJsonValue::Bool && online.toBool();
}

void PyneManager::parseRankings(const std::string& reply)
{
    const RJsonValue root = parseReply(reply);
    m_rankingList = root.type() == RJsonValue::Table ? root.get(u"rankings") : RJsonValue();
}

} // namespace arcade
