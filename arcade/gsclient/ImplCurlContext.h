/*
 * Ties libcurl's global start and cleanup to util::ModuleContext through overrides, with one user
 * count for all instances.
 */
#pragma once

#include "arcade/gsclient/ImplCurl.h"
#include "arcade/gsclient/UtilModuleContext.h"

namespace impl {

// libcurl's process-wide start, shared by every transport.
class Curl::Context : public util::ModuleContext {
public:
    Context() : util::ModuleContext(true, 1) {}

protected:
    int32_t* userCount() override;
    int32_t initializeModule() override;
    int32_t terminateModule() override;
};

}
