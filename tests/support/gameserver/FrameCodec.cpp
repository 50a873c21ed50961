/*
 * Decodes the request frames of the test game server and builds its replies, including
 * deliberately broken ones. A request goes through header checks, decryption, bounded inflation
 * and a CRC check, and the first failing step ends it with a reason. A reply takes the opposite
 * path: the header is completed first, because its 16 bytes are the IV, then the text is deflated,
 * padded and encrypted. A fault changes one chosen step of that path and leaves the others as they
 * are, so a client test meets one defect at a time.
 */
#include "tests/support/gameserver/FrameCodec.h"

#include <memory>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

namespace qx::test::gameserver {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

constexpr size_t kBlock = 16;
// Gives a text of 200000 brackets, which deflates to very little because it is so repetitive.
constexpr uint32_t kDeepJsonLevels = 100000;
constexpr size_t kHugeReplySize = 17u << 20;
// Must not be a multiple of the block size: cutting 5 bytes from 32 leaves 27, which is not whole
// blocks.
constexpr size_t kUnalignedCut = 5;

uint32_t readBig32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void writeBig32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

uint32_t crcOf(const std::string& text)
{
    return uint32_t(crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(text.data()), text.size()));
}

// AES-256-CBC over whole blocks; the padding is the caller's, so that the
// faults can bend it.
bool cipher(const std::array<uint8_t, 32>& key, const uint8_t* iv, const std::vector<uint8_t>& in,
    std::vector<uint8_t>& out, bool encrypt, bool padding)
{
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv, encrypt ? 1 : 0) != 1)
        return false;
    EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0);
    // OpenSSL may need up to one block more than the input while it works; the resize at the end
    // trims to what was really written.
    out.resize(in.size() + kBlock);
    int32_t written = 0;
    int32_t last = 0;
    if (EVP_CipherUpdate(context.get(), out.data(), &written, in.data(), int32_t(in.size())) != 1
        || EVP_CipherFinal_ex(context.get(), out.data() + written, &last) != 1)
        return false;
    out.resize(size_t(written) + size_t(last));
    return true;
}

// Inflates chunk by chunk and checks the limit after each, so a tiny payload that expands hugely
// costs at most one 16 KiB chunk beyond kMaxJsonSize. A text of exactly that size still passes.
FrameCodec::Result inflateBounded(const std::vector<uint8_t>& in, std::string& out, std::string& error)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        error = "inflate could not start";
        return FrameCodec::Result::Malformed;
    }
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = uInt(in.size());
    out.clear();
    char chunk[16384];
    int32_t status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof(chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof(chunk) - stream.avail_out);
        if (out.size() > FrameCodec::kMaxJsonSize) {
            inflateEnd(&stream);
            error = "payload inflates past 4 MiB";
            return FrameCodec::Result::TooLarge;
        }
    }
    // Both halves matter: a truncated stream ends the loop without Z_STREAM_END, and bytes after a
    // complete stream leave avail_in above zero.
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!whole) {
        error = "payload does not inflate to one whole zlib stream";
        return FrameCodec::Result::Malformed;
    }
    return FrameCodec::Result::Ok;
}

std::vector<uint8_t> deflateLevel6(const std::string& text)
{
    // compressBound is the worst case for this length, so the output fits; compress2 then sets
    // size to the real length.
    uLongf size = compressBound(uLong(text.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 6);
    out.resize(size);
    return out;
}

// PKCS#7, or the padding a fault asks for.
void pad(std::vector<uint8_t>& data, const GameServerFault* fault)
{
    // From 1 to 16, never 0: 20 bytes get twelve bytes of value 12, and 32 bytes get a whole extra
    // block of 16s.
    const size_t count = kBlock - data.size() % kBlock;
    const size_t end = data.size() + count;
    data.resize(end, uint8_t(count));
    if (!fault)
        return;
    if (fault->kind == GameServerFault::Kind::Padding) {
        for (size_t i = end - count; i < end; ++i)
            data[i] = uint8_t(fault->value);
    } else if (fault->kind == GameServerFault::Kind::InconsistentPadding) {
        if (count >= 2) {
            // Only the first padding byte changes. With twelve bytes it becomes 13 while the last
            // still says 12, so only a reader that checks all the padding notices.
            data[end - count] = uint8_t(count + 1);
        } else {
            // One padding byte: claim two, with a data byte that is not 2 before it.
            data[end - 1] = data[end - 2] == 2 ? 3 : 2;
        }
    }
}

}

FrameCodec::FrameCodec(const std::array<uint8_t, 32>& key) : m_key(key) {}

