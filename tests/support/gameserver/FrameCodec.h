#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/gameserver/GameServerFault.h"

namespace qx::test::gameserver {

// A request frame once decoded.
struct RequestFrame {
    uint8_t major = 0;
    uint8_t minor = 0;
    std::string gameId;
    std::string json;
};

// The game-server frames: a 16-byte header that is also the IV, then the
// JSON deflated and encrypted with AES-256-CBC and PKCS#7 padding.
class FrameCodec {
public:
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kMaxJsonSize = 4u << 20;

    enum class Result { Ok, Malformed, TooLarge };

    explicit FrameCodec(const std::array<uint8_t, 32>& key);
    ~FrameCodec(); // wipes the key
    FrameCodec(const FrameCodec&) = delete;
    FrameCodec& operator=(const FrameCodec&) = delete;

    // Checks bytes 0 and 1, decrypts, inflates (at most kMaxJsonSize) and
    // checks the CRC-32; a reason in error when it fails.
    Result decodeRequest(const std::vector<uint8_t>& body, RequestFrame& frame, std::string& error) const;
    // The reply frame of json with status, bent by a frame fault (fault may
    // be null). An empty json gives a bare header.
    std::vector<uint8_t> encodeReply(uint16_t status, const std::string& json, const GameServerFault* fault) const;

private:
    std::array<uint8_t, 32> m_key;
};

}
