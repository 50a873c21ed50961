/*
 * Passes file requests from calling threads to one worker through a ring. A producer takes a free
 * slot from the semaphore, fills the entry under the ring lock and signals; the worker wakes,
 * executes entries until the ring is empty, then waits again. Stopping is a flag plus a wake-up,
 * after which the worker fails what is still queued and returns.
 */
#include "engine/fs/RFileThread.h"

#include "engine/core/RSystem.h"
#include "engine/fs/RFile.h"

RFileThread::RFileThread() = default;

RFileThread::~RFileThread() = default;

void RFileThread::enqueue(RFile* file, int32_t kind, uint64_t size, int64_t offset, int32_t origin)
{
    // Taken before the ring lock: a producer waiting for a slot while holding that lock would keep
    // take() from freeing one.
    m_free.acquire();
    {
        std::unique_lock guard(m_ringLock);
        // A stopped thread would leave the request queued for ever, and its
        // waiter polling. Tested under the ring lock: the thread drains the
        // ring under it once it has seen the stop.
        if (m_stop.load()) {
            guard.unlock();
            m_free.release();
            file->fail(RFileError::Cancelled);
            return;
        }
        RFileRequest& entry = m_ring[m_writeIndex];
        entry.file = file;
        entry.kind = kind;
        entry.size = size;
        entry.offset = offset;
        entry.origin = origin;
        ++m_count;
        m_writeIndex = (m_writeIndex + 1) % kRingSize;
    }
    {
        std::lock_guard guard(m_counterLock);
        ++m_queuedCount;
    }
    signal();
}

void RFileThread::cancelAll()
{
    failQueued();
    while (m_busy.load())
        RSystem::sleepPumping(0);
}

bool RFileThread::take(RFileRequest& entry, bool markBusy)
{
    {
        std::lock_guard guard(m_ringLock);
        if (m_count == 0)
            return false;
        entry = m_ring[m_readIndex];
        --m_count;
        m_readIndex = (m_readIndex + 1) % kRingSize;
        // Busy before the entry leaves the ring, so cancelAll never misses
        // a request between the two.
        if (markBusy)
            m_busy.store(true);
    }
    m_free.release();
    return true;
}

void RFileThread::failQueued()
{
    RFileRequest entry;
    // The busy flag stays untouched here, since only execute() clears it after a request; setting
    // it would leave cancelAll waiting for ever.
    while (take(entry, false))
        entry.file->fail(RFileError::Cancelled);
}

void RFileThread::requestStop()
{
    m_stop.store(true);
    setHeld(false);
    signal();
}

void RFileThread::setHeld(bool held)
{
    {
        std::lock_guard guard(m_holdLock);
        m_held = held;
    }
    m_holdChanged.notify_all();
}

int32_t RFileThread::queuedCount() const
{
    std::lock_guard guard(m_counterLock);
    return m_queuedCount;
}

void RFileThread::clearQueuedCount()
{
    std::lock_guard guard(m_counterLock);
    m_queuedCount = 0;
}

void RFileThread::signal()
{
    {
        std::lock_guard guard(m_eventLock);
        // The flag keeps a signal sent before the worker waits. Several signals merge into one, so
        // run() must empty the ring on each wake-up.
        m_signalled = true;
    }
    m_event.notify_one();
}

void RFileThread::run()
{
    m_busy.store(false);
    for (;;) {
        {
            std::unique_lock guard(m_eventLock);
            m_event.wait(guard, [this] { return m_signalled; });
            m_signalled = false;
        }
        if (m_stop.load()) {
            failQueued();
            return;
        }
        for (;;) {
            {
                std::unique_lock guard(m_holdLock);
                m_holdChanged.wait(guard, [this] { return !m_held || m_stop.load(); });
            }
            RFileRequest entry;
            if (!take(entry, true))
                break;
            execute(entry);
        }
    }
}

void RFileThread::execute(const RFileRequest& request)
{
    // Busy is cleared only after the file has finished, so cancelAll cannot return while the
    // request is still using its buffer.
    request.file->execute(request, m_stop.load());
    m_busy.store(false);
}
