#pragma once

#include <cstdint>

#include "engine/core/RCriticalSection.h"
#include "engine/core/RTask.h"
#include "engine/core/RWeakPtr.h"
#include "engine/core/rs_ptr.h"

class RTexture;

// The result slot that one texture request shares between its waiter and
// the task that makes the texture. Pending until the first delivery, then
// ready for good. Every field and the count change under s_lock; the last
// release frees the state with its task record and result.
class RTextureRequestState {
public:
    RTextureRequestState();
    RTextureRequestState(const RTextureRequestState&) = delete;
    RTextureRequestState& operator=(const RTextureRequestState&) = delete;

    void addRef();
    void release();

    bool isReady() const;
    // Null until delivered, and for a failed request.
    rs_ptr<RTexture> result() const;
    // The first delivery is kept; later ones are dropped (false).
    bool deliver(const rs_ptr<RTexture>& texture);

    // The task that will deliver, replacing any earlier one.
    void setTask(const rs_ptr<RTask>& task);
    // That task while it still exists, else null.
    rs_ptr<RTask> task() const;

    int32_t refCount() const;
    // States not yet freed, process-wide.
    static int32_t liveCount();

    static constinit RCriticalSection s_lock;

private:
    ~RTextureRequestState();

    bool m_ready = false;
    int32_t m_refCount = 0;
    rs_ptr<RTexture> m_result;
    RWeakPtr<RTask> m_task;
};
