#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arcade/gsclient/UtilAes.h"
#include "arcade/gsclient/UtilBase.h"
#include "arcade/gsclient/UtilZlib.h"
#include "platform/crypto/CryptoRandom.h"

namespace zn::tarvo {

// Builds request frames and checks reply frames. A frame is a 16-byte
// header (big-endian numbers) and the JSON text, deflated and then
// encrypted with AES-256-CBC under the header as initialisation vector.
// There is no MAC (the peer has none): a reply's integrity rests on the
// shared key and the CRC-32 inside, so every field is bounded and checked.
class HttpData : public util::Base {
public:
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kKeySize = 32;
    // The largest reply text accepted, checked before anything is allocated.
    static constexpr uint32_t kMaxReplyText = 16u << 20;

    using RandomSource = bool (*)(uint8_t* out, size_t size);

    void setLogLevel(int32_t level) override;

    // The key is titleKey XOR keyMask (both 32 bytes, as the server derives
    // it); 0, or -1 when the key cannot be set.
    int32_t setParam(uint8_t major, uint8_t minor, std::string_view gameId, std::span<const uint8_t> titleKey,
                     std::span<const uint8_t> keyMask);
    void setCompress(bool on) { m_compress = on; }
    void setEncrypt(bool on) { m_encrypt = on; }
    // Where header bytes 12 to 15 come from: the system's cryptographic
    // source unless a test fixes them.
    void setRandomSource(RandomSource source) { m_random = source; }

    // 0; -4 not configured; -1 compression, encryption or random failure.
    int32_t makeRequestData(std::string_view json, std::vector<uint8_t>& out);
    // status gets bytes 2-3 once the first two bytes are checked. 0 (out
    // untouched for a status other than 0 or a bare header); -1 a short
    // frame, an announced length over kMaxReplyText, a payload that does not
    // decrypt or inflate; -6 byte 0 not 1; -7 byte 1 not 1; -8 a CRC mismatch.
    int32_t makeResponseData(std::span<const uint8_t> frame, std::string& out, uint16_t& status);
    // zlib level 6 into a buffer of zlib's bound for the input size.
    int32_t compress(std::span<const uint8_t> data, std::vector<uint8_t>& out);
    int32_t encrypt(std::span<const uint8_t> data, std::vector<uint8_t>& out,
                    const uint8_t (&iv)[util::crypt::Aes::kBlockSize]);

private:
    int32_t decrypt(std::span<const uint8_t> data, std::vector<uint8_t>& out,
                    const uint8_t (&iv)[util::crypt::Aes::kBlockSize]);
    int32_t uncompress(std::span<const uint8_t> data, uint32_t length, std::vector<uint8_t>& out);

    uint8_t m_major = 0;
    uint8_t m_minor = 0;
    std::array<uint8_t, 4> m_gameId{};
    bool m_configured = false;
    bool m_compress = true;
    bool m_encrypt = true;
    RandomSource m_random = &qx::crypto::fillRandom;
    util::crypt::Aes m_aes;
    util::compression::Zlib m_zlib;
};

}
