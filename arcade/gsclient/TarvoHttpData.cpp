/*
 * Turns JSON text into request frames and reply frames back into text. setParam() must succeed
 * before makeRequestData() will build anything. A request gets its header, is deflated and then
 * encrypted; makeResponseData() undoes this in reverse and compares the CRC-32 last, over the
 * plain text. The compress and encrypt switches serve both directions, so a reply is expected to
 * be packed the same way as a request.
 */
#include "arcade/gsclient/TarvoHttpData.h"

#include <new>

#include <zlib.h>

#include "engine/core/RByteReader.h"
#include "engine/core/RByteWriter.h"
#include "platform/crypto/CryptoRandom.h"

namespace zn::tarvo {

namespace {

constexpr size_t kChunk = 64 * 1024;

// zlib takes the length as a uInt, which can be narrower than size_t, so input goes in pieces of
// at most 1 GiB. 2.5 GiB takes three rounds, each continuing from the previous crc; empty input
// gives 0.
uint32_t crc32Of(std::span<const uint8_t> bytes)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    for (size_t done = 0; done < bytes.size();) {
        const size_t piece = std::min<size_t>(bytes.size() - done, 1u << 30);
        crc = crc32(crc, bytes.data() + done, static_cast<uInt>(piece));
        done += piece;
    }
    return static_cast<uint32_t>(crc);
}

std::span<const uint8_t> bytesOf(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}

void HttpData::setLogLevel(int32_t level)
{
    Base::setLogLevel(level);
    m_aes.setLogLevel(level);
    m_zlib.setLogLevel(level);
}

int32_t HttpData::setParam(uint8_t major, uint8_t minor, std::string_view gameId,
                           std::span<const uint8_t> titleKey, std::span<const uint8_t> keyMask)
{
    // Cleared first, so that a failed call leaves the object refusing requests instead of pairing
    // the earlier key with new version numbers.
    m_configured = false;
    m_major = major;
    m_minor = minor;
    m_gameId.fill(0);
    // Exactly four bytes are kept: "ABCDE" becomes "ABCD", and "AB" is followed by two zero bytes.
    for (size_t i = 0; i < m_gameId.size() && i < gameId.size(); ++i)
        m_gameId[i] = static_cast<uint8_t>(gameId[i]);
    // Stays -5 when either key has the wrong size, so that case takes the same failure path as a
    // refused key.
    int32_t result = -5;
    if (titleKey.size() == kKeySize && keyMask.size() == kKeySize) {
        std::array<uint8_t, kKeySize> key;
        // For example, 0x5A with the mask byte 0x0F gives 0x55.
        for (size_t i = 0; i < kKeySize; ++i)
            key[i] = titleKey[i] ^ keyMask[i];
        result = m_aes.key().setKey(key.data(), key.size());
        // The combined key is wiped from the stack whether or not setKey() accepted it.
        qx::crypto::wipe(key.data(), key.size());
    }
    if (result != 0) {
        logError("zn::tarvo::HttpData::setParam", __LINE__, "ERROR: set encrypt key (%d)\n", result);
        return -1;
    }
    m_configured = true;
    return 0;
}

int32_t HttpData::compress(std::span<const uint8_t> data, std::vector<uint8_t>& out)
{
    try {
        // zlib's own bound: a short or incompressible text grows, never past it.
        out.resize(compressBound(static_cast<uLong>(data.size())));
    } catch (const std::exception& e) {
        logError("zn::tarvo::HttpData::compress", __LINE__, "ERROR: exception happened %s.\n", e.what());
        return -1;
    }
    // Goes in as the room available and comes back as the bytes written, to which out is then cut.
    size_t length = out.size();
    if (m_zlib.compress(data.data(), data.size(), out.data(), length, kChunk) != 0)
        return -1;
    out.resize(length);
    return 0;
}

int32_t HttpData::encrypt(std::span<const uint8_t> data, std::vector<uint8_t>& out,
                          const uint8_t (&iv)[util::crypt::Aes::kBlockSize])
{
    // The first call, with a null output, obtains the size needed; the second encrypts into a
    // buffer of that size.
    size_t length = 0;
    int32_t result = m_aes.encryptCbc(data.data(), data.size(), nullptr, length, iv);
    if (result != 0) {
        logError("zn::tarvo::HttpData::encrypt", __LINE__, "ERROR: encrypt 1st (%d)\n", result);
        return -1;
    }
    try {
        out.resize(length);
    } catch (const std::exception& e) {
        logError("zn::tarvo::HttpData::encrypt", __LINE__, "ERROR: exception happened %s.\n", e.what());
        return -1;
    }
    result = m_aes.encryptCbc(data.data(), data.size(), out.data(), length, iv);
    if (result != 0) {
        logError("zn::tarvo::HttpData::encrypt", __LINE__, "ERROR: encrypt 2nd (%d)\n", result);
        return -1;
    }
    out.resize(length);
    return 0;
}

int32_t HttpData::makeRequestData(std::string_view json, std::vector<uint8_t>& out)
{
    if (!m_configured)
        return -4;
    // The fields must add up to kHeaderSize: four single bytes, four of game id, four of CRC and
    // four random ones make 16.
    RByteWriter header;
    header.u8(1);
    header.u8(1);
    header.u8(m_major);
    header.u8(m_minor);
    header.bytes(m_gameId.data(), m_gameId.size());
    // Taken over the JSON before compression, because the reply check also works on plain text.
    header.u32be(crc32Of(bytesOf(json)));
    uint8_t random[4];
    if (!m_random(random, sizeof random))
        return -1;
    header.bytes(random, sizeof random);

    // Declared outside the block below because payload goes on pointing into it afterwards.
    std::vector<uint8_t> compressed;
    std::span<const uint8_t> payload = bytesOf(json);
    if (m_compress) {
        if (compress(payload, compressed) != 0) {
            logError("zn::tarvo::HttpData::makeRequestData", __LINE__, "ERROR: makeRequestData compress data\n");
            return -1;
        }
        payload = compressed;
    }
    std::vector<uint8_t> encrypted;
    if (m_encrypt) {
        // The whole header is the vector, so its random bytes make equal texts encrypt
        // differently.
        uint8_t iv[kHeaderSize];
        std::copy(header.buffer().begin(), header.buffer().end(), iv);
        if (encrypt(payload, encrypted, iv) != 0) {
            logError("zn::tarvo::HttpData::makeRequestData", __LINE__, "ERROR: makeRequestData encrypt data\n");
            return -1;
        }
        payload = encrypted;
    }
    try {
        // The move takes the header's buffer away, so the vector above has to be copied before
        // this.
        out = std::move(header.buffer());
        out.insert(out.end(), payload.begin(), payload.end());
    } catch (const std::exception& e) {
        logError("zn::tarvo::HttpData::makeRequestData", __LINE__, "ERROR: exception happened %s.\n", e.what());
        return -1;
    }
    return 0;
}

int32_t HttpData::decrypt(std::span<const uint8_t> data, std::vector<uint8_t>& out,
                          const uint8_t (&iv)[util::crypt::Aes::kBlockSize])
{
    // Whole blocks only: anything else was cut or forged.
    if (data.empty() || data.size() % util::crypt::Aes::kBlockSize != 0) {
        logError("zn::tarvo::HttpData::decrypt", __LINE__, "ERROR: decrypt (%d)\n", -3);
        return -1;
    }
    try {
        out.resize(data.size());
    } catch (const std::exception& e) {
        logError("zn::tarvo::HttpData::decrypt", __LINE__, "ERROR: exception happened %s.\n", e.what());
        return -1;
    }
    size_t length = out.size();
    const int32_t result = m_aes.decryptCbc(data.data(), data.size(), out.data(), length, iv);
    if (result != 0) {
        logError("zn::tarvo::HttpData::decrypt", __LINE__, "ERROR: decrypt (%d)\n", result);
        return -1;
    }
    out.resize(length);
    return 0;
}

int32_t HttpData::uncompress(std::span<const uint8_t> data, uint32_t length, std::vector<uint8_t>& out)
{
    try {
        // length is the size announced in the reply header, already bounded by makeResponseData(),
        // and is all the room m_zlib gets.
        out.resize(length);
    } catch (const std::exception& e) {
        logError("zn::tarvo::HttpData::uncompress", __LINE__, "ERROR: exception happened %s.\n", e.what());
        return -1;
    }
    size_t produced = out.size();
    if (m_zlib.uncompress(data.data(), data.size(), out.data(), produced, kChunk) != 0)
        return -1;
    out.resize(produced);
    return 0;
}

int32_t HttpData::makeResponseData(std::span<const uint8_t> frame, std::string& out, uint16_t& status)
{
    if (frame.size() < kHeaderSize) {
        logError("zn::tarvo::HttpData::makeResponseData", __LINE__, "ERROR: srcData size is invalid.\n");
        return -1;
    }
    RByteReader reader(frame.data(), frame.size());
    uint8_t first = 0;
    uint8_t second = 0;
    uint16_t replyStatus = 0;
    uint32_t crc = 0;
    uint32_t length = 0;
    reader.u8(first);
    reader.u8(second);
    if (first != 1)
        return -6;
    if (second != 1)
        return -7;
    reader.u16be(replyStatus);
    reader.u32be(crc);
    reader.u32be(length);
    // The last four header bytes are not interpreted here, yet they still count as part of the
    // vector when decrypting.
    reader.skip(4);
    // Set before the payload is looked at, so the caller sees the server's status even if the
    // payload then fails. Status bytes 01 02 give 258.
    status = replyStatus;
    if (replyStatus != 0 || reader.atEnd())
        return 0;
    if (length > kMaxReplyText) {
        logError("zn::tarvo::HttpData::makeResponseData", __LINE__, "ERROR: srcData size is invalid.\n");
        return -1;
    }
    std::span<const uint8_t> payload(reader.current(), reader.remaining());
    std::vector<uint8_t> plain;
    if (m_encrypt) {
        uint8_t iv[kHeaderSize];
        std::copy(frame.begin(), frame.begin() + kHeaderSize, iv);
        if (decrypt(payload, plain, iv) != 0) {
            logError("zn::tarvo::HttpData::makeResponseData", __LINE__, "ERROR: makeResponseData decrypt data\n");
            return -1;
        }
        payload = plain;
    }
    std::vector<uint8_t> text;
    if (m_compress) {
        if (uncompress(payload, length, text) != 0) {
            logError("zn::tarvo::HttpData::makeResponseData", __LINE__,
                     "ERROR: makeResponseData uncompress data\n");
            return -1;
        }
    } else {
        text.assign(payload.begin(), payload.end());
    }
    // Brings the text to the announced length before the CRC is taken: with 5 announced, 3 bytes
    // gain two zeros and 7 bytes lose two.
    text.resize(length);
    if (crc32Of(text) != crc)
        return -8;
    // out is written only here, after the CRC has matched, so a failed reply leaves it unchanged.
    out.assign(text.begin(), text.end());
    return 0;
}

}
