#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace arcade {

// One of the card manager's six request slots; its number is the
// game-server client's request number.
struct PyneRequestSlot {
    enum Kind : int32_t {
        kUserLoad = 0,
        kUserSave = 1,
        kBeginGame = 2,
        kHeartbeat = 3,
        kContinueSave = 4,
        kEndGame = 5,
        kRankingList = 6,
        kServerAlive = 7,
        kCleared = 8,
    };
    enum State : int32_t {
        kIdle = 0,
        kQueued = 1,
        kWaiting = 2,
    };
    // A request written while another is in flight, sent once that one's
    // result is taken.
    struct Next {
        int32_t kind;
        std::string body;
        int32_t userId;
    };

    int32_t kind = kCleared;
    int32_t state = kIdle;
    std::string body;
    std::string response;
    bool failed = false;
    // The user the request asks about; a reply about another is refused.
    int32_t userId = -1;
    std::optional<Next> next;

    bool isBusy() const { return state != kIdle; }
};

} // namespace arcade
