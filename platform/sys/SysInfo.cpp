/*
 * Reports processor count and system names through sysconf and uname.
 */
#include "platform/sys/SysInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

namespace qx::sys {

namespace {
utsname readUname() {
    utsname names{};
    // Zeroed fields make the name functions return empty strings.
    if (uname(&names) != 0)
        return utsname{};
    return names;
}
}

uint32_t processorCount() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    // A failure gives -1, which would become a huge unsigned count.
    return count > 0 ? static_cast<uint32_t>(count) : 1u;
}

std::string systemName() { return readUname().sysname; }
std::string systemRelease() { return readUname().release; }
std::string machineArchitecture() { return readUname().machine; }

}
