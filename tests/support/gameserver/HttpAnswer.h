#pragma once

#include <cstdint>
#include <string>

namespace qx::test::gameserver {

// The bytes of an HTTP/1.1 answer; every answer closes its connection.
class HttpAnswer {
public:
    // Status line and headers; a contentLength below 0 sends none (the body
    // then runs until the close).
    static std::string head(uint32_t status, int64_t contentLength, const std::string& extraHeaders = {});
    static std::string whole(uint32_t status, const std::string& body);
    static std::string continueLine() { return "HTTP/1.1 100 Continue\r\n\r\n"; }
};

}
