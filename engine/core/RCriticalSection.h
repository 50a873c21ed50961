#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

// A recursive lock that is usable from the first static initialiser to the
// last static destructor: it is constant-initialised and trivially
// destroyed, so no initialisation order can find it unbuilt or gone.
// lock/unlock/try_lock make it a Lockable for the standard wrappers.
class RCriticalSection {
public:
    constexpr RCriticalSection() noexcept = default;
    RCriticalSection(const RCriticalSection&) = delete;
    RCriticalSection& operator=(const RCriticalSection&) = delete;

    void enter() noexcept;
    bool tryEnter() noexcept;
    void leave() noexcept;

    // True when the calling thread holds the lock.
    bool isHeldByCaller() const noexcept;

    void lock() noexcept { enter(); }
    bool try_lock() noexcept { return tryEnter(); }
    void unlock() noexcept { leave(); }

private:
    std::mutex m_mutex;
    // The holder's thread tag; only the holder stores its own tag, so a
    // relaxed read that equals the caller's tag is reliable.
    std::atomic<uintptr_t> m_owner{0};
    uint32_t m_depth = 0;
};
