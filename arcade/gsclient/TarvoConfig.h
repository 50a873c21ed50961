#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zn::tarvo {

// The title server: where it is, which game talks to it, and the two
// 32-byte secrets whose exclusive-or is the cipher key. The keys are the
// caller's; the client wipes its own copies when it drops them.
struct TitleServerConfig {
    std::string host;
    uint16_t port = 80;
    std::string gameId;
    uint8_t majorVersion = 0;
    uint8_t minorVersion = 0;
    std::vector<uint8_t> titleKey;
    std::vector<uint8_t> keyMask;
};

// The cabinet: its location and its 11-character serial.
struct ClientConfig {
    uint16_t locationId = 0;
    std::string serial;
};

}
