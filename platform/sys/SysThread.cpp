/*
 * Identifies, names, pauses and yields the calling thread.
 */
#include "platform/sys/SysThread.h"

#include <cerrno>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace qx::sys {

uint64_t currentThreadId() {
    // Cached per thread, so the system call runs once in each.
    thread_local const uint64_t id = static_cast<uint64_t>(syscall(SYS_gettid));
    return id;
}

void setCurrentThreadName(const std::string& name) {
    // A longer name would be refused with an error, not cut.
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

void sleepMilliseconds(uint32_t ms) {
    if (ms == 0) {
        sched_yield();
        return;
    }
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // After a signal, left holds the remaining time, so only that is slept.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void yieldThread() { sched_yield(); }

}
