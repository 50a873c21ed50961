/*
 * Runs several HTTP POSTs side by side on one libcurl multi handle without blocking the caller.
 * post() enters a request in m_requests and attaches its easy handle, update() moves the transfers
 * on and hands finished ones to finish(), and getResult() reports an outcome once and frees the
 * id. A request's easy pointer is its state: set while the transfer runs, null once it has
 * finished. The user agent and content type must be set before the first post().
 */
#include "arcade/gsclient/ImplCurlImpl.h"

#include <algorithm>
#include <stdexcept>

namespace impl {

Curl::Impl::Impl() : m_multi(curl_multi_init())
{
    // Pipelining is not asked for: current libcurl ignores it.
    if (!m_multi)
        throw std::runtime_error("Error: module init.");
}

Curl::Impl::~Impl()
{
    // Easy handles leave the multi handle before either is cleaned up, and the header list goes
    // last because the easy handles point at it. Finished requests have a null easy and are
    // skipped.
    for (auto& [id, request] : m_requests) {
        if (request.easy) {
            curl_multi_remove_handle(m_multi, request.easy);
            curl_easy_cleanup(request.easy);
        }
    }
    curl_multi_cleanup(m_multi);
    curl_slist_free_all(m_headers);
}

int32_t Curl::Impl::setUserAgent(const std::string& agent)
{
    if (agent.empty())
        return -3;
    m_userAgent = agent;
    return 0;
}

int32_t Curl::Impl::setContentType(const std::string& line)
{
    if (line.empty())
        return -3;
    // The new list is built before the old one is freed, so a failed append leaves the earlier
    // header in place.
    curl_slist* headers = curl_slist_append(nullptr, line.c_str());
    if (!headers) {
        logError("impl::Curl::Impl::setContentType", __LINE__, "Error: failed to set content type.\n");
        return -1;
    }
    curl_slist_free_all(m_headers);
    m_headers = headers;
    return 0;
}

int32_t Curl::Impl::setConnectTimeout(int32_t seconds)
{
    // Zero is refused because libcurl reads it as its own default of 300 seconds.
    if (seconds == 0)
        return -3;
    m_connectTimeout = seconds;
    return 0;
}

int32_t Curl::Impl::setTotalTimeout(int32_t seconds)
{
    // To libcurl a total time-out of zero means no limit at all, so it is refused.
    if (seconds == 0)
        return -3;
    m_totalTimeout = seconds;
    return 0;
}

size_t Curl::Impl::onData(char* bytes, size_t size, size_t count, void* user)
{
    std::vector<uint8_t>* reply = static_cast<Request*>(user)->reply;
    // The subtraction below cannot wrap, as min() holds the stored size to the limit. With 10
    // bytes of room left, a piece of 10 is taken and one of 11 stops the transfer.
    const size_t length = size * count;
    // Returning less than was given stops the transfer as a failure.
    if (!reply || length > kMaxReplyBytes - std::min(reply->size(), kMaxReplyBytes))
        return 0;
    reply->insert(reply->end(), bytes, bytes + length);
    return length;
}

// libcurl copies the strings but keeps only pointers to the header list, the body and the request,
// so those three must stay valid until the transfer ends. The chain stops at the first option
// refused.
bool Curl::Impl::setOptions(Request& request, const std::string& url, const uint8_t* data, size_t size)
{
    CURL* e = request.easy;
    bool ok = curl_easy_setopt(e, CURLOPT_HTTPHEADER, m_headers) == CURLE_OK
        && curl_easy_setopt(e, CURLOPT_USERAGENT, m_userAgent.c_str()) == CURLE_OK
        && curl_easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK
        && curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_connectTimeout)) == CURLE_OK
        && curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(m_totalTimeout)) == CURLE_OK
        && curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1024L) == CURLE_OK
        && curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_connectTimeout)) == CURLE_OK
        && curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L) == CURLE_OK
        && curl_easy_setopt(e, CURLOPT_POST, 1L) == CURLE_OK
        && curl_easy_setopt(e, CURLOPT_POSTFIELDS, data) == CURLE_OK
        && curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size)) == CURLE_OK
        && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onData) == CURLE_OK
        && curl_easy_setopt(e, CURLOPT_WRITEDATA, &request) == CURLE_OK
        && curl_easy_setopt(e, CURLOPT_PRIVATE, &request) == CURLE_OK
        // Loopback in tests must not go through a proxy of the environment;
        // the peer speaks plain HTTP on one address, so nothing else is allowed.
        && curl_easy_setopt(e, CURLOPT_NOPROXY, "*") == CURLE_OK
        && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http") == CURLE_OK
        && curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK
        && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    if (ok && m_speedCap != 0) {
        // The cap is in KiB per second and libcurl wants bytes: 64 becomes 65536. It holds for
        // each direction of each transfer separately.
        const curl_off_t cap = static_cast<curl_off_t>(m_speedCap) * 1024;
        ok = curl_easy_setopt(e, CURLOPT_MAX_RECV_SPEED_LARGE, cap) == CURLE_OK
            && curl_easy_setopt(e, CURLOPT_MAX_SEND_SPEED_LARGE, cap) == CURLE_OK;
    }
    return ok;
}

