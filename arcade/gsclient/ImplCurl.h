#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arcade/gsclient/UtilBase.h"

namespace impl {

// The client's HTTP transport: up to six POSTs in flight over one libcurl
// multi handle, advanced without blocking by one update per frame.
class Curl : public util::Base {
public:
    static constexpr const char* kBanner = "ImplCurl Build:Dec 11 2019 20:12:02($Rev$)\n";
    static constexpr size_t kMaxRequests = 6;
    // A reply beyond the largest frame the framer accepts is cut off here.
    static constexpr size_t kMaxReplyBytes = (16u << 20) + 32;

    class Context;
    class Impl;

    // Throws the runtime error "Error: module init." when libcurl cannot start.
    Curl();
    ~Curl() override;
    void setLogLevel(int32_t level) override;

    // -3 for an empty text.
    int32_t setUserAgent(const std::string& agent);
    // -3 for an empty line, -1 when the header list cannot be built.
    int32_t setContentType(const std::string& line);
    // -3 for 0 seconds.
    int32_t setConnectTimeout(int32_t seconds);
    // The bound of a whole transfer; -3 for 0 seconds.
    int32_t setTotalTimeout(int32_t seconds);
    // KiB per second each way; 0 = no cap.
    void setSpeedCap(int32_t kibPerSecond);

    // 0; -3 empty url, null data or size 0; -4 no headers or user agent; -2
    // id already posted; -5 six requests pending; -6 the handle failed.
    // data and reply must live until the result is taken.
    int32_t post(uint8_t id, const std::string& url, const uint8_t* data, size_t size,
                 std::vector<uint8_t>* reply);
    // 0; -1 on a libcurl error.
    int32_t update();
    // -3 unknown id; -2 running; else the request is forgotten and: 0 with
    // the HTTP status of a completed transfer, -7 no connection, -8 time-out,
    // -9 any other failure (a transfer cut short included).
    int32_t getResult(uint8_t id, int32_t& httpStatus);

private:
    std::unique_ptr<Context> m_context;
    std::unique_ptr<Impl> m_impl;
};

}
