#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qx::crypto {

// AES-256 in CBC mode with PKCS#7 padding, whole buffers at a time. The key
// lives only in the two expanded cipher states (one per direction); the
// bytes given to setKey are not kept.
class CryptoAesCbc {
public:
    static constexpr size_t kKeySize = 32;
    static constexpr size_t kBlockSize = 16;

    CryptoAesCbc();
    ~CryptoAesCbc();
    CryptoAesCbc(const CryptoAesCbc&) = delete;
    CryptoAesCbc& operator=(const CryptoAesCbc&) = delete;

    // False, and no key, for a size other than kKeySize or a library failure.
    bool setKey(const uint8_t* key, size_t size);
    void clearKey();
    bool hasKey() const { return m_hasKey; }

    // The ciphertext size of size plain bytes: always 1 to 16 bytes of padding.
    static size_t paddedSize(size_t size) { return (size / kBlockSize + 1) * kBlockSize; }

    // out must hold paddedSize(size) bytes; outSize gets the bytes written.
    bool encrypt(const uint8_t* in, size_t size, const uint8_t (&iv)[kBlockSize], uint8_t* out,
                 size_t& outSize);
    // out must hold size bytes. Fails for a size that is not a non-zero
    // multiple of 16 and for padding other than 1 to 16 bytes of its own count.
    bool decrypt(const uint8_t* in, size_t size, const uint8_t (&iv)[kBlockSize], uint8_t* out,
                 size_t& outSize);

private:
    struct Contexts;
    std::unique_ptr<Contexts> m_contexts;
    bool m_hasKey = false;
};

}
