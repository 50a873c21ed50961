#pragma once

#include <cstdint>

namespace zn::tarvo {

// The outcome values of one request: the HTTP status and the reply frame's
// status, each 0 until known.
struct RequestStatus {
    uint16_t http = 0;
    uint16_t reply = 0;
};

}
