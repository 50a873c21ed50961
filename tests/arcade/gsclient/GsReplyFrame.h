#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

#include "platform/crypto/CryptoAesCbc.h"

namespace qx::test {

// A reply frame as the game server sends it (01 01, status, CRC-32 and
// length of the text, four free bytes, the text deflated at level 6 and
// encrypted under the header), with each field open to a fault.
struct GsReplySpec {
    uint8_t first = 1;
    uint8_t second = 1;
    uint16_t status = 0;
    std::string json = "{\"control\":{\"seq_id\":\"42\"}}";
    int32_t crcDelta = 0;
    int64_t announced = -1;  // the text's length unless set
    int32_t padding = -1;    // a last block of 16 bytes of this value in place of the proper padding
    bool inconsistentPadding = false;
    int32_t cipherSize = -1; // the ciphertext cut to this size
};

inline void gsPutBe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

inline std::vector<uint8_t> gsDeflate6(const std::string& text)
{
    std::vector<uint8_t> out(compressBound(text.size()));
    uLongf size = out.size();
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 6);
    out.resize(size);
    return out;
}

inline uint32_t gsCrc(const std::string& text)
{
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

// key: the cipher key itself (title key XOR key mask).
inline std::vector<uint8_t> gsReplyFrame(const GsReplySpec& spec, const std::vector<uint8_t>& key)
{
    std::vector<uint8_t> frame = {spec.first, spec.second, static_cast<uint8_t>(spec.status >> 8),
                                  static_cast<uint8_t>(spec.status)};
    gsPutBe32(frame, gsCrc(spec.json) + static_cast<uint32_t>(spec.crcDelta));
    gsPutBe32(frame, spec.announced < 0 ? static_cast<uint32_t>(spec.json.size()) : static_cast<uint32_t>(spec.announced));
    gsPutBe32(frame, 0x01020304);
    std::vector<uint8_t> plain = gsDeflate6(spec.json);
    const bool ownPadding = spec.padding >= 0 || spec.inconsistentPadding;
    if (ownPadding) {
        // Whole blocks, the last one the caller's padding; the proper
        // padding block after it is dropped below.
        while (plain.size() % 16)
            plain.push_back(0);
        std::vector<uint8_t> pad(16, static_cast<uint8_t>(spec.padding));
        if (spec.inconsistentPadding) {
            pad.assign(16, 4);
            pad[13] = 5;
        }
        plain.insert(plain.end(), pad.begin(), pad.end());
    }
    crypto::CryptoAesCbc aes;
    aes.setKey(key.data(), key.size());
    uint8_t iv[16];
    std::copy(frame.begin(), frame.end(), iv);
    std::vector<uint8_t> cipher(crypto::CryptoAesCbc::paddedSize(plain.size()));
    size_t size = 0;
    aes.encrypt(plain.data(), plain.size(), iv, cipher.data(), size);
    if (ownPadding)
        size -= 16;
    if (spec.cipherSize >= 0)
        size = static_cast<size_t>(spec.cipherSize);
    frame.insert(frame.end(), cipher.begin(), cipher.begin() + static_cast<ptrdiff_t>(size));
    return frame;
}

}
