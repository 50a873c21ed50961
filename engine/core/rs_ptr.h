#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/core/RObject.h"

// The intrusive strong pointer: one word, owning one reference to a
// non-null target. T must derive from RObject (and be complete wherever a
// pointer is copied or destroyed).
template <typename T>
class rs_ptr {
public:
    rs_ptr() noexcept = default;
    rs_ptr(std::nullptr_t) noexcept {}
    rs_ptr(T* target) noexcept : m_target(target) { acquire(); }
    rs_ptr(const rs_ptr& other) noexcept : m_target(other.m_target) { acquire(); }
    rs_ptr(rs_ptr&& other) noexcept : m_target(std::exchange(other.m_target, nullptr)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    rs_ptr(const rs_ptr<U>& other) noexcept : m_target(other.get()) {
        acquire();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    rs_ptr(rs_ptr<U>&& other) noexcept : m_target(other.detach()) {}
    ~rs_ptr() { releaseTarget(m_target); }

    rs_ptr& operator=(T* target) noexcept {
        if (target != m_target) {
            T* old = m_target;
            m_target = target;
            acquire();
            releaseTarget(old);
        }
        return *this;
    }
    rs_ptr& operator=(const rs_ptr& other) noexcept { return *this = other.m_target; }
    rs_ptr& operator=(rs_ptr&& other) noexcept {
        if (this != &other) {
            T* old = m_target;
            m_target = std::exchange(other.m_target, nullptr);
            // Same target on both sides: the moved-in reference replaces ours.
            releaseTarget(old);
        }
        return *this;
    }
    rs_ptr& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    void reset() noexcept { releaseTarget(std::exchange(m_target, nullptr)); }
    T* get() const noexcept { return m_target; }
    T* operator->() const noexcept { return m_target; }
    T& operator*() const noexcept { return *m_target; }
    explicit operator bool() const noexcept { return m_target != nullptr; }

    // Gives up the reference without releasing it.
    T* detach() noexcept { return std::exchange(m_target, nullptr); }
    // Takes over a reference the caller holds, adding none.
    static rs_ptr adopt(T* target) noexcept {
        rs_ptr strong;
        strong.m_target = target;
        return strong;
    }

    template <typename U>
    bool operator==(const rs_ptr<U>& other) const noexcept {
        return m_target == other.get();
    }
    bool operator==(std::nullptr_t) const noexcept { return m_target == nullptr; }

private:
    void acquire() const noexcept {
        if (m_target) {
            static_cast<const RObject*>(m_target)->addRef();
        }
    }
    static void releaseTarget(T* target) noexcept {
        if (target) {
            static_cast<const RObject*>(target)->release();
        }
    }

    T* m_target = nullptr;
};
