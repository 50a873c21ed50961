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

    // Inline: the engine's heaps, pools and counts take a free lock on every
    // operation, and a call each way would cost as much as the lock itself.
    void enter() noexcept {
        const uintptr_t self = callerTag();
        if (m_owner.load(std::memory_order_relaxed) == self) {
            ++m_depth;
            return;
        }
        // Looking before the exchange keeps a held lock's line shared instead
        // of taking it away from the holder.
        uint32_t expected = kFree;
        if (m_state.load(std::memory_order_relaxed) != kFree ||
            !m_state.compare_exchange_strong(expected, kHeld, std::memory_order_acquire,
                                             std::memory_order_relaxed)) {
            enterContended();
        }
        m_owner.store(self, std::memory_order_relaxed);
        m_depth = 1;
    }
    bool tryEnter() noexcept;
    void leave() noexcept {
        if (--m_depth != 0) {
            return;
        }
        m_owner.store(0, std::memory_order_relaxed);
        if (m_state.exchange(kFree, std::memory_order_release) == kContended) {
            wakeOne();
        }
    }

    // True when the calling thread holds the lock.
    bool isHeldByCaller() const noexcept;

    void lock() noexcept { enter(); }
    bool try_lock() noexcept { return tryEnter(); }
    void unlock() noexcept { leave(); }

private:
    static constexpr uint32_t kFree = 0;
    static constexpr uint32_t kHeld = 1;
    static constexpr uint32_t kContended = 2;

    // The address of a thread-local byte names the calling thread without any
    // initialisation, even before main. Initial-exec, as the engine is linked
    // into the program: the general model would cost a call on every lock.
    [[gnu::tls_model("initial-exec")]] static inline thread_local char t_threadTag = 0;
    static uintptr_t callerTag() noexcept { return reinterpret_cast<uintptr_t>(&t_threadTag); }

    void enterContended() noexcept;
    void wakeOne() noexcept;

    // kFree, kHeld, or kContended: held, and a thread may sleep on the word.
    std::atomic<uint32_t> m_state{0};
    // The holder's thread tag; only the holder stores its own tag, so a
    // relaxed read that equals the caller's tag is reliable.
    std::atomic<uintptr_t> m_owner{0};
    uint32_t m_depth = 0;
};
