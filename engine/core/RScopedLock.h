#pragma once

#include "engine/core/RCriticalSection.h"

// Holds a critical section for the lifetime of the guard, including while
// the stack unwinds.
class RScopedLock {
public:
    explicit RScopedLock(RCriticalSection& lock) noexcept : m_lock(lock) { m_lock.enter(); }
    ~RScopedLock() { m_lock.leave(); }
    RScopedLock(const RScopedLock&) = delete;
    RScopedLock& operator=(const RScopedLock&) = delete;

private:
    RCriticalSection& m_lock;
};
