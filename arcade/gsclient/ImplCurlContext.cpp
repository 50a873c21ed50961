/*
 * Starts and stops libcurl for the whole process, with a static user count that every Context
 * shares.
 */
#include "arcade/gsclient/ImplCurlContext.h"

#include <curl/curl.h>

namespace impl {

int32_t* Curl::Context::userCount()
{
    static int32_t count = 0;
    return &count;
}

int32_t Curl::Context::initializeModule() { return curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK ? 0 : -1; }

int32_t Curl::Context::terminateModule()
{
    curl_global_cleanup();
    return 0;
}

}