FrameCodec::~FrameCodec()
{
    // Unlike a plain memset, OPENSSL_cleanse is not optimised away even though the key is not read
    // again.
    OPENSSL_cleanse(m_key.data(), m_key.size());
}

// The fields of frame are filled in as decoding proceeds, so after a failure it may hold the
// version, the game id or part of the text. Use it only when the result is Ok.
FrameCodec::Result FrameCodec::decodeRequest(const std::vector<uint8_t>& body, RequestFrame& frame,
    std::string& error) const
{
    // Checked first, because the reads below use fixed offsets within these 16 bytes.
    if (body.size() < kHeaderSize) {
        error = "frame under 16 bytes";
        return Result::Malformed;
    }
    if (body[0] != 1 || body[1] != 1) {
        error = "frame bytes 0 and 1 are not 1";
        return Result::Malformed;
    }
    frame.major = body[2];
    frame.minor = body[3];
    frame.gameId.assign(reinterpret_cast<const char*>(body.data() + 4), 4);
    const uint32_t crc = readBig32(body.data() + 8);
    const std::vector<uint8_t> payload(body.begin() + kHeaderSize, body.end());
    // An empty payload is refused too: a request must carry JSON, while a reply may be a bare
    // header.
    if (payload.empty() || payload.size() % kBlock != 0) {
        error = "ciphertext length " + std::to_string(payload.size()) + " is not a whole number of blocks";
        return Result::Malformed;
    }
    std::vector<uint8_t> compressed;
    if (!cipher(m_key, body.data(), payload, compressed, false, true)) {
        error = "payload does not decrypt to valid padding";
        return Result::Malformed;
    }
    const Result inflated = inflateBounded(compressed, frame.json, error);
    if (inflated != Result::Ok)
        return inflated;
    // The CRC covers the inflated text, so it can be checked only after the two steps above.
    if (crcOf(frame.json) != crc) {
        error = "CRC-32 does not match the JSON text";
        return Result::Malformed;
    }
    return Result::Ok;
}

std::vector<uint8_t> FrameCodec::encodeReply(uint16_t status, const std::string& json,
    const GameServerFault* fault) const
{
    using Kind = GameServerFault::Kind;
    // With no fault, HttpStatus stands in because nothing below tests for it. The branches that
    // read fault run only for their own kind, when it is not null.
    const Kind kind = fault ? fault->kind : Kind::HttpStatus;
    std::string text = json;
    if (kind == Kind::DeepJson)
        text = std::string(kDeepJsonLevels, '[') + std::string(kDeepJsonLevels, ']');
    else if (kind == Kind::ScriptedJson)
        text = fault->text;

    std::vector<uint8_t> frame(kHeaderSize);
    frame[0] = 1;
    frame[1] = 1;
    const uint16_t sentStatus = kind == Kind::ReplyStatus ? uint16_t(fault->value) : status;
    frame[2] = uint8_t(sentStatus >> 8);
    frame[3] = uint8_t(sentStatus);
    // Inverting the bits gives a CRC that differs from the right one for any text.
    writeBig32(frame.data() + 4, kind == Kind::BadCrc ? ~crcOf(text) : crcOf(text));
    writeBig32(frame.data() + 8, kind == Kind::HugeLength ? 0xFFFFFFF0u : uint32_t(text.size()));
    RAND_bytes(frame.data() + 12, 4);
    // Has to come before encryption: the changed byte is part of the IV, so the payload still
    // decrypts with the header as sent.
    if (kind == Kind::FrameByte && fault->value < 2)
        frame[fault->value] = uint8_t(fault->extra);

    // The header stays well formed, but random bytes replace the payload to fill the frame to 17
    // MiB.
    if (kind == Kind::HugeReply) {
        frame.resize(kHugeReplySize);
        RAND_bytes(frame.data() + kHeaderSize, int32_t(kHugeReplySize - kHeaderSize));
        return frame;
    }
    if (!text.empty()) {
        std::vector<uint8_t> plain = deflateLevel6(text);
        pad(plain, fault);
        std::vector<uint8_t> sealed;
        // Padding is off here because pad has already added it, perhaps wrongly on purpose.
        cipher(m_key, frame.data(), plain, sealed, true, false);
        if (kind == Kind::UnalignedCiphertext)
            sealed.resize(sealed.size() - kUnalignedCut);
        frame.insert(frame.end(), sealed.begin(), sealed.end());
    }
    // Applied last, so it cuts the finished frame down to part of its header.
    if (kind == Kind::ShortFrame && fault->value < kHeaderSize)
        frame.resize(fault->value);
    return frame;
}

}
