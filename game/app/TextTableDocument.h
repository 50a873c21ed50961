#pragma once

#include <cstdint>

// The text table document (tools/texttable), embedded at build time.
struct TextTableDocument {
    static const uint8_t* data();
    static int32_t size();
};
