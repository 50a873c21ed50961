#pragma once

#include <string>

#include "engine/core/rs_ptr.h"

class RFileThread;

// The process-wide file system: the root that engine paths are resolved
// against, the current directory and the file thread. Owned by the main
// routine and reached through instance(), which is null before initialize
// and after destruction. Written only at set-up and shutdown on the main
// thread; read by every thread without a lock.
class RFileSystem {
public:
    static constexpr const char16_t* kRootFolder = u"fsroot/";

    RFileSystem();
    ~RFileSystem();
    RFileSystem(const RFileSystem&) = delete;
    RFileSystem& operator=(const RFileSystem&) = delete;

    static RFileSystem* instance();

    // Starts the file thread, stores the current directory, sets the root
    // and publishes the object. Once, on the main thread.
    bool initialize();
    // The root is the root folder (kRootFolder unless setRootFolder named
    // another) below the current directory (relative to it when the current
    // directory cannot be read); an absolute root folder is the root.
    void setRoot();
    // The folder the next setRoot takes; empty: kRootFolder. Before
    // initialize, on the main thread.
    static void setRootFolder(std::u16string folder);
    // Cancels queued requests, stops the file thread and joins it; the
    // main routine's teardown.
    void shutdown();

    bool isInitialised() const { return m_initialised; }
    const std::u16string& root() const { return m_root; }
    const std::u16string& currentDirectory() const { return m_currentDirectory; }
    RFileThread* fileThread() const;

private:
    bool m_initialised = false;
    rs_ptr<RFileThread> m_thread;
    std::u16string m_root;
    std::u16string m_currentDirectory;
};
