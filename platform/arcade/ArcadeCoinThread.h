#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace qx::arcadelib {

// The simulator's own thread, on which coins reach the cabinet: as on the
// cabinet, the coin-in hook never runs on the game's thread.
class ArcadeCoinThread {
public:
    using Delivery = std::function<void(int32_t kind)>;

    explicit ArcadeCoinThread(Delivery deliver);

    // Queues a coin; true once the thread has delivered it, false when that
    // takes longer than `timeout` (the coin is still delivered later).
    bool insert(int32_t kind, std::chrono::milliseconds timeout);

private:
    void run(std::stop_token stop);

    Delivery m_deliver;
    std::mutex m_lock;
    std::condition_variable_any m_queued;
    std::condition_variable m_delivered;
    std::deque<int32_t> m_coins;
    uint64_t m_inserted = 0;
    uint64_t m_deliveredCount = 0;
    // Last, so that it is stopped and joined before the members it uses go.
    std::jthread m_thread;
};

}
