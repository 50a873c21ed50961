#include "platform/crypto/CryptoAesCbc.h"

#include <climits>

#include <openssl/evp.h>

namespace qx::crypto {

struct CryptoAesCbc::Contexts {
    EVP_CIPHER_CTX* encrypt = EVP_CIPHER_CTX_new();
    EVP_CIPHER_CTX* decrypt = EVP_CIPHER_CTX_new();
    ~Contexts()
    {
        // Freeing a context cleanses its key schedule.
        EVP_CIPHER_CTX_free(encrypt);
        EVP_CIPHER_CTX_free(decrypt);
    }
};

CryptoAesCbc::CryptoAesCbc() : m_contexts(std::make_unique<Contexts>()) {}

CryptoAesCbc::~CryptoAesCbc() = default;

void CryptoAesCbc::clearKey()
{
    EVP_CIPHER_CTX_reset(m_contexts->encrypt);
    EVP_CIPHER_CTX_reset(m_contexts->decrypt);
    m_hasKey = false;
}

bool CryptoAesCbc::setKey(const uint8_t* key, size_t size)
{
    clearKey();
    if (!key || size != kKeySize || !m_contexts->encrypt || !m_contexts->decrypt)
        return false;
    if (EVP_EncryptInit_ex(m_contexts->encrypt, EVP_aes_256_cbc(), nullptr, key, nullptr) != 1
        || EVP_DecryptInit_ex(m_contexts->decrypt, EVP_aes_256_cbc(), nullptr, key, nullptr) != 1) {
        clearKey();
        return false;
    }
    m_hasKey = true;
    return true;
}

bool CryptoAesCbc::encrypt(const uint8_t* in, size_t size, const uint8_t (&iv)[kBlockSize], uint8_t* out,
                           size_t& outSize)
{
    outSize = 0;
    if (!m_hasKey || (!in && size) || !out || size > static_cast<size_t>(INT_MAX) - kBlockSize)
        return false;
    EVP_CIPHER_CTX* ctx = m_contexts->encrypt;
    int body = 0;
    int tail = 0;
    if (EVP_EncryptInit_ex(ctx, nullptr, nullptr, nullptr, iv) != 1
        || EVP_EncryptUpdate(ctx, out, &body, in, static_cast<int>(size)) != 1
        || EVP_EncryptFinal_ex(ctx, out + body, &tail) != 1)
        return false;
    outSize = static_cast<size_t>(body) + static_cast<size_t>(tail);
    return true;
}

bool CryptoAesCbc::decrypt(const uint8_t* in, size_t size, const uint8_t (&iv)[kBlockSize], uint8_t* out,
                           size_t& outSize)
{
    outSize = 0;
    if (!m_hasKey || !in || !out || size == 0 || size % kBlockSize != 0 || size > static_cast<size_t>(INT_MAX))
        return false;
    EVP_CIPHER_CTX* ctx = m_contexts->decrypt;
    // The library's final step checks the whole padding: 1 to 16 bytes,
    // each equal to the count.
    int body = 0;
    int tail = 0;
    if (EVP_DecryptInit_ex(ctx, nullptr, nullptr, nullptr, iv) != 1
        || EVP_DecryptUpdate(ctx, out, &body, in, static_cast<int>(size)) != 1
        || EVP_DecryptFinal_ex(ctx, out + body, &tail) != 1)
        return false;
    outSize = static_cast<size_t>(body) + static_cast<size_t>(tail);
    return true;
}

}
