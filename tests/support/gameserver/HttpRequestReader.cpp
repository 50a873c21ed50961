#include "tests/support/gameserver/HttpRequestReader.h"

#include <algorithm>
#include <strings.h>

namespace qx::test::gameserver {

namespace {

constexpr std::string_view kApiPaths[] = {
    "/api/user/load", "/api/user/save", "/api/user/heartbeat", "/api/ranking/list", "/api/server/alive"};

std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool isToken(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return c > ' ' && c < 127 && c != ':' && c != '(' && c != ')' && c != ',' && c != '"';
    });
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}

bool HttpRequestReader::isApiPath(std::string_view path)
{
    return std::find(std::begin(kApiPaths), std::end(kApiPaths), path) != std::end(kApiPaths);
}

void HttpRequestReader::feed(std::string_view bytes)
{
    if (m_state == State::Headers) {
        m_pending.append(bytes);
        const size_t end = m_pending.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (m_pending.size() > kMaxHeaderBytes)
                refuse(431, "header block over 16 KiB");
            return;
        }
        if (end + 4 > kMaxHeaderBytes) {
            refuse(431, "header block over 16 KiB");
            return;
        }
        const std::string rest = m_pending.substr(end + 4);
        parseHeaders(std::string_view(m_pending).substr(0, end));
        m_pending.clear();
        if (m_state != State::Body)
            return;
        m_body.reserve(size_t(m_length));
        const size_t take = std::min<size_t>(rest.size(), size_t(m_length));
        m_body.insert(m_body.end(), rest.begin(), rest.begin() + take);
    } else if (m_state == State::Body) {
        const size_t take = std::min<size_t>(bytes.size(), size_t(m_length - m_body.size()));
        m_body.insert(m_body.end(), bytes.begin(), bytes.begin() + take);
    }
    if (m_state == State::Body && m_body.size() == m_length)
        m_state = State::Done;
}

bool HttpRequestReader::wantsContinue() const
{
    return m_state == State::Body && m_body.empty() && equalsNoCase(header("Expect"), "100-continue");
}

std::string HttpRequestReader::header(std::string_view name) const
{
    for (const auto& [key, value] : m_headers) {
        if (equalsNoCase(key, name))
            return value;
    }
    return {};
}

void HttpRequestReader::parseHeaders(std::string_view block)
{
    size_t lineEnd = block.find("\r\n");
    const std::string_view requestLine = block.substr(0, lineEnd);
    const size_t firstSpace = requestLine.find(' ');
    const size_t lastSpace = requestLine.rfind(' ');
    if (firstSpace == std::string_view::npos || firstSpace == lastSpace) {
        refuse(400, "malformed request line");
        return;
    }
    const std::string_view method = requestLine.substr(0, firstSpace);
    const std::string_view target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    const std::string_view version = requestLine.substr(lastSpace + 1);
    if (!isToken(method) || target.empty() || target.front() != '/' || target.find(' ') != std::string_view::npos
        || version != "HTTP/1.1") {
        refuse(400, "malformed request line");
        return;
    }
    m_method = method;
    m_path = target;

    while (lineEnd != std::string_view::npos) {
        const size_t start = lineEnd + 2;
        lineEnd = block.find("\r\n", start);
        const std::string_view line = block.substr(start, lineEnd == std::string_view::npos ? lineEnd : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) {
            refuse(400, "malformed header line");
            return;
        }
        m_headers.emplace_back(line.substr(0, colon), trim(line.substr(colon + 1)));
    }

    if (!isApiPath(m_path)) {
        refuse(404, "unknown path");
        return;
    }
    if (m_method != "POST") {
        refuse(405, "method is not POST");
        return;
    }
    if (!header("Transfer-Encoding").empty()) {
        refuse(400, "Transfer-Encoding instead of Content-Length");
        return;
    }
    bool seen = false;
    for (const auto& [key, value] : m_headers) {
        if (!equalsNoCase(key, "Content-Length"))
            continue;
        uint64_t length = 0;
        bool valid = !value.empty() && value.size() <= 19
            && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
        for (char c : value)
            length = length * 10 + uint64_t(c - '0');
        if (!valid || (seen && length != m_length)) {
            refuse(400, "malformed Content-Length");
            return;
        }
        m_length = length;
        seen = true;
    }
    if (!seen) {
        refuse(400, "no Content-Length");
        return;
    }
    if (m_length > kMaxBodyBytes) {
        refuse(413, "Content-Length over 4 MiB");
        return;
    }
    m_state = State::Body;
}

void HttpRequestReader::refuse(uint32_t status, std::string reason)
{
    m_state = State::Refused;
    m_refusedStatus = status;
    m_refusedReason = std::move(reason);
    m_pending.clear();
}

}
