#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/gameserver/GameServerFault.h"

namespace qx::test {

// What the server is started with.
struct GameServerConfig {
    std::array<uint8_t, 32> titleKey{};
    std::array<uint8_t, 32> keyMask{}; // the AES key is titleKey XOR keyMask
    std::string gameId;                // the 4 characters frames and "client" must carry
    std::string serial;                // the cabinet serial of "client" and the User-Agent
    uint16_t port = 0;                 // 0 picks a free port
};

// A player as the server keeps it.
struct GameServerUser {
    std::string name;
    std::string saveData = "{}"; // a JSON object
    bool online = false;
    std::string seqId; // the session of the last game-start load; empty without one
    std::string token; // accepted by saves in place of a sequence id; made at the next load when empty
};

// One request as the server read it.
struct GameServerRequest {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers; // as sent, in order
    std::string userAgent;
    std::string contentType;
    std::vector<uint8_t> frameHeader; // the body's first 16 bytes (fewer for a shorter body)
    std::string json;                 // the decoded JSON text; empty when the frame did not decode
    uint32_t httpStatus = 0;          // the HTTP status of the answer before any fault; 0 for none
    uint16_t replyStatus = 0;         // the reply frame's status before any fault
    std::string error;                // what was wrong with the request; empty when nothing
};

// A loopback game server for the online tests: HTTP/1.1 on 127.0.0.1, the
// framed, compressed and encrypted JSON of the game-server protocol, and
// the five paths the client uses. One thread serves every connection.
class TestGameServer {
public:
    // Reply frame status values besides 0 (success).
    static constexpr uint16_t kStatusProtocolError = 1; // a request against the protocol; nothing applied
    static constexpr uint16_t kStatusRefused = 2;       // an unknown user or a session that does not match

    explicit TestGameServer(const GameServerConfig& config); // keeps only the derived key
    ~TestGameServer(); // stops
    TestGameServer(const TestGameServer&) = delete;
    TestGameServer& operator=(const TestGameServer&) = delete;

    // Binds 127.0.0.1 and starts serving; false when the config is invalid
    // (game id not 4 characters, empty serial), it is running, or the port
    // is taken. Users, rankings, faults and the log live on across restarts.
    bool start();
    // Ends the requests in flight, closes every socket and joins the thread.
    void stop();
    // The bound port; 0 when not running.
    uint16_t port() const;

    // Creates or replaces a user; an invalid saveData is kept as an empty object.
    void setUser(uint32_t userId, const GameServerUser& user);
    // The user as it is now; none for an unknown id.
    std::optional<GameServerUser> user(uint32_t userId) const;
    // Sets the online flag of a user (created when unknown).
    void setOnline(uint32_t userId, bool online);
    // Replaces the records of a ranking with a JSON array, kept in its order;
    // saves insert their records by ascending "score" (the rankings are times).
    void setRanking(uint32_t rankingId, const std::string& recordsJson);
    // The records of a ranking as a JSON array ("[]" for an unknown id).
    std::string ranking(uint32_t rankingId) const;

    // Queues a fault for the next request on path (one of the five API paths).
    // A request refused before its JSON was read spends no fault.
    void queueFault(const std::string& path, const GameServerFault& fault);
    // Lets every stalled request answer.
    void releaseStalls();

    // Every request read so far, oldest first (refused ones included).
    std::vector<GameServerRequest> requests() const;
    // True once at least count requests are logged; false at the time-out.
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}