int32_t Curl::Impl::post(uint8_t id, const std::string& url, const uint8_t* data, size_t size,
                         std::vector<uint8_t>* reply)
{
    if (url.empty() || !data || size == 0)
        return -3;
    if (!m_headers || m_userAgent.empty())
        return -4;
    // An id stays taken after its transfer ends, until getResult() collects it.
    if (m_requests.count(id))
        return -2;
    if (m_requests.size() >= kMaxRequests)
        return -5;
    // Map elements keep their address while others are inserted or erased, so libcurl can hold a
    // pointer to this one.
    Request& request = m_requests[id];
    request.reply = reply;
    request.easy = curl_easy_init();
    if (!request.easy || !setOptions(request, url, data, size)
        || curl_multi_add_handle(m_multi, request.easy) != CURLM_OK) {
        if (request.easy)
            curl_easy_cleanup(request.easy);
        // Without this the id would stay taken by a request that never started.
        m_requests.erase(id);
        return -6;
    }
    return 0;
}

void Curl::Impl::finish(CURL* easy, CURLcode result)
{
    void* user = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &user);
    Request* request = static_cast<Request*>(user);
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    // Both getinfo calls must come before this point, since the cleanup destroys the handle.
    curl_multi_remove_handle(m_multi, easy);
    curl_easy_cleanup(easy);
    if (request) {
        request->result = result;
        request->httpCode = static_cast<int32_t>(code);
        request->easy = nullptr;
    }
}

int32_t Curl::Impl::update()
{
    bool anyRunning = false;
    for (const auto& [id, request] : m_requests)
        anyRunning = anyRunning || request.easy;
    if (!anyRunning)
        return 0;
    int running = 0;
    CURLMcode code;
    do
        code = curl_multi_perform(m_multi, &running);
    while (code == CURLM_CALL_MULTI_PERFORM);
    if (code != CURLM_OK) {
        logError("impl::Curl::Impl::update", __LINE__,
                 "Error: failed to request. curl multi error code is %d.\n", static_cast<int>(code));
        return -1;
    }
    // A poll without waiting: the frame loop must never block here.
    if (running > 0 && curl_multi_poll(m_multi, nullptr, 0, 0, nullptr) != CURLM_OK) {
        logError("impl::Curl::Impl::update", __LINE__, "Error: failed to select.\n");
        return -1;
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        // The result is passed by value because removing the handle in finish() invalidates the
        // message.
        if (message->msg == CURLMSG_DONE)
            finish(message->easy_handle, message->data.result);
    }
    return 0;
}

int32_t Curl::Impl::getResult(uint8_t id, int32_t& httpStatus)
{
    const auto it = m_requests.find(id);
    if (it == m_requests.end()) {
        logError("impl::Curl::Impl::getResult", __LINE__, "Error: invalid request id %u.\n", id);
        return -3;
    }
    if (it->second.easy)
        return -2;
    // Copied out first because the erase destroys the entry. After it the id is free again,
    // whatever the outcome.
    const int32_t result = it->second.result;
    httpStatus = it->second.httpCode;
    m_requests.erase(it);
    if (result == CURLE_COULDNT_CONNECT)
        return -7;
    // libcurl reports the connect, low-speed and total limits with this same code.
    if (result == CURLE_OPERATION_TIMEDOUT)
        return -8;
    // Only a transfer that completed has a whole body: one cut short after
    // its status line (a dropped connection, the size stop) is a failure.
    if (result != CURLE_OK || httpStatus == 0) {
        logError("impl::Curl::Impl::getResult", __LINE__,
                 "Error: failed to access server. curl error code is %d.\n", result);
        return -9;
    }
    // A complete reply with status 404 also ends here, so the caller must judge httpStatus itself.
    return 0;
}

}
