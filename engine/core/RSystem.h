#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/sys/SysCpu.h"

// How a message box presents itself; the sink picks the matching icon.
enum class RMessageBoxIcon { Error, Warning, Information };

// One message box: what the user reads and the text of its OK button
// (empty keeps the sink's own).
struct RMessageBox {
    RMessageBoxIcon icon = RMessageBoxIcon::Information;
    std::u16string caption;
    std::u16string text;
    std::u16string okCaption;
};

// Where message boxes go: stderr until the window layer installs a real
// dialog, a recorder in tests.
using RMessageSink = std::function<void(const RMessageBox&)>;

// Processor features the start-up reads from CPUID.
struct RCpuFeatures {
    bool mmx = false;
    bool sse = false;
    bool sse2 = false;
    bool sse3 = false;
    bool ssse3 = false;
    bool sse41 = false;
    bool sse42 = false;
    bool longMode = false;
    bool sse4a = false;
};

// The CPUID registers the features are decoded from; a leaf beyond the
// processor's maximum is not looked at.
using RCpuidLeaves = qx::sys::SysCpuidLeaves;

// Process-level service: start-up checks, the clocks every timing loop
// reads, the main-thread test and the sleep that keeps the caller's task
// queue running. All state is process-wide and guarded by one lock.
class RSystem {
public:
    // "GXLT", first letter in the lowest byte.
    static constexpr uint32_t kDefaultTitleCode = 0x544C5847u;

    // Makes the calling thread the main thread and reads the machine. True
    // on every machine this build runs on; a machine without SSE2 gets a
    // warning box first.
    static bool initialize(const std::u16string& title = u"", uint32_t titleCode = kDefaultTitleCode);
    // The end of the main routine: after it engine frees do nothing.
    static void shutdown();

    static bool isInitialised();
    static bool isTerminated();
    // Set by the first initialize and never cleared.
    static bool isArcade();

    // True on the main thread, and on every thread before initialize.
    static bool isMainThread();
    // The main thread's id, or 0 before initialize.
    static uint64_t mainThreadId();
    // The calling thread's id, in the terms of mainThreadId (never 0).
    static uint64_t currentThreadId();

    // Milliseconds of the monotonic clock, wrapping at 32 bits; subtract
    // two readings as uint32_t for an elapsed time.
    static uint32_t getMilliseconds();
    static uint64_t getMicroseconds();

    // Runs the calling thread's task queue once, then sleeps; 0 ms yields.
    static void sleepPumping(uint32_t ms);
    // True where the system sleeps to a microsecond deadline; elsewhere
    // timing loops sleep whole milliseconds with sleepPumping.
    static bool hasFineSleep();
    // Runs the calling thread's task queue once, then sleeps until
    // getMicroseconds reads dueUs; a deadline already passed does not wait.
    static void sleepUntilPumping(uint64_t dueUs);

    static uint32_t processorCount();
    static RCpuFeatures cpuFeatures();
    static RCpuFeatures decodeCpuFeatures(const RCpuidLeaves& leaves);
    static bool is64BitSystem();
    // "Linux 6.1.0-13-amd64 64bit", as the start-up messages quote it.
    static std::u16string systemDescription();

    static std::u16string title();
    static void setTitleCode(uint32_t code);
    static uint32_t titleCode();
    // The title code's four letters.
    static std::u16string titleCodeText();

    // An empty sink restores the stderr default.
    static void setMessageSink(RMessageSink sink);
    static void showMessageBox(const RMessageBox& box);

    // Asks the kernel to read in the pages of the program and its loaded
    // libraries. Never fails start-up; returns true.
    static bool prefetchModules();
};
