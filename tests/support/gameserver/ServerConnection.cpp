#include "tests/support/gameserver/ServerConnection.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/gameserver/HttpAnswer.h"

namespace qx::test::gameserver {

namespace {

constexpr size_t kChunk = 64u << 10;

}

ServerConnection::ServerConnection(int32_t fd, Clock::time_point now) : m_fd(fd), m_deadline(now + kReadTimeout) {}

ServerConnection::~ServerConnection()
{
    close();
}

int16_t ServerConnection::pollEvents(Clock::time_point now) const
{
    switch (m_phase) {
    case Phase::Reading:
    case Phase::Draining:
        return POLLIN;
    case Phase::Writing:
        return allowedBytes(now) > m_sent ? POLLOUT : 0;
    default:
        return 0;
    }
}

std::optional<ServerConnection::Clock::time_point> ServerConnection::deadline() const
{
    switch (m_phase) {
    case Phase::Reading:
    case Phase::Draining:
        return m_deadline;
    case Phase::Holding:
        if (m_answer.stall)
            return std::nullopt;
        return m_deadline;
    case Phase::Writing:
        if (m_answer.dripRate != 0) {
            const auto nextByte = m_writeStart
                + std::chrono::milliseconds((uint64_t(m_sent) * 1000 + m_answer.dripRate - 1) / m_answer.dripRate);
            return std::min(m_deadline, nextByte);
        }
        return m_deadline;
    default:
        return std::nullopt;
    }
}

void ServerConnection::onReadable()
{
    char buffer[kChunk];
    while (m_phase == Phase::Reading || m_phase == Phase::Draining) {
        const ssize_t got = ::recv(m_fd, buffer, sizeof(buffer), 0);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (got <= 0) {
            if (m_phase == Phase::Draining) {
                close();
            } else {
                m_peerClosed = true;
                m_phase = Phase::Answering;
            }
            return;
        }
        if (m_phase == Phase::Draining)
            continue;
        m_reader.feed(std::string_view(buffer, size_t(got)));
        if (m_reader.wantsContinue() && !m_continueSent) {
            // A 25-byte line on a socket that has sent nothing yet goes out whole.
            const std::string line = HttpAnswer::continueLine();
            ::send(m_fd, line.data(), line.size(), MSG_NOSIGNAL);
            m_continueSent = true;
        }
        const HttpRequestReader::State state = m_reader.state();
        if (state == HttpRequestReader::State::Done || state == HttpRequestReader::State::Refused)
            m_phase = Phase::Answering;
    }
}

void ServerConnection::onWritable(Clock::time_point now)
{
    const size_t total = m_answer.endless ? std::numeric_limits<size_t>::max() : m_answer.bytes.size();
    static const char kZeros[kChunk] = {};
    while (m_phase == Phase::Writing && m_sent < total) {
        const size_t allowed = std::min(allowedBytes(now), total);
        if (allowed <= m_sent)
            return;
        const char* data = kZeros;
        size_t size = std::min(allowed - m_sent, kChunk);
        if (m_sent < m_answer.bytes.size()) {
            data = m_answer.bytes.data() + m_sent;
            size = std::min(size, m_answer.bytes.size() - m_sent);
        }
        const ssize_t put = ::send(m_fd, data, size, MSG_NOSIGNAL);
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (put <= 0) {
            close();
            return;
        }
        m_sent += size_t(put);
        m_deadline = now + kWriteTimeout;
    }
    if (m_phase == Phase::Writing && m_sent >= total)
        startDraining(now);
}

void ServerConnection::onTime(Clock::time_point now)
{
    switch (m_phase) {
    case Phase::Reading:
        if (now >= m_deadline) {
            m_timedOut = true;
            m_phase = Phase::Answering;
        }
        break;
    case Phase::Holding:
        if (!m_answer.stall && now >= m_deadline)
            startWriting(now);
        break;
    case Phase::Writing:
        if (now >= m_deadline)
            close();
        else if (m_answer.dripRate != 0)
            onWritable(now);
        break;
    case Phase::Draining:
        if (now >= m_deadline)
            close();
        break;
    default:
        break;
    }
}

void ServerConnection::answer(ConnectionAnswer answer, Clock::time_point now)
{
    m_answer = std::move(answer);
    if (m_answer.closeOnly) {
        close();
    } else if (m_answer.stall) {
        m_phase = Phase::Holding;
    } else if (m_answer.holdMs != 0) {
        m_phase = Phase::Holding;
        m_deadline = now + std::chrono::milliseconds(m_answer.holdMs);
    } else {
        startWriting(now);
    }
}

void ServerConnection::release(Clock::time_point now)
{
    if (stalled())
        startWriting(now);
}

void ServerConnection::onHangUp()
{
    if (m_phase == Phase::Holding)
        close();
}

void ServerConnection::startWriting(Clock::time_point now)
{
    m_phase = Phase::Writing;
    m_writeStart = now;
    m_deadline = now + kWriteTimeout;
    m_sent = 0;
    onWritable(now);
}

void ServerConnection::startDraining(Clock::time_point now)
{
    // Reading on after our half-close lets the peer take the whole answer
    // before the socket goes; closing with unread input would reset it.
    ::shutdown(m_fd, SHUT_WR);
    m_phase = Phase::Draining;
    m_deadline = now + kLingerTimeout;
}

void ServerConnection::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_phase = Phase::Closed;
}

size_t ServerConnection::allowedBytes(Clock::time_point now) const
{
    if (m_answer.dripRate == 0)
        return std::numeric_limits<size_t>::max();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_writeStart).count();
    return 1 + size_t(uint64_t(std::max<int64_t>(elapsed, 0)) * m_answer.dripRate / 1000);
}

}
