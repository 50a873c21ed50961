#pragma once

#include <cstdint>
#include <string>

namespace qx::sys {

// The kernel's id of the calling thread; never 0, so 0 can mean "none".
uint64_t currentThreadId();

// Names the calling thread for debuggers and ps; the kernel keeps at most
// 15 bytes, longer names are cut.
void setCurrentThreadName(const std::string& name);

// Sleeps the calling thread; 0 gives up the rest of its time slice.
void sleepMilliseconds(uint32_t ms);

void yieldThread();

}
