#include "engine/app/RWglEventThread.h"

#include "engine/app/WglMainWindow.h"
#include "engine/app/WindowRegistry.h"
#include "engine/core/RSystem.h"
#include "engine/core/RTask.h"
#include "engine/core/RTaskQueue.h"
#include "platform/window/SdlGlWindow.h"

class RWglPumpTask final : public RTask {
public:
    RWglPumpTask(RWglEventThread* thread, uint64_t owner) : RTask(owner), m_thread(thread) {}

protected:
    int32_t run() override { return m_thread->pass(); }

private:
    // The thread holds the task; the task only points back.
    RWglEventThread* m_thread;
};

RWglEventThread::~RWglEventThread()
{
    m_state.store(kStop);
    join();
}

uint64_t RWglEventThread::start(const std::u16string& name)
{
    if (m_pumpTask)
        return 0;
    m_name = name.empty() ? u"RThread" : name;
    m_threadId = RSystem::currentThreadId();
    rs_ptr<RTask> task(new RWglPumpTask(this, m_threadId));
    if (!RTask::post(task.get()))
        return 0;
    m_pumpTask = task;
    m_state.store(kStarted);
    return m_threadId;
}

bool RWglEventThread::isServing() const
{
    return m_pumpTask && !m_pumpTask->isDone();
}

int32_t RWglEventThread::pass()
{
    const int32_t s = m_state.load();
    if (s == kStarted)
        return 0;
    if (s != kPumping)
        return 1;
    WglMainWindow* main = WglMainWindow::mainWindow();
    const qx::win32::WindowHandle target = main ? main->handle() : 0;
    const qx::platform::SdlGlWindow* native = qx::win32::WindowRegistry::native(target);
    m_pump.pump([target](const qx::platform::PlatformMessage& pm) { qx::win32::WindowRegistry::deliver(pm, target); },
                native ? native->windowId() : 0);
    return 0;
}

void RWglEventThread::join()
{
    if (!m_pumpTask)
        return;
    // The pass runs on this very thread, so there is nothing to wait for:
    // take the pump out of the queue once it is told to stop.
    if (!m_pumpTask->isDone()) {
        if (RTaskQueue* queue = RTaskQueue::findByThread(m_threadId))
            queue->removeTask(m_pumpTask.get());
    }
    m_pumpTask = rs_ptr<RTask>();
}
