#include "tests/support/gameserver/tests/GameServerTestKit.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

namespace qx::test::gameserverkit {

GameServerConfig testConfig()
{
    GameServerConfig config;
    for (size_t i = 0; i < 32; ++i) {
        config.titleKey[i] = uint8_t(i * 7 + 3);
        config.keyMask[i] = uint8_t(0xA5 ^ (i * 13));
    }
    config.gameId = kGameId;
    config.serial = kSerial;
    return config;
}

std::array<uint8_t, 32> testKey()
{
    const GameServerConfig config = testConfig();
    std::array<uint8_t, 32> key{};
    for (size_t i = 0; i < 32; ++i)
        key[i] = config.titleKey[i] ^ config.keyMask[i];
    return key;
}

std::string hex(const uint8_t* bytes, size_t size)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

std::string clientBody(const std::string& own, const std::string& control)
{
    std::string body = "{" + own + (own.empty() ? "" : ",");
    body += std::string("\"client\":{\"serial\":\"") + kSerial + "\",\"game_id\":\"" + kGameId
        + "\",\"game_ver\":\"1.00\",\"location_id\":12,\"create_time\":\"20270101010203\"}";
    if (!control.empty())
        body += ",\"control\":" + control;
    return body + "}";
}

std::vector<uint8_t> deflate6(const std::string& text)
{
    uLongf size = compressBound(uLong(text.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 6);
    out.resize(size);
    return out;
}

uint32_t crcOf(const std::string& text)
{
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
}

std::array<uint8_t, 16> requestHeader(const std::string& json)
{
    const uint32_t crc = crcOf(json);
    return {1, 1, 1, 0, uint8_t(kGameId[0]), uint8_t(kGameId[1]), uint8_t(kGameId[2]), uint8_t(kGameId[3]),
        uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc), 0x5A, 0x17, 0xC3, 0x08};
}

namespace {

bool aes(bool encrypt, bool padding, const uint8_t* iv, const std::vector<uint8_t>& in, std::vector<uint8_t>& out)
{
    const std::array<uint8_t, 32> key = testKey();
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv, encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0);
    out.resize(in.size() + 16);
    int len = 0;
    int last = 0;
    const bool ok = EVP_CipherUpdate(context.get(), out.data(), &len, in.data(), int(in.size())) == 1
        && EVP_CipherFinal_ex(context.get(), out.data() + len, &last) == 1;
    out.resize(ok ? size_t(len + last) : 0);
    return ok;
}

uint32_t big32(const std::string& bytes, size_t at)
{
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16)
        | (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

}

std::vector<uint8_t> requestFrame(const std::string& json)
{
    const std::array<uint8_t, 16> header = requestHeader(json);
    std::vector<uint8_t> sealed;
    aes(true, true, header.data(), deflate6(json), sealed);
    std::vector<uint8_t> frame(header.size() + sealed.size());
    std::copy(header.begin(), header.end(), frame.begin());
    std::copy(sealed.begin(), sealed.end(), frame.begin() + header.size());
    return frame;
}

ReplyFrame openReply(const std::string& frame)
{
    ReplyFrame reply;
    if (frame.size() < 16)
        return reply;
    reply.status = uint16_t((uint8_t(frame[2]) << 8) | uint8_t(frame[3]));
    reply.crc = big32(frame, 4);
    reply.length = big32(frame, 8);
    const std::vector<uint8_t> payload(frame.begin() + 16, frame.end());
    if (payload.empty() || payload.size() % 16 != 0)
        return reply;
    reply.decrypted = aes(false, false, reinterpret_cast<const uint8_t*>(frame.data()), payload, reply.padded);
    const uint8_t count = reply.padded.empty() ? 0 : reply.padded.back();
    if (count == 0 || count > 16)
        return reply;
    std::string text(reply.length < (64u << 20) ? reply.length : 0, '\0');
    uLongf size = uLongf(text.size());
    if (uncompress(reinterpret_cast<Bytef*>(text.data()), &size, reply.padded.data(), uLong(reply.padded.size() - count))
        == Z_OK)
        reply.json = text.substr(0, size);
    return reply;
}

std::string httpPost(const std::string& path, const std::vector<uint8_t>& body, const std::string& extraHeaders)
{
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: " + kUserAgent
        + "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"
        + extraHeaders + "\r\n" + std::string(body.begin(), body.end());
}

int32_t connectTo(uint16_t port)
{
    const int32_t fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int32_t fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t put = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (put <= 0)
            return false;
        sent += size_t(put);
    }
    return true;
}

Exchange receive(int32_t fd, std::chrono::milliseconds timeout)
{
    Exchange result;
    const auto end = std::chrono::steady_clock::now() + timeout;
    char buffer[65536];
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd entry{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&entry, 1, int(left.count())) <= 0)
            break;
        const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
        if (got <= 0) {
            result.closed = true;
            break;
        }
        result.received.append(buffer, size_t(got));
    }
    // Skip interim 1xx answers; then the status line, headers and body.
    size_t start = 0;
    while (true) {
        const size_t end = result.received.find("\r\n\r\n", start);
        if (end == std::string::npos || result.received.compare(start, 5, "HTTP/") != 0)
            return result;
        result.status = uint32_t(std::atoi(result.received.c_str() + start + 9));
        if (result.status >= 200) {
            size_t line = result.received.find("\r\n", start) + 2;
            while (line < end) {
                const size_t lineEnd = result.received.find("\r\n", line);
                const std::string header = result.received.substr(line, lineEnd - line);
                const size_t colon = header.find(':');
                std::string name = header.substr(0, colon);
                for (char& c : name)
                    c = char(std::tolower(uint8_t(c)));
                result.headers[name] = header.substr(header.find_first_not_of(' ', colon + 1));
                line = lineEnd + 2;
            }
            result.body = result.received.substr(end + 4);
            return result;
        }
        start = end + 4;
    }
}

Exchange roundTrip(uint16_t port, const std::string& request, std::chrono::milliseconds timeout)
{
    const int32_t fd = connectTo(port);
    if (fd < 0)
        return {};
    sendAll(fd, request);
    Exchange result = receive(fd, timeout);
    ::close(fd);
    return result;
}

Exchange post(uint16_t port, const std::string& path, const std::string& json)
{
    return roundTrip(port, httpPost(path, requestFrame(json)));
}

int32_t runCommand(const std::string& command)
{
    const int32_t status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

}
