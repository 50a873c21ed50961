#include "engine/fs/RFileSystem.h"

#include "engine/fs/RFileThread.h"
#include "platform/sys/SysDirectory.h"
#include "platform/sys/SysUtf.h"

namespace {

RFileSystem* g_fileSystem = nullptr;
std::u16string g_rootFolder;

}

RFileSystem::RFileSystem() = default;

RFileSystem::~RFileSystem()
{
    // The main routine has stopped the thread already; a file system that
    // is dropped without that must not leave its thread waiting for ever.
    shutdown();
    if (g_fileSystem == this)
        g_fileSystem = nullptr;
}

RFileSystem* RFileSystem::instance()
{
    return g_fileSystem;
}

bool RFileSystem::initialize()
{
    if (m_initialised)
        return true;
    m_thread = rs_ptr<RFileThread>(new RFileThread());
    if (!m_thread || m_thread->start(RFileThread::kName, 1) == 0) {
        m_thread = nullptr;
        return false;
    }
    m_currentDirectory = qx::sys::utf8ToUtf16(qx::sys::currentDirectory());
    setRoot();
    m_initialised = true;
    g_fileSystem = this;
    return true;
}

void RFileSystem::setRootFolder(std::u16string folder)
{
    g_rootFolder = std::move(folder);
}

void RFileSystem::setRoot()
{
    // An OS path: only '/' separates, since a Linux folder name may hold
    // '\', where an engine-path join would split it (and fold a ".." part).
    std::u16string_view folder = g_rootFolder.empty() ? std::u16string_view(kRootFolder) : g_rootFolder;
    if (folder.size() > 1 && folder.back() == u'/')
        folder.remove_suffix(1);
    if (folder.front() == u'/') {
        m_root = folder;
        return;
    }
    m_root = m_currentDirectory;
    if (!m_root.empty() && m_root.back() != u'/')
        m_root.push_back(u'/');
    m_root.append(folder);
}

void RFileSystem::shutdown()
{
    if (!m_thread)
        return;
    m_thread->cancelAll();
    m_thread->requestStop();
    m_thread->join();
}

RFileThread* RFileSystem::fileThread() const
{
    return m_thread.get();
}
