#pragma once

#include "engine/core/RCriticalSection.h"
#include "engine/core/RTask.h"
#include "engine/core/rs_ptr.h"

class RTexture;
class RTextureRequestState;

// The handle of one texture request: a future side, read by the waiter,
// and a promise side, through which the texture is delivered; both point at
// one shared state. Copies count a reference for each side.
class RTextureRequest {
public:
    // A new pending state held by both sides.
    RTextureRequest();
    RTextureRequest(const RTextureRequest& other);
    RTextureRequest& operator=(const RTextureRequest&) = delete;
    ~RTextureRequest();

    // The task that will deliver, replacing any earlier one.
    void setTask(const rs_ptr<RTask>& task) const;
    // The first delivery is kept; a later one is dropped.
    void deliver(const rs_ptr<RTexture>& texture) const;

    RTextureRequestState* futureState() const { return m_future; }

    // Locks are taken in this order: s_promiseLock (the promise sides and
    // delivery), s_futureLock (the future sides), the state lock, and the
    // reference-count lock innermost.
    static constinit RCriticalSection s_promiseLock;
    static constinit RCriticalSection s_futureLock;

private:
    RTextureRequestState* m_future;
    RTextureRequestState* m_promise;
};
