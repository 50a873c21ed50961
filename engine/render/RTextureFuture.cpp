/*
 * Gives a waiter its own counted reference to a request's state, so the state outlives the request
 * handles if need be. Each access takes the future lock. A waiter repeats help and isReady until
 * ready, then reads result.
 */
#include "engine/render/RTextureFuture.h"

#include "engine/core/RScopedLock.h"
#include "engine/render/RTexture.h"
#include "engine/render/RTextureRequest.h"
#include "engine/render/RTextureRequestState.h"

RTextureFuture::RTextureFuture(const RTextureRequest& request)
{
    RScopedLock promise(RTextureRequest::s_promiseLock);
    RScopedLock future(RTextureRequest::s_futureLock);
    m_state = request.futureState();
    m_state->addRef();
}

RTextureFuture::~RTextureFuture()
{
    RScopedLock future(RTextureRequest::s_futureLock);
    m_state->release();
}

bool RTextureFuture::isReady() const
{
    RScopedLock future(RTextureRequest::s_futureLock);
    return m_state->isReady();
}

rs_ptr<RTexture> RTextureFuture::result() const
{
    RScopedLock future(RTextureRequest::s_futureLock);
    return m_state->result();
}

void RTextureFuture::help() const
{
    rs_ptr<RTask> task;
    {
        RScopedLock future(RTextureRequest::s_futureLock);
        // The state's record is weak, so this reference keeps the task alive during the wait.
        task = m_state->task();
    }
    // No lock is held while waiting: the task delivers under the promise
    // lock, which comes first in the order.
    if (task)
        RTask::wait(task.get(), 1);
}
