#pragma once

#include <barrier>
#include <functional>
#include <thread>
#include <vector>

// Runs one piece of work on a fixed set of threads, once per call of run(),
// so that a benchmark iteration measures the work and not thread start-up.
// The calling thread is worker 0.
class ParallelRunner {
public:
    ParallelRunner(int threads, std::function<void(int)> work)
        : m_work(std::move(work)), m_start(threads), m_done(threads) {
        for (int i = 1; i < threads; ++i) {
            m_threads.emplace_back([this, i] {
                for (;;) {
                    m_start.arrive_and_wait();
                    if (m_stop) {
                        return;
                    }
                    m_work(i);
                    m_done.arrive_and_wait();
                }
            });
        }
    }
    ~ParallelRunner() {
        m_stop = true;
        m_start.arrive_and_wait();
        for (std::thread& thread : m_threads) {
            thread.join();
        }
    }
    void run() {
        m_start.arrive_and_wait();
        m_work(0);
        m_done.arrive_and_wait();
    }

private:
    std::function<void(int)> m_work;
    std::barrier<> m_start;
    std::barrier<> m_done;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};
