#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arcade/gsclient/ImplCurl.h"
#include "arcade/gsclient/TarvoHttpData.h"
#include "arcade/gsclient/TarvoRequestStatus.h"
#include "arcade/gsclient/UtilBase.h"

namespace zn::tarvo {

// Six request slots, each with its framer, outgoing frame and reply bytes,
// carried by one transport.
class Request : public util::Base {
public:
    static constexpr int32_t kSlots = 6;

    struct Settings {
        std::string userAgent;
        std::string contentType;
        uint8_t major = 0;
        uint8_t minor = 0;
        std::string gameId;
        bool compress = true;
        bool encrypt = true;
        int32_t connectTimeout = 15;
        int32_t totalTimeout = 30;
        int32_t speedCap = 128;
    };

    void setLogLevel(int32_t level) override;

    // 0, or -1 (and not configured) when the transport or a framer refuses.
    int32_t configure(const Settings& settings, std::span<const uint8_t> titleKey,
                      std::span<const uint8_t> keyMask);
    // The body (one JSON object, or empty) with the client text and, when
    // given, the control text as its last members.
    static std::string mergeBody(std::string_view body, std::string_view client, std::string_view control);

    // 0 sent; -4 not configured, -3 n outside 0 to 5, -2 n busy, -1 framing
    // or posting failed. reply (may be null) gets the reply text; it must
    // live until the result is taken.
    int32_t sendData(int32_t n, const std::string& url, std::string_view body, std::string_view client,
                     std::string_view control, std::string* reply);
    // 0 done (or n idle, status untouched); -2 running; -1 a reply that
    // does not decode; -5 time-out; -6 unreachable; -7 a transfer that
    // failed or was cut short; -4 not configured, -3 n out of range.
    // Only a reply with HTTP status 200 is decoded; decoded (when given)
    // tells whether reply text was written to the destination.
    int32_t getResult(int32_t n, RequestStatus& status, bool* decoded = nullptr);
    int32_t update() { return m_curl.update(); }

    // The framer of slot n, 0 to 5 (tests fix its random source).
    HttpData& framer(int32_t n) { return m_framers[static_cast<size_t>(n)]; }

private:
    std::array<HttpData, kSlots> m_framers;
    std::array<std::vector<uint8_t>, kSlots> m_frames;
    std::array<std::vector<uint8_t>, kSlots> m_replies;
    std::array<std::string*, kSlots> m_destinations{};
    std::array<bool, kSlots> m_busy{};
    impl::Curl m_curl;
    bool m_configured = false;
};

}
