#include "tests/support/gameserver/TestGameServer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/gameserver/FrameCodec.h"
#include "tests/support/gameserver/GameServerApi.h"
#include "tests/support/gameserver/HttpAnswer.h"
#include "tests/support/gameserver/ServerConnection.h"

namespace qx::test {

using gameserver::ConnectionAnswer;
using gameserver::ServerConnection;
using Clock = ServerConnection::Clock;

namespace {

constexpr size_t kMaxConnections = 16;
constexpr std::chrono::milliseconds kIdlePoll{1000};

std::array<uint8_t, 32> keyOf(const GameServerConfig& config)
{
    std::array<uint8_t, 32> key{};
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = config.titleKey[i] ^ config.keyMask[i];
    return key;
}

}

struct TestGameServer::Impl {
    explicit Impl(const GameServerConfig& config)
        : config(config), codec(keyOf(config)), api(config.gameId, config.serial)
    {
    }

    void run();
    void acceptAll(std::vector<std::unique_ptr<ServerConnection>>& connections, Clock::time_point now);
    ConnectionAnswer answer(const ServerConnection& connection);
    ConnectionAnswer faultedAnswer(const gameserver::ApiReply& reply, const GameServerFault* fault) const;
    void wake() const;

    GameServerConfig config;
    gameserver::FrameCodec codec;

    mutable std::mutex mutex;
    mutable std::condition_variable logged;
    gameserver::GameServerApi api;
    std::map<std::string, std::deque<GameServerFault>> faults;
    std::vector<GameServerRequest> log;
    uint64_t releases = 0;

    std::atomic<bool> stopping{false};
    int32_t listenFd = -1;
    int32_t wakeRead = -1;
    int32_t wakeWrite = -1;
    uint16_t port = 0;
    std::thread thread;
};

TestGameServer::TestGameServer(const GameServerConfig& config) : m_impl(std::make_unique<Impl>(config))
{
    // Only the derived key is kept.
    m_impl->config.titleKey.fill(0);
    m_impl->config.keyMask.fill(0);
}

TestGameServer::~TestGameServer()
{
    stop();
}

bool TestGameServer::start()
{
    Impl& impl = *m_impl;
    if (impl.thread.joinable() || impl.config.gameId.size() != 4 || impl.config.serial.empty())
        return false;
    const int32_t fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(impl.config.port);
    socklen_t size = sizeof(address);
    int32_t pipeFds[2];
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 64) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0
        || ::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
        ::close(fd);
        return false;
    }
    impl.listenFd = fd;
    impl.port = ntohs(address.sin_port);
    impl.wakeRead = pipeFds[0];
    impl.wakeWrite = pipeFds[1];
    impl.stopping = false;
    impl.thread = std::thread([&impl] { impl.run(); });
    return true;
}

void TestGameServer::stop()
{
    Impl& impl = *m_impl;
    if (!impl.thread.joinable())
        return;
    impl.stopping = true;
    impl.wake();
    impl.thread.join();
    ::close(impl.listenFd);
    ::close(impl.wakeRead);
    ::close(impl.wakeWrite);
    impl.listenFd = impl.wakeRead = impl.wakeWrite = -1;
    impl.port = 0;
}

uint16_t TestGameServer::port() const
{
    return m_impl->port;
}

void TestGameServer::setUser(uint32_t userId, const GameServerUser& user)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->api.setUser(userId, user);
}

std::optional<GameServerUser> TestGameServer::user(uint32_t userId) const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->api.user(userId);
}

void TestGameServer::setOnline(uint32_t userId, bool online)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->api.setOnline(userId, online);
}

void TestGameServer::setRanking(uint32_t rankingId, const std::string& recordsJson)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->api.setRanking(rankingId, recordsJson);
}

std::string TestGameServer::ranking(uint32_t rankingId) const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->api.ranking(rankingId);
}

void TestGameServer::queueFault(const std::string& path, const GameServerFault& fault)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->faults[path].push_back(fault);
}

void TestGameServer::releaseStalls()
{
    {
        std::lock_guard lock(m_impl->mutex);
        ++m_impl->releases;
    }
    m_impl->wake();
}

std::vector<GameServerRequest> TestGameServer::requests() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->log;
}

bool TestGameServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_impl->mutex);
    return m_impl->logged.wait_for(lock, timeout, [&] { return m_impl->log.size() >= count; });
}

void TestGameServer::Impl::wake() const
{
    const char byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
}

