#pragma once

#include <atomic>
#include <cstdint>

// A recursive lock that is usable from the first static initialiser to the
// last static destructor: it is constant-initialised and trivially
// destroyed, so no initialisation order can find it unbuilt or gone.
// A contended enter spins briefly before it sleeps, as the engine's locks
// are held for a few instructions and parking in the kernel costs far more.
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
    void enterContended() noexcept;

    // kFree, kHeld, or kContended: held, and a thread may sleep on the word.
    std::atomic<uint32_t> m_state{0};
    // The holder's thread tag; only the holder stores its own tag, so a
    // relaxed read that equals the caller's tag is reliable.
    std::atomic<uintptr_t> m_owner{0};
    uint32_t m_depth = 0;
};
