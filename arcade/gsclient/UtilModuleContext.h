#pragma once

#include <cstdint>

#include "arcade/gsclient/UtilBase.h"

namespace util {

// Start-up and shut-down of a library that must be initialised once per
// process: with reference counting, only the first user initialises it and
// only the last one terminates it.
class ModuleContext : public Base {
public:
    static constexpr const char* kBanner = "ModuleContext Build:Dec 11 2019 20:12:28 ($Rev$)\n";

    // modules: the number of sub-modules, giving the initialised mask (1 << modules) - 1.
    ModuleContext(bool referenceCounted, int32_t modules);

    // 0; -4 when already initialised; -1 when the module's own start fails,
    // or the runtime error "Error: module init." with throwOnError.
    int32_t initialize(bool throwOnError);
    // 0; -4 when not initialised.
    int32_t terminate();
    bool isInitialized() const { return m_state != 0; }

protected:
    // The process-wide count of users of the module.
    virtual int32_t* userCount() = 0;
    // 0 on success.
    virtual int32_t initializeModule() = 0;
    virtual int32_t terminateModule() = 0;

private:
    bool m_referenceCounted;
    int32_t m_mask;
    int32_t m_state = 0;
};

}
