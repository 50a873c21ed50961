// Cross-thread posting through the engine's task queues against a plain
// mutex + condition-variable queue. A served engine thread polls its queue
// (a pass, then a pumping sleep), so post-to-run latency is its polling
// period; a synchronous waiter sleeps on the task's completion between
// passes over its own queue, so the round trip is not bound to that poll.

#include "engine/core/RSystem.h"
#include "engine/core/RTaskQueue.h"
#include "engine/core/Task_async.h"
#include "engine/core/Task_sync.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <latch>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A thread serving an engine queue the way engine threads do: a pass, then
// a pumping sleep of the given length (0 yields).
class EngineServer {
public:
    explicit EngineServer(uint32_t sleepMs) {
        m_thread = std::thread([this, sleepMs] {
            RTaskQueue queue(RSystem::currentThreadId(), u"bench queue");
            m_id.store(RSystem::currentThreadId());
            m_ready.count_down();
            while (!m_stop.load())
                RSystem::sleepPumping(sleepMs);
        });
        m_ready.wait();
    }
    ~EngineServer() {
        m_stop.store(true);
        m_thread.join();
    }
    uint64_t id() const { return m_id.load(); }

private:
    std::latch m_ready{1};
    std::atomic<bool> m_stop{false};
    std::atomic<uint64_t> m_id{0};
    std::thread m_thread;
};

// The baseline: a queue of functions behind one mutex, served by a thread
// that sleeps on a condition variable.
class CondVarServer {
public:
    CondVarServer() {
        m_thread = std::thread([this] {
            std::unique_lock<std::mutex> hold(m_mutex);
            for (;;) {
                m_wake.wait(hold, [this] { return m_stop || !m_jobs.empty(); });
                if (m_stop)
                    return;
                std::function<void()> job = std::move(m_jobs.front());
                m_jobs.pop_front();
                hold.unlock();
                job();
                hold.lock();
            }
        });
    }
    ~CondVarServer() {
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    void post(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }
    bool runSync(std::function<bool()> job) {
        std::mutex doneMutex;
        std::condition_variable doneWake;
        bool done = false;
        bool result = false;
        post([&] {
            const bool value = job();
            std::lock_guard<std::mutex> hold(doneMutex);
            result = value;
            done = true;
            doneWake.notify_one();
        });
        std::unique_lock<std::mutex> hold(doneMutex);
        doneWake.wait(hold, [&] { return done; });
        return result;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stop = false;
    std::thread m_thread;
};

template <class Post>
double postToRunMicroseconds(Post post) {
    std::atomic<int64_t> ranAt{0};
    const auto postedAt = Clock::now();
    post([&] { ranAt.store(Clock::now().time_since_epoch().count()); });
    while (ranAt.load() == 0)
        std::this_thread::yield();
    const auto ran = Clock::time_point(Clock::duration(ranAt.load()));
    return std::chrono::duration<double, std::micro>(ran - postedAt).count();
}

void reportRatio(benchmark::State& state, double engineTotal, double baselineTotal, double count) {
    state.counters["engine_us"] = engineTotal / count;
    state.counters["condvar_us"] = baselineTotal / count;
    state.counters["ratio"] = baselineTotal > 0.0 ? engineTotal / baselineTotal : 0.0;
}

// The served thread pumps between sleeps of range(0) ms: 0 yields (the
// engine's fastest server), 1 is what the engine's wait loops do.
void BM_PostToRunLatency(benchmark::State& state) {
    RSystem::initialize();
    EngineServer engine(static_cast<uint32_t>(state.range(0)));
    CondVarServer baseline;
    double engineTotal = 0.0, baselineTotal = 0.0, count = 0.0;
    for (auto _ : state) {
        engineTotal += postToRunMicroseconds(
            [&](std::function<void()> job) { qx::_impl::Task_async::post(std::move(job), engine.id()); });
        baselineTotal += postToRunMicroseconds([&](std::function<void()> job) { baseline.post(std::move(job)); });
        ++count;
    }
    reportRatio(state, engineTotal, baselineTotal, count);
}
BENCHMARK(BM_PostToRunLatency)
    ->Name("BM_PostToRunLatency_YieldingServer")
    ->Arg(0)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostToRunLatency)
    ->Name("BM_PostToRunLatency_SleepingServer")
    ->Arg(1)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

void BM_SyncRoundTrip(benchmark::State& state) {
    RSystem::initialize();
    EngineServer engine(0);
    CondVarServer baseline;
    double engineTotal = 0.0, baselineTotal = 0.0, count = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(qx::_impl::runSync<bool>([] { return true; }, engine.id()));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(baseline.runSync([] { return true; }));
        const auto t2 = Clock::now();
        engineTotal += std::chrono::duration<double, std::micro>(t1 - t0).count();
        baselineTotal += std::chrono::duration<double, std::micro>(t2 - t1).count();
        ++count;
    }
    reportRatio(state, engineTotal, baselineTotal, count);
}
BENCHMARK(BM_SyncRoundTrip)->Iterations(300)->Unit(benchmark::kMicrosecond);

}
