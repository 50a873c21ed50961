#pragma once

#include <atomic>

// The process-wide slot through which the application base reaches a
// library above it: that library installs its implementation of Service.
template <class Service>
class RAppServiceSlot {
public:
    static Service* get() { return s_service.load(); }
    // Null uninstalls.
    static void install(Service* service) { s_service.store(service); }

private:
    static inline std::atomic<Service*> s_service{nullptr};
};
