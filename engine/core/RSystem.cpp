#include "engine/core/RSystem.h"

#include "engine/core/RCriticalSection.h"
#include "engine/core/RRandomUtil.h"
#include "engine/core/RScopedLock.h"
#include "engine/core/RStringUtil.h"
#include "engine/core/RTaskQueue.h"
#include "engine/core/RTextConverter.h"
#include "platform/sys/SysClock.h"
#include "platform/sys/SysInfo.h"
#include "platform/sys/SysMessageSink.h"
#include "platform/sys/SysModules.h"
#include "platform/sys/SysThread.h"

#include <atomic>
#include <mutex>
#include <new>

namespace {

struct SystemState {
    bool arcade = false;
    uint64_t mainThreadId = 0;
    bool is64Bit = false;
    uint32_t processorCount = 1;
    RCpuFeatures cpu;
    std::u16string systemDescription;
    std::u16string title;
    uint32_t titleCode = 0;
    std::u16string titleCodeText;
    RMessageSink sink;
};

// Constant-initialised, so usable from other static initialisers.
constinit RCriticalSection g_lock;
// Read without the lock first by isMainThread, as every thread asks it.
constinit std::atomic<bool> g_initialised{false};
// Read on every engine free, so kept out of the lock.
constinit std::atomic<bool> g_terminated{false};

// Never destroyed, so that objects torn down after main returns may still
// ask for the main thread or show a box. Built in static storage rather
// than on the heap: the first use may come after the engine heaps took over
// operator new, and must not show up in their accounts.
SystemState& state() {
    alignas(SystemState) static unsigned char storage[sizeof(SystemState)];
    static SystemState* const s = new (storage) SystemState;
    return *s;
}

std::string toUtf8(const std::u16string& text) {
    std::string out;
    RTextConverter::toStdString(out, text.data(), text.size(), RTextEncoding::UTF8);
    return out;
}

void writeToStderr(const RMessageBox& box) {
    static const char* const kinds[] = {"error", "warning", "information"};
    qx::sys::writeMessageToStderr(kinds[static_cast<int>(box.icon)], toUtf8(box.caption), toUtf8(box.text));
}

// 64-bit when the kernel runs a 64-bit machine, whatever this process is.
bool is64BitMachine(const std::string& machine) {
    return machine == "x86_64" || machine == "aarch64" || machine == "ppc64le" || machine == "s390x" ||
           machine == "riscv64";
}

void setTitleCodeLocked(SystemState& s, uint32_t code) {
    s.titleCode = code;
    s.titleCodeText.clear();
    // "%.4s" over the value's bytes: stops at the first NUL.
    for (int i = 0; i < 4; ++i) {
        const char16_t ch = static_cast<char16_t>((code >> (8 * i)) & 0xFFu);
        if (ch == 0)
            break;
        s.titleCodeText.push_back(ch);
    }
}

}

bool RSystem::initialize(const std::u16string& title, uint32_t titleCode) {
    std::unique_lock<RCriticalSection> hold(g_lock);
    SystemState& s = state();
    s.mainThreadId = currentThreadId();
    RRandomUtil::setGlobal(&RRandomUtil::builtIn());
    s.arcade = true;

    const std::string machine = qx::sys::machineArchitecture();
    s.is64Bit = is64BitMachine(machine);
    s.processorCount = qx::sys::processorCount();
    s.systemDescription = RStringUtil::toWideStr(qx::sys::systemName() + " " + qx::sys::systemRelease()) +
                          (machine.empty() ? u" Unknown bit" : s.is64Bit ? u" 64bit" : u" 32bit");

    s.cpu = decodeCpuFeatures(qx::sys::readCpuid());
    s.title = title;
    setTitleCodeLocked(s, titleCode);

    if (!s.cpu.sse2) {
        RMessageBox box;
        box.icon = RMessageBoxIcon::Information;
        box.caption = u"警告: " + s.title;
        box.text = u"このPCは、SSE2命令に対応していません。\n一部の機能が使用できない場合があります。\n";
        // The sink may be a dialog that pumps; it must not run under the lock.
        hold.unlock();
        showMessageBox(box);
        hold.lock();
    }

    g_initialised.store(true);
    return true;
}

