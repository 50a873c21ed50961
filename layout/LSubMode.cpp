#include "layout/LSubMode.h"

namespace {
constinit const uint32_t g_sharedRecord[4] = {};
}

const void* LSubMode::sharedRecord() const
{
    return g_sharedRecord;
}
