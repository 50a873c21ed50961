#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "arcade/gsclient/TarvoConfig.h"
#include "arcade/gsclient/TarvoRequestStatus.h"

namespace zn::tarvo {

class Task;

// The game-server client: loads and saves the player's data, sends
// heartbeats, reads ranking lists and probes the server, each as one POST
// of a framed JSON body, up to six in flight (one per request number),
// advanced by update() on the main thread. Results: 0 success, 1 busy or
// still running, negative codes for failures.
class GsMain {
public:
    static constexpr int32_t REQUEST_NUM_MAX = 6;

    // What an operation sends: called with the task set and the request number.
    using TaskBuilder = std::function<int32_t(Task& task, int32_t n)>;

    class ImplGs;

    GsMain();
    ~GsMain();
    GsMain(const GsMain&) = delete;
    GsMain& operator=(const GsMain&) = delete;

    // 0; -2 an invalid value (the client stays unconfigured); -1 applying failed.
    int32_t setTitleServerConfig(const TitleServerConfig& config);
    int32_t setClientConfig(const ClientConfig& config);

    // 0 queued; 1 n busy; -1 sending failed; -2 n of 6 or more; -3 not configured.
    int32_t loadUser(int32_t n, bool startGame, const std::string& body, std::string* reply);
    int32_t saveUser(int32_t n, bool endGame, const std::string& body);
    int32_t heartbeat(int32_t n, const std::string& body);
    int32_t getRankingList(int32_t n, const std::string& body, std::string* reply);
    int32_t checkServerAlive(int32_t n);
    int32_t executeTask(int32_t n, const TaskBuilder& builder);

    // status: HTTP and reply status, 0 until known. 0 done (or n idle); 1
    // running; -1 failed; -4 timed out; -5 unreachable, cut short or an HTTP
    // status other than 200; -2 n above 5; -3 not configured.
    int32_t getResult(int32_t n, RequestStatus& status);
    // 0; -1 a transport error; -4 not configured.
    int32_t update();

    // 0 keeps the client silent; above 0 errors go to the log writer.
    void setLogLevel(int32_t level);
    // The connect (and low-speed) time-out and the bound of a whole
    // transfer, in seconds (15 and 30); taken when the configuration is applied.
    void setTimeouts(int32_t connectSeconds, int32_t totalSeconds);

private:
    std::unique_ptr<ImplGs> m_impl;
};

}
