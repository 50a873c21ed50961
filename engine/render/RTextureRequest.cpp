/*
 * Creates the shared state of a request and counts two references per handle, one for each side.
 * Copies share that state, which is deleted with the last reference. The task and the texture
 * enter it through the promise side.
 */
#include "engine/render/RTextureRequest.h"

#include "engine/core/RScopedLock.h"
#include "engine/render/RTexture.h"
#include "engine/render/RTextureRequestState.h"

constinit RCriticalSection RTextureRequest::s_promiseLock;
constinit RCriticalSection RTextureRequest::s_futureLock;

RTextureRequest::RTextureRequest()
{
    RTextureRequestState* state = new RTextureRequestState();
    // One reference for each side, matched by the two releases in the destructor.
    state->addRef();
    state->addRef();
    m_future = state;
    m_promise = state;
}

RTextureRequest::RTextureRequest(const RTextureRequest& other)
{
    RScopedLock promise(s_promiseLock);
    RScopedLock future(s_futureLock);
    m_future = other.m_future;
    m_promise = other.m_promise;
    m_future->addRef();
    m_promise->addRef();
}

RTextureRequest::~RTextureRequest()
{
    RScopedLock promise(s_promiseLock);
    RScopedLock future(s_futureLock);
    m_future->release();
    m_promise->release();
}

void RTextureRequest::setTask(const rs_ptr<RTask>& task) const
{
    RScopedLock promise(s_promiseLock);
    m_promise->setTask(task);
}

void RTextureRequest::deliver(const rs_ptr<RTexture>& texture) const
{
    RScopedLock promise(s_promiseLock);
    m_promise->deliver(texture);
}
