#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "tests/support/gameserver/HttpRequestReader.h"

namespace qx::test::gameserver {

// How a connection answers its request.
struct ConnectionAnswer {
    std::string bytes;
    bool closeOnly = false;   // close at once, sending nothing
    uint32_t holdMs = 0;      // wait this long before sending
    bool stall = false;       // wait for a release before sending
    uint32_t dripRate = 0;    // bytes a second; 0 sends at once
    bool endless = false;     // zero bytes after `bytes` until the peer or the server ends it
};

// One accepted socket: reads a request within the read time-out, holds,
// sends its answer and closes, each wait bounded by a deadline or a release.
class ServerConnection {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kReadTimeout{5000};
    static constexpr std::chrono::milliseconds kWriteTimeout{5000};
    static constexpr std::chrono::milliseconds kLingerTimeout{1000};

    enum class Phase { Reading, Answering, Holding, Writing, Draining, Closed };

    ServerConnection(int32_t fd, Clock::time_point now);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    int32_t fd() const { return m_fd; }
    Phase phase() const { return m_phase; }
    const HttpRequestReader& request() const { return m_reader; }
    // Why reading ended without a whole request: a time-out or the peer's close.
    bool timedOut() const { return m_timedOut; }
    bool peerClosed() const { return m_peerClosed; }
    bool stalled() const { return m_phase == Phase::Holding && m_answer.stall; }

    // The poll events wanted now (0 for none).
    int16_t pollEvents(Clock::time_point now) const;
    // When the connection must act next, if it waits for a time.
    std::optional<Clock::time_point> deadline() const;

    void onReadable();
    void onWritable(Clock::time_point now);
    void onTime(Clock::time_point now);
    // In phase Answering: how to answer.
    void answer(ConnectionAnswer answer, Clock::time_point now);
    // Ends a stall.
    void release(Clock::time_point now);
    // The peer reset the socket: a held answer has nobody to go to.
    void onHangUp();

private:
    void startWriting(Clock::time_point now);
    void startDraining(Clock::time_point now);
    void close();
    size_t allowedBytes(Clock::time_point now) const;

    int32_t m_fd;
    Phase m_phase = Phase::Reading;
    HttpRequestReader m_reader;
    bool m_timedOut = false;
    bool m_peerClosed = false;
    bool m_continueSent = false;
    ConnectionAnswer m_answer;
    size_t m_sent = 0;
    Clock::time_point m_deadline;
    Clock::time_point m_writeStart;
};

}
