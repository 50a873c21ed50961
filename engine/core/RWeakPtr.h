#pragma once

#include <utility>

#include "engine/core/RWeakPtrSharedData.h"
#include "engine/core/rs_ptr.h"

// The weak pointer: one word, the object's weak record, holding one weak
// count on it.
template <typename T>
class RWeakPtr {
public:
    RWeakPtr() noexcept = default;
    RWeakPtr(const rs_ptr<T>& strong) : m_record(RWeakPtrSharedData::acquire(strong.get())) {}
    RWeakPtr(const RWeakPtr& other) : m_record(other.m_record) {
        if (m_record) {
            m_record->addWeak();
        }
    }
    RWeakPtr(RWeakPtr&& other) noexcept : m_record(std::exchange(other.m_record, nullptr)) {}
    ~RWeakPtr() { reset(); }

    RWeakPtr& operator=(const RWeakPtr& other) {
        if (other.m_record != m_record) {
            if (other.m_record) {
                other.m_record->addWeak();
            }
            reset();
            m_record = other.m_record;
        }
        return *this;
    }
    RWeakPtr& operator=(RWeakPtr&& other) noexcept {
        if (this != &other) {
            reset();
            m_record = std::exchange(other.m_record, nullptr);
        }
        return *this;
    }
    RWeakPtr& operator=(const rs_ptr<T>& strong) { return *this = RWeakPtr(strong); }

    void reset() {
        if (m_record) {
            std::exchange(m_record, nullptr)->release();
        }
    }

    // A strong pointer to the target; null when this pointer is null or the
    // target is gone or being deleted.
    rs_ptr<T> lock() const {
        if (!m_record) {
            return nullptr;
        }
        RObject* target = m_record->lockTarget();
        if (!target) {
            return nullptr;
        }
        // The pointer takes over the reference lockTarget added.
        return rs_ptr<T>::adopt(static_cast<T*>(target));
    }

    RWeakPtrSharedData* record() const noexcept { return m_record; }

private:
    RWeakPtrSharedData* m_record = nullptr;
};
