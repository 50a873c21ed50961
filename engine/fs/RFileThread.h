#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <semaphore>

#include "engine/core/RThread.h"
#include "engine/fs/RFileRequest.h"

class RFile;

// The one thread that executes file requests, in the order they were
// queued, from a ring of 16 entries. Producers block in enqueue while the
// ring is full.
class RFileThread : public RThread {
public:
    static constexpr int32_t kRingSize = 16;
    static constexpr const char16_t* kName = u"RFileThread";

    RFileThread();
    ~RFileThread() override;

    // Blocks while the ring is full. After requestStop the request fails at
    // once (RFileError::Cancelled).
    void enqueue(RFile* file, int32_t kind, uint64_t size, int64_t offset, int32_t origin);
    // Fails every queued request (RFileError::Cancelled), then waits for the
    // one executing, running the calling thread's task queue meanwhile.
    void cancelAll();
    // Sets the stop flag and wakes the thread; join it afterwards.
    void requestStop();

    // While held, the thread takes no further request from the ring; tests
    // fill the ring with it.
    void setHeld(bool held);

    // Requests queued since the frame driver last cleared the count.
    int32_t queuedCount() const;
    void clearQueuedCount();

protected:
    void run() override;

private:
    void signal();
    // The oldest queued entry, its ring slot freed; false when none.
    bool take(RFileRequest& entry, bool markBusy);
    void failQueued();
    void execute(const RFileRequest& request);

    std::mutex m_ringLock;
    std::counting_semaphore<kRingSize> m_free{kRingSize};
    int32_t m_readIndex = 0;
    int32_t m_writeIndex = 0;
    int32_t m_count = 0;
    RFileRequest m_ring[kRingSize];

    // The auto-reset event: one pending wake-up, consumed by the thread.
    std::mutex m_eventLock;
    std::condition_variable m_event;
    bool m_signalled = false;

    std::mutex m_holdLock;
    std::condition_variable m_holdChanged;
    bool m_held = false;

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_busy{false};

    mutable std::mutex m_counterLock;
    int32_t m_queuedCount = 0;
};