void TestGameServer::Impl::run()
{
    std::vector<std::unique_ptr<ServerConnection>> connections;
    uint64_t seenReleases = 0;
    std::vector<pollfd> fds;
    while (!stopping) {
        Clock::time_point now = Clock::now();
        Clock::time_point until = now + kIdlePoll;
        fds.assign({{wakeRead, POLLIN, 0}, {connections.size() < kMaxConnections ? listenFd : -1, POLLIN, 0}});
        for (const auto& connection : connections) {
            fds.push_back({connection->fd(), connection->pollEvents(now), 0});
            if (const auto deadline = connection->deadline())
                until = std::min(until, *deadline);
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
        ::poll(fds.data(), fds.size(), int32_t(std::max<int64_t>(wait, 0) + (until > now ? 1 : 0)));
        if (stopping)
            break;
        now = Clock::now();
        if (fds[0].revents & POLLIN) {
            char drained[64];
            while (::read(wakeRead, drained, sizeof(drained)) > 0) {
            }
        }
        for (size_t i = 0; i < connections.size(); ++i) {
            ServerConnection& connection = *connections[i];
            const int16_t events = fds[i + 2].revents;
            if (events & (POLLIN | POLLHUP | POLLERR))
                connection.onReadable();
            if (events & (POLLHUP | POLLERR))
                connection.onHangUp();
            if ((events & (POLLOUT | POLLERR)) && connection.phase() == ServerConnection::Phase::Writing)
                connection.onWritable(now);
            connection.onTime(now);
        }
        if (fds[1].revents & POLLIN)
            acceptAll(connections, now);
        uint64_t currentReleases = 0;
        {
            std::lock_guard lock(mutex);
            currentReleases = releases;
        }
        for (const auto& connection : connections) {
            if (currentReleases != seenReleases)
                connection->release(now);
            if (connection->phase() == ServerConnection::Phase::Answering)
                connection->answer(answer(*connection), now);
        }
        seenReleases = currentReleases;
        std::erase_if(connections, [](const auto& c) { return c->phase() == ServerConnection::Phase::Closed; });
    }
}

void TestGameServer::Impl::acceptAll(std::vector<std::unique_ptr<ServerConnection>>& connections,
    Clock::time_point now)
{
    while (connections.size() < kMaxConnections) {
        const int32_t fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        connections.push_back(std::make_unique<ServerConnection>(fd, now));
    }
}

ConnectionAnswer TestGameServer::Impl::answer(const ServerConnection& connection)
{
    const gameserver::HttpRequestReader& request = connection.request();
    GameServerRequest entry;
    entry.method = request.method();
    entry.path = request.path();
    entry.headers = request.headers();
    entry.userAgent = request.header("User-Agent");
    entry.contentType = request.header("Content-Type");
    const std::vector<uint8_t>& body = request.body();
    entry.frameHeader.assign(body.begin(), body.begin() + std::min(body.size(), gameserver::FrameCodec::kHeaderSize));

    ConnectionAnswer result;
    auto refuse = [&](uint32_t status, std::string error) {
        entry.httpStatus = status;
        entry.error = std::move(error);
        result.bytes = gameserver::HttpAnswer::whole(status, {});
    };
    std::optional<GameServerFault> fault;
    gameserver::ApiReply reply;
    bool served = false;
    {
        std::lock_guard lock(mutex);
        if (connection.timedOut()) {
            refuse(408, "no whole request within 5 s");
        } else if (connection.peerClosed()) {
            entry.error = "closed before a whole request";
            result.closeOnly = true;
        } else if (request.state() == gameserver::HttpRequestReader::State::Refused) {
            refuse(request.refusedStatus(), request.refusedReason());
        } else {
            gameserver::RequestContext context{entry.userAgent, entry.contentType, {}};
            std::string error;
            const auto decoded = codec.decodeRequest(body, context.frame, error);
            if (decoded != gameserver::FrameCodec::Result::Ok) {
                refuse(decoded == gameserver::FrameCodec::Result::TooLarge ? 413 : 400, error);
            } else {
                entry.json = context.frame.json;
                reply = api.handle(entry.path, context);
                if (reply.httpStatus != 200) {
                    refuse(reply.httpStatus, reply.error);
                } else {
                    entry.httpStatus = 200;
                    entry.replyStatus = reply.status;
                    entry.error = reply.error;
                    std::deque<GameServerFault>& queued = faults[entry.path];
                    if (!queued.empty()) {
                        fault = queued.front();
                        queued.pop_front();
                    }
                }
            }
        }
        served = entry.httpStatus == 200;
        log.push_back(std::move(entry));
    }
    logged.notify_all();
    if (!served)
        return result;
    return faultedAnswer(reply, fault ? &*fault : nullptr);
}

ConnectionAnswer TestGameServer::Impl::faultedAnswer(const gameserver::ApiReply& reply,
    const GameServerFault* fault) const
{
    using Kind = GameServerFault::Kind;
    using gameserver::HttpAnswer;
    ConnectionAnswer result;
    const Kind kind = fault ? fault->kind : Kind::HttpStatus;
    if (kind == Kind::CloseWithoutAnswer) {
        result.closeOnly = true;
        return result;
    }
    if (kind == Kind::RawAnswer) {
        result.bytes = fault->text;
    } else if (kind == Kind::Redirect) {
        result.bytes = HttpAnswer::head(302, 0, "Location: " + fault->text + "\r\n");
    } else {
        const std::vector<uint8_t> frame = codec.encodeReply(reply.status, reply.json, fault);
        const std::string bytes(frame.begin(), frame.end());
        const uint32_t status = fault && kind == Kind::HttpStatus ? fault->value : 200;
        if (kind == Kind::CloseAfter) {
            result.bytes = HttpAnswer::head(status, int64_t(bytes.size()) + fault->extra)
                + bytes.substr(0, std::min<size_t>(fault->value, bytes.size()));
        } else if (kind == Kind::Drip && fault->extra != 0) {
            result.bytes = HttpAnswer::head(status, -1) + bytes;
            result.endless = true;
        } else {
            result.bytes = HttpAnswer::whole(status, bytes);
        }
    }
    if (kind == Kind::Delay)
        result.holdMs = fault->value;
    if (kind == Kind::Stall)
        result.stall = true;
    if (kind == Kind::Drip)
        result.dripRate = std::max<uint32_t>(fault->value, 1);
    return result;
}

}
