#include "arcade/gsclient/UtilModuleContext.h"

#include <stdexcept>

namespace util {

ModuleContext::ModuleContext(bool referenceCounted, int32_t modules)
    : m_referenceCounted(referenceCounted), m_mask(static_cast<int32_t>((1u << modules) - 1u))
{
}

int32_t ModuleContext::initialize(bool throwOnError)
{
    if (m_state != 0)
        return -4;
    int32_t* count = userCount();
    if (m_referenceCounted && *count > 0) {
        ++*count;
        m_state = m_mask;
        return 0;
    }
    if (initializeModule() != 0) {
        if (throwOnError)
            throw std::runtime_error("Error: module init.");
        return -1;
    }
    ++*count;
    m_state = m_mask;
    return 0;
}

int32_t ModuleContext::terminate()
{
    if (m_state == 0)
        return -4;
    int32_t* count = userCount();
    m_state = 0;
    if (m_referenceCounted && *count > 1) {
        --*count;
        return 0;
    }
    if (terminateModule() == 0 && m_referenceCounted && *count > 0)
        --*count;
    return 0;
}

}
