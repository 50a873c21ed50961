#include "tests/support/gameserver/HttpAnswer.h"

namespace qx::test::gameserver {

namespace {

const char* reasonOf(uint32_t status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

}

std::string HttpAnswer::head(uint32_t status, int64_t contentLength, const std::string& extraHeaders)
{
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reasonOf(status) + "\r\n";
    if (contentLength >= 0)
        text += "Content-Type: application/octet-stream\r\nContent-Length: " + std::to_string(contentLength) + "\r\n";
    else
        text += "Content-Type: application/octet-stream\r\n";
    return text + extraHeaders + "Connection: close\r\n\r\n";
}

std::string HttpAnswer::whole(uint32_t status, const std::string& body)
{
    return head(status, int64_t(body.size())) + body;
}

}
