#pragma once

#include <cstdint>
#include <string>

namespace qx::sys {

// Processors online now; at least 1.
uint32_t processorCount();

// The kernel's name and release ("Linux", "6.1.0-13-amd64") and the
// machine's architecture ("x86_64").
std::string systemName();
std::string systemRelease();
std::string machineArchitecture();

}
