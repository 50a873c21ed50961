#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/gameserver/TestGameServer.h"

namespace qx::test::gameserverkit {

// The tests' own side of the protocol, written apart from the server's.
inline constexpr char kGameId[] = "QX01";
inline constexpr char kSerial[] = "ABCD1234567";
inline constexpr char kUserAgent[] = "TarvoGS/QX01/ABCD1234567";

GameServerConfig testConfig();
// titleKey XOR keyMask of testConfig().
std::array<uint8_t, 32> testKey();
std::string hex(const uint8_t* bytes, size_t size);

// A body as the client builds it: the operation's members, "client", then
// "control" when one is given. own is the members' text without braces.
std::string clientBody(const std::string& own, const std::string& control);

std::vector<uint8_t> deflate6(const std::string& text);
uint32_t crcOf(const std::string& text);
// The 16-byte request header of json (version 1.00, kGameId).
std::array<uint8_t, 16> requestHeader(const std::string& json);
// A whole request frame: header, then the JSON deflated and encrypted.
std::vector<uint8_t> requestFrame(const std::string& json);

// A reply frame taken apart: header fields, and the payload decrypted
// without removing its padding.
struct ReplyFrame {
    bool decrypted = false;
    uint16_t status = 0;
    uint32_t crc = 0;
    uint32_t length = 0;
    std::vector<uint8_t> padded;
    std::string json; // inflated, when the padding and zlib stream are whole
};
ReplyFrame openReply(const std::string& frame);

// An HTTP exchange over one raw socket: what came back until the server
// closed or the time ran out.
struct Exchange {
    std::string received;
    bool closed = false;
    uint32_t status = 0;
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
};
std::string httpPost(const std::string& path, const std::vector<uint8_t>& body,
    const std::string& extraHeaders = {});
// Connects to 127.0.0.1:port; -1 on failure.
int32_t connectTo(uint16_t port);
bool sendAll(int32_t fd, const std::string& bytes);
// Reads until the peer closes or timeout passes.
Exchange receive(int32_t fd, std::chrono::milliseconds timeout);
Exchange roundTrip(uint16_t port, const std::string& request,
    std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
// A request of the client's kind to path, answered within 10 s.
Exchange post(uint16_t port, const std::string& path, const std::string& json);

// Runs a shell command; its exit status.
int32_t runCommand(const std::string& command);
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

}