void RSystem::shutdown() {
    RScopedLock hold(g_lock);
    SystemState& s = state();
    s.is64Bit = false;
    s.processorCount = 1;
    g_initialised.store(false);
    g_terminated.store(true);
    s.mainThreadId = 0;
    RRandomUtil::setGlobal(nullptr);
}

bool RSystem::isInitialised() { return g_initialised.load(); }

bool RSystem::isTerminated() { return g_terminated.load(); }

bool RSystem::isArcade() {
    RScopedLock hold(g_lock);
    return state().arcade;
}

bool RSystem::isMainThread() {
    if (!g_initialised.load())
        return true;
    RScopedLock hold(g_lock);
    return state().mainThreadId == currentThreadId();
}

uint64_t RSystem::mainThreadId() {
    if (!g_initialised.load())
        return 0;
    RScopedLock hold(g_lock);
    return state().mainThreadId;
}

uint64_t RSystem::currentThreadId() { return qx::sys::currentThreadId(); }

uint32_t RSystem::getMilliseconds() { return static_cast<uint32_t>(qx::sys::monotonicMicroseconds() / 1000u); }

uint64_t RSystem::getMicroseconds() { return qx::sys::monotonicMicroseconds(); }

namespace {

void runCallerQueue() {
    if (RTaskQueue* queue = RTaskQueue::findByThread(RSystem::currentThreadId()))
        queue->runPending();
}

} // namespace

void RSystem::sleepPumping(uint32_t ms) {
    runCallerQueue();
    qx::sys::sleepMilliseconds(ms);
}

bool RSystem::hasFineSleep() { return qx::sys::hasAbsoluteSleep(); }

void RSystem::sleepUntilPumping(uint64_t dueUs) {
    runCallerQueue();
    qx::sys::sleepUntilMonotonicMicroseconds(dueUs);
}

uint32_t RSystem::processorCount() {
    RScopedLock hold(g_lock);
    return state().processorCount;
}

RCpuFeatures RSystem::cpuFeatures() {
    RScopedLock hold(g_lock);
    return state().cpu;
}

RCpuFeatures RSystem::decodeCpuFeatures(const RCpuidLeaves& leaves) {
    RCpuFeatures f;
    if (leaves.maxLeaf >= 1) {
        f.mmx = (leaves.leaf1Edx >> 23) & 1u;
        f.sse = (leaves.leaf1Edx >> 25) & 1u;
        f.sse2 = (leaves.leaf1Edx >> 26) & 1u;
        f.sse3 = leaves.leaf1Ecx & 1u;
        f.ssse3 = (leaves.leaf1Ecx >> 9) & 1u;
        f.sse41 = (leaves.leaf1Ecx >> 19) & 1u;
        f.sse42 = (leaves.leaf1Ecx >> 20) & 1u;
    }
    if (leaves.maxExtendedLeaf > 0x80000000u) {
        f.longMode = (leaves.extended1Edx >> 29) & 1u;
        f.sse4a = (leaves.extended1Ecx >> 6) & 1u;
    }
    return f;
}

bool RSystem::is64BitSystem() {
    RScopedLock hold(g_lock);
    return state().is64Bit;
}

std::u16string RSystem::systemDescription() {
    RScopedLock hold(g_lock);
    return state().systemDescription;
}

std::u16string RSystem::title() {
    RScopedLock hold(g_lock);
    return state().title;
}

void RSystem::setTitleCode(uint32_t code) {
    RScopedLock hold(g_lock);
    setTitleCodeLocked(state(), code);
}

uint32_t RSystem::titleCode() {
    RScopedLock hold(g_lock);
    return state().titleCode;
}

std::u16string RSystem::titleCodeText() {
    RScopedLock hold(g_lock);
    return state().titleCodeText;
}

void RSystem::setMessageSink(RMessageSink sink) {
    RScopedLock hold(g_lock);
    state().sink = std::move(sink);
}

void RSystem::showMessageBox(const RMessageBox& box) {
    RMessageSink sink;
    {
        RScopedLock hold(g_lock);
        sink = state().sink;
    }
    if (sink)
        sink(box);
    else
        writeToStderr(box);
}

bool RSystem::prefetchModules() {
    qx::sys::prefetchLoadedModules();
    return true;
}
