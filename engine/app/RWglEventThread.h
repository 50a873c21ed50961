#pragma once

#include "engine/core/RObject.h"
#include "engine/core/rs_ptr.h"
#include "platform/window/SdlEventPump.h"

#include <atomic>
#include <cstdint>
#include <string>

class RTask;

// The window thread. SDL wants its video calls and event pumping on the main
// thread, so this is a logical thread: its id is the main thread's, tasks
// posted to it run in the main thread's queue (a synchronous post from the
// main thread runs in place), and one task of that queue pumps the window
// events on every pass while the thread is pumping.
class RWglEventThread : public RObject {
public:
    static constexpr int32_t kStarting = 0;
    static constexpr int32_t kStarted = 1;
    static constexpr int32_t kPumping = 2;
    // Any other value stops it; the application base writes this one.
    static constexpr int32_t kStop = 3;

    RWglEventThread() = default;
    ~RWglEventThread() override;

    // Starts serving on the calling (main) thread; answers the thread id.
    uint64_t start(const std::u16string& name);
    // Waits until the thread has stopped serving (set a stop state first).
    void join();

    int32_t state() const { return m_state.load(); }
    void setState(int32_t state) { m_state.store(state); }
    uint64_t threadId() const { return m_threadId; }
    const std::u16string& name() const { return m_name; }
    bool isServing() const;

private:
    friend class RWglPumpTask;
    // One pass: answers 1 once the thread is told to stop.
    int32_t pass();

    std::atomic<int32_t> m_state{kStarting};
    uint64_t m_threadId = 0;
    std::u16string m_name;
    rs_ptr<RTask> m_pumpTask;
    qx::platform::SdlEventPump m_pump;
};
