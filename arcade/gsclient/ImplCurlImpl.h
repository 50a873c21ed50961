/*
 * Declares the transport behind Curl, which owns one multi handle and a map of requests keyed by
 * id. Settings are read when a request is posted, and update() must be called repeatedly for
 * transfers to advance.
 */
#pragma once

#include <curl/curl.h>

#include <map>
#include <string>
#include <vector>

#include "arcade/gsclient/ImplCurl.h"

namespace impl {

class Curl::Impl : public util::Base {
public:
    Impl();
    ~Impl() override;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    int32_t setUserAgent(const std::string& agent);
    int32_t setContentType(const std::string& line);
    int32_t setConnectTimeout(int32_t seconds);
    int32_t setTotalTimeout(int32_t seconds);
    void setSpeedCap(int32_t kibPerSecond) { m_speedCap = kibPerSecond; }
    int32_t post(uint8_t id, const std::string& url, const uint8_t* data, size_t size,
                 std::vector<uint8_t>* reply);
    int32_t update();
    int32_t getResult(uint8_t id, int32_t& httpStatus);

private:
    struct Request {
        CURL* easy = nullptr;
        int32_t result = CURLE_OK;
        int32_t httpCode = 0;
        // Not owned: onData() appends to this buffer, so it must outlive the transfer.
        std::vector<uint8_t>* reply = nullptr;
    };

    // Static because libcurl calls it through a plain function pointer; user carries the Request.
    static size_t onData(char* bytes, size_t size, size_t count, void* user);
    bool setOptions(Request& request, const std::string& url, const uint8_t* data, size_t size);
    void finish(CURL* easy, CURLcode result);

    CURLM* m_multi = nullptr;
    std::map<uint8_t, Request> m_requests;
    std::string m_userAgent;
    curl_slist* m_headers = nullptr;
    int32_t m_connectTimeout = 5;
    // Not in the original transport: without it a reply that drips above the
    // low-speed limit would hold its request (and the exit-time save) forever.
    int32_t m_totalTimeout = 30;
    // Zero means no cap, as setOptions() then leaves both speed options alone.
    int32_t m_speedCap = 0;
};

}
