#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qx::test::gameserver {

// Reads one HTTP/1.1 request as its bytes arrive: the request line and
// headers (at most kMaxHeaderBytes), then a body of Content-Length bytes
// (at most kMaxBodyBytes) for a POST to one of the API paths.
class HttpRequestReader {
public:
    static constexpr size_t kMaxHeaderBytes = 16u << 10;
    static constexpr uint64_t kMaxBodyBytes = 4u << 20;

    enum class State { Headers, Body, Done, Refused };

    // Takes the next bytes; bytes past a whole request are ignored.
    void feed(std::string_view bytes);

    State state() const { return m_state; }
    // The status and reason of a refused request.
    uint32_t refusedStatus() const { return m_refusedStatus; }
    const std::string& refusedReason() const { return m_refusedReason; }
    // True once the headers asked for "100-continue" and the body is still to come.
    bool wantsContinue() const;

    const std::string& method() const { return m_method; }
    const std::string& path() const { return m_path; }
    const std::vector<std::pair<std::string, std::string>>& headers() const { return m_headers; }
    // The value of the first header of that name (any case); empty when none.
    std::string header(std::string_view name) const;
    const std::vector<uint8_t>& body() const { return m_body; }

    static bool isApiPath(std::string_view path);

private:
    void parseHeaders(std::string_view block);
    void refuse(uint32_t status, std::string reason);

    State m_state = State::Headers;
    std::string m_pending;
    uint32_t m_refusedStatus = 0;
    std::string m_refusedReason;
    std::string m_method;
    std::string m_path;
    std::vector<std::pair<std::string, std::string>> m_headers;
    uint64_t m_length = 0;
    std::vector<uint8_t> m_body;
};

}
