#include "engine/core/RCriticalSection.h"

namespace {

// The address of a thread-local byte names the calling thread without any
// initialisation, even before main. Initial-exec, as the engine is linked
// into the program: the general model would cost a call on every lock.
[[gnu::tls_model("initial-exec")]] thread_local char t_threadTag;

uintptr_t callerTag() noexcept { return reinterpret_cast<uintptr_t>(&t_threadTag); }

}  // namespace

void RCriticalSection::enter() noexcept {
    const uintptr_t self = callerTag();
    if (m_owner.load(std::memory_order_relaxed) == self) {
        ++m_depth;
        return;
    }
    m_mutex.lock();
    m_owner.store(self, std::memory_order_relaxed);
    m_depth = 1;
}

bool RCriticalSection::tryEnter() noexcept {
    const uintptr_t self = callerTag();
    if (m_owner.load(std::memory_order_relaxed) == self) {
        ++m_depth;
        return true;
    }
    if (!m_mutex.try_lock()) {
        return false;
    }
    m_owner.store(self, std::memory_order_relaxed);
    m_depth = 1;
    return true;
}

void RCriticalSection::leave() noexcept {
    if (--m_depth == 0) {
        m_owner.store(0, std::memory_order_relaxed);
        m_mutex.unlock();
    }
}

bool RCriticalSection::isHeldByCaller() const noexcept {
    return m_owner.load(std::memory_order_relaxed) == callerTag();
}
