#include "engine/render/RTextureRequestState.h"

#include "engine/core/RScopedLock.h"
#include "engine/render/RTexture.h"

constinit RCriticalSection RTextureRequestState::s_lock;

namespace {

constinit int32_t g_liveStates = 0;

} // namespace

RTextureRequestState::RTextureRequestState()
{
    RScopedLock hold(s_lock);
    ++g_liveStates;
}

RTextureRequestState::~RTextureRequestState()
{
    RScopedLock hold(s_lock);
    --g_liveStates;
}

void RTextureRequestState::addRef()
{
    RScopedLock hold(s_lock);
    ++m_refCount;
}

void RTextureRequestState::release()
{
    {
        RScopedLock hold(s_lock);
        if (--m_refCount > 0)
            return;
    }
    // Nobody else can reach the state now: its task record and result go
    // with it, outside the state lock.
    delete this;
}

bool RTextureRequestState::isReady() const
{
    RScopedLock hold(s_lock);
    return m_ready;
}

rs_ptr<RTexture> RTextureRequestState::result() const
{
    RScopedLock hold(s_lock);
    return m_result;
}

bool RTextureRequestState::deliver(const rs_ptr<RTexture>& texture)
{
    RScopedLock hold(s_lock);
    if (m_ready)
        return false;
    m_result = texture;
    m_ready = true;
    return true;
}

void RTextureRequestState::setTask(const rs_ptr<RTask>& task)
{
    // The weak record is made before the state lock is taken: making it
    // takes the count lock, which must stay innermost.
    RWeakPtr<RTask> record(task);
    RScopedLock hold(s_lock);
    m_task = std::move(record);
}

rs_ptr<RTask> RTextureRequestState::task() const
{
    RScopedLock hold(s_lock);
    return m_task.lock();
}

int32_t RTextureRequestState::refCount() const
{
    RScopedLock hold(s_lock);
    return m_refCount;
}

int32_t RTextureRequestState::liveCount()
{
    RScopedLock hold(s_lock);
    return g_liveStates;
}
