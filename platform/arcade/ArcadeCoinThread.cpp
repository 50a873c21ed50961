#include "platform/arcade/ArcadeCoinThread.h"

namespace qx::arcadelib {

ArcadeCoinThread::ArcadeCoinThread(Delivery deliver)
    : m_deliver(std::move(deliver))
    , m_thread([this](std::stop_token stop) { run(stop); })
{
}

bool ArcadeCoinThread::insert(int32_t kind, std::chrono::milliseconds timeout)
{
    std::unique_lock guard(m_lock);
    m_coins.push_back(kind);
    const uint64_t ticket = ++m_inserted;
    m_queued.notify_one();
    return m_delivered.wait_for(guard, timeout, [&] { return m_deliveredCount >= ticket; });
}

void ArcadeCoinThread::run(std::stop_token stop)
{
    std::unique_lock guard(m_lock);
    while (m_queued.wait(guard, stop, [this] { return !m_coins.empty(); })) {
        const int32_t kind = m_coins.front();
        m_coins.pop_front();
        guard.unlock();
        m_deliver(kind);
        guard.lock();
        ++m_deliveredCount;
        m_delivered.notify_all();
    }
}

}
