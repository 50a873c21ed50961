#include "arcade/gsclient/TarvoRequest.h"

namespace zn::tarvo {

void Request::setLogLevel(int32_t level)
{
    Base::setLogLevel(level);
    for (HttpData& framer : m_framers)
        framer.setLogLevel(level);
    m_curl.setLogLevel(level);
}

int32_t Request::configure(const Settings& settings, std::span<const uint8_t> titleKey,
                           std::span<const uint8_t> keyMask)
{
    m_configured = false;
    if (m_curl.setUserAgent(settings.userAgent) != 0 || m_curl.setContentType(settings.contentType) != 0)
        return -1;
    for (HttpData& framer : m_framers) {
        if (framer.setParam(settings.major, settings.minor, settings.gameId, titleKey, keyMask) != 0)
            return -1;
        framer.setCompress(settings.compress);
        framer.setEncrypt(settings.encrypt);
    }
    if (m_curl.setConnectTimeout(settings.connectTimeout) != 0 || m_curl.setTotalTimeout(settings.totalTimeout) != 0)
        return -1;
    m_curl.setSpeedCap(settings.speedCap);
    m_configured = true;
    return 0;
}

std::string Request::mergeBody(std::string_view body, std::string_view client, std::string_view control)
{
    // "{}" counts as empty too: a comma after its brace would break the object.
    std::string merged = body.empty() || body == "{}" ? std::string("{}") : std::string(body);
    std::string tail = merged == "{}" ? std::string() : std::string(",");
    tail += client;
    if (!control.empty()) {
        tail += ',';
        tail += control;
    }
    merged.insert(merged.size() - 1, tail);
    return merged;
}

int32_t Request::sendData(int32_t n, const std::string& url, std::string_view body, std::string_view client,
                          std::string_view control, std::string* reply)
{
    if (!m_configured)
        return -4;
    if (n < 0 || n >= kSlots)
        return -3;
    const size_t slot = static_cast<size_t>(n);
    if (m_busy[slot])
        return -2;
    m_destinations[slot] = reply;
    m_frames[slot].clear();
    m_replies[slot].clear();
    if (m_framers[slot].makeRequestData(mergeBody(body, client, control), m_frames[slot]) != 0) {
        logError("zn::tarvo::Request::sendData", __LINE__, "ERROR: make request data\n");
        m_destinations[slot] = nullptr;
        return -1;
    }
    if (m_curl.post(static_cast<uint8_t>(n), url, m_frames[slot].data(), m_frames[slot].size(), &m_replies[slot])
        != 0) {
        logError("zn::tarvo::Request::sendData", __LINE__, "ERROR: post request data\n");
        m_destinations[slot] = nullptr;
        return -1;
    }
    m_busy[slot] = true;
    return 0;
}

int32_t Request::getResult(int32_t n, RequestStatus& status, bool* decoded)
{
    if (decoded)
        *decoded = false;
    if (!m_configured)
        return -4;
    if (n < 0 || n >= kSlots)
        return -3;
    const size_t slot = static_cast<size_t>(n);
    if (!m_busy[slot])
        return 0;
    int32_t http = 0;
    const int32_t transport = m_curl.getResult(static_cast<uint8_t>(n), http);
    if (transport == -2)
        return -2;
    int32_t result = -1;
    uint16_t replyStatus = 0;
    switch (transport) {
    case 0:
        result = 0;
        // Another status's body is no reply of the API: it is not decoded.
        if (http == 200) {
            std::string text;
            std::string& out = m_destinations[slot] ? *m_destinations[slot] : text;
            const int32_t code = m_framers[slot].makeResponseData(m_replies[slot], out, replyStatus);
            if (code == -1) {
                logError("zn::tarvo::Request::getResult", __LINE__, "ERROR: uncompress response data\n");
                result = -1;
            } else if (code != 0) {
                logError("zn::tarvo::Request::getResult", __LINE__, "ERROR: response data (%d)\n", code);
                result = -1;
            } else if (decoded) {
                *decoded = replyStatus == 0 && m_replies[slot].size() > HttpData::kHeaderSize;
            }
        }
        break;
    case -7: result = -6; break;
    case -8: result = -5; break;
    case -9: result = -7; break;
    default: break;
    }
    m_destinations[slot] = nullptr;
    m_replies[slot] = {};
    m_frames[slot] = {};
    m_busy[slot] = false;
    status.http = static_cast<uint16_t>(http);
    status.reply = replyStatus;
    return result;
}

}
