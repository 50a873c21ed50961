#pragma once

#include <cstdint>

namespace qx::sys {

// The CPUID registers the start-up checks decode. A leaf beyond the
// processor's maximum reads as zeros.
struct SysCpuidLeaves {
    uint32_t maxLeaf = 0;
    uint32_t leaf1Ecx = 0;
    uint32_t leaf1Edx = 0;
    uint32_t maxExtendedLeaf = 0;
    uint32_t extended1Ecx = 0;
    uint32_t extended1Edx = 0;
};

SysCpuidLeaves readCpuid();

}
