#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "engine/core/RObject.h"

// A named thread object. Its body is run(); when run returns, the object is
// handed to the main thread, which joins the thread and drops the last
// reference there, so engine threads never destroy themselves.
class RThread : public RObject {
public:
    RThread();
    // Joins a started thread first.
    ~RThread() override;

    // Starts run() on a new thread and returns that thread's id (0 when the
    // thread could not be made or was started before). The priority and the
    // stack size are accepted for the callers' sake and have no effect.
    uint64_t start(const std::u16string& name, int32_t priority = 0, size_t stackSize = 0);
    // Waits until run() has returned and the thread has ended, running the
    // caller's queue meanwhile.
    void join();

    const std::u16string& name() const { return m_name; }
    bool isStarted() const { return m_started.load(); }
    bool isRunning() const { return m_running.load(); }
    uint64_t threadId() const { return m_threadId.load(); }

protected:
    virtual void run() = 0;

private:
    friend class ThreadDelayReleaseTask;

    static void threadMain();
    // Waits for the operating system's thread to end (detaches when called
    // on that thread itself).
    void joinHandle();

    std::u16string m_name;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_running{false};
    std::atomic<uint64_t> m_threadId{0};
    std::thread m_handle;
};
