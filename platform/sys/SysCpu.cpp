/*
 * Reads the basic and extended CPUID leaves on x86; other processors get the zeros of a fresh
 * struct.
 */
#include "platform/sys/SysCpu.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace qx::sys {

SysCpuidLeaves readCpuid() {
    SysCpuidLeaves leaves;
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    __cpuid(0, a, b, c, d);
    leaves.maxLeaf = a;
    if (leaves.maxLeaf >= 1) {
        __cpuid(1, a, b, c, d);
        leaves.leaf1Ecx = c;
        leaves.leaf1Edx = d;
    }
    __cpuid(0x80000000u, a, b, c, d);
    leaves.maxExtendedLeaf = a;
    // Leaf 0x80000000 only reports the maximum, so 0x80000001 is read when that maximum lies above
    // it.
    if (leaves.maxExtendedLeaf > 0x80000000u) {
        __cpuid(0x80000001u, a, b, c, d);
        leaves.extended1Ecx = c;
        leaves.extended1Edx = d;
    }
#endif
    return leaves;
}

}
