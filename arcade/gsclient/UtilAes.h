#pragma once

#include <cstddef>
#include <cstdint>

#include "arcade/gsclient/UtilBase.h"
#include "platform/crypto/CryptoAesCbc.h"

namespace util::crypt {

// AES-256-CBC with PKCS#7 padding over whole buffers; the initialisation
// vector is 16 bytes.
class Aes : public Base {
public:
    static constexpr const char* kBanner = "Util_AesCrypt Build:Dec 11 2019 20:11:58 ($Rev: 87 $)\n";
    static constexpr size_t kBlockSize = qx::crypto::CryptoAesCbc::kBlockSize;

    // The key, held only in the expanded cipher state.
    class CryptKey : public Base {
    public:
        // 0; -5 when the key cannot be set (any size but 32).
        int32_t setKey(const uint8_t* key, size_t size);
        bool isSet() const { return m_cipher.hasKey(); }
        qx::crypto::CryptoAesCbc& cipher() { return m_cipher; }

    private:
        qx::crypto::CryptoAesCbc m_cipher;
    };

    CryptKey& key() { return m_key; }
    void setLogLevel(int32_t level) override;

    // out null: outLength gets the size needed. 0; -2 null pointer, -4 no
    // key, -3 out too small (outLength holds its capacity on entry), -1 failure.
    int32_t encryptCbc(const uint8_t* in, size_t length, uint8_t* out, size_t& outLength,
                       const uint8_t (&iv)[kBlockSize]);
    // 0 with the plain length in outLength; -2 null pointer, -4 no key, -3
    // out smaller than the input, -1 for a failure or any padding but 1 to
    // 16 bytes of their own count.
    int32_t decryptCbc(const uint8_t* in, size_t length, uint8_t* out, size_t& outLength,
                       const uint8_t (&iv)[kBlockSize]);

private:
    CryptKey m_key;
};

}
