#include "platform/sys/SysModules.h"

#include <cstdint>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

namespace qx::sys {

namespace {

// The dynamic loader maps exactly these ranges, so advising them touches
// nothing that is not there (unlike reading bytes, which could fault on a
// guard page or trip the address sanitizer's red zones).
int adviseSegments(dl_phdr_info* info, size_t, void* data) {
    auto* pages = static_cast<size_t*>(data);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        pageSize = 4096;
    const uintptr_t mask = ~(static_cast<uintptr_t>(pageSize) - 1);
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_R) == 0 || segment.p_memsz == 0)
            continue;
        const uintptr_t begin = (info->dlpi_addr + segment.p_vaddr) & mask;
        const uintptr_t end = (info->dlpi_addr + segment.p_vaddr + segment.p_memsz + pageSize - 1) & mask;
        if (madvise(reinterpret_cast<void*>(begin), end - begin, MADV_WILLNEED) == 0)
            *pages += (end - begin) / static_cast<uintptr_t>(pageSize);
    }
    return 0;
}

}

size_t prefetchLoadedModules() {
    size_t pages = 0;
    dl_iterate_phdr(adviseSegments, &pages);
    return pages;
}

}
