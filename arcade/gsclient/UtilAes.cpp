#include "arcade/gsclient/UtilAes.h"

namespace util::crypt {

int32_t Aes::CryptKey::setKey(const uint8_t* key, size_t size)
{
    if (!m_cipher.setKey(key, size)) {
        logError("util::crypt::Aes::CryptKey::setKey", __LINE__, "Error: CryptImportKey(). ErrCode %d.\n", -1);
        return -5;
    }
    return 0;
}

void Aes::setLogLevel(int32_t level)
{
    Base::setLogLevel(level);
    m_key.setLogLevel(level);
}

int32_t Aes::encryptCbc(const uint8_t* in, size_t length, uint8_t* out, size_t& outLength,
                        const uint8_t (&iv)[kBlockSize])
{
    if (!in) {
        logError("util::crypt::Aes::encryptCbc", __LINE__, "Error: invalid pointer.\n");
        return -2;
    }
    if (!m_key.isSet()) {
        logError("util::crypt::Aes::encryptCbc", __LINE__, "Error: not set crypt key.\n");
        return -4;
    }
    const size_t needed = qx::crypto::CryptoAesCbc::paddedSize(length);
    if (!out) {
        outLength = needed;
        return 0;
    }
    if (outLength < needed) {
        logError("util::crypt::Aes::encryptCbc", __LINE__, "Error: outData size is small.\n");
        return -3;
    }
    if (!m_key.cipher().encrypt(in, length, iv, out, outLength)) {
        logError("util::crypt::Aes::encryptCbc", __LINE__, "Error: encrypt. ErrCode %d.\n", -1);
        return -1;
    }
    return 0;
}

int32_t Aes::decryptCbc(const uint8_t* in, size_t length, uint8_t* out, size_t& outLength,
                        const uint8_t (&iv)[kBlockSize])
{
    if (!in || !out) {
        logError("util::crypt::Aes::decryptCbc", __LINE__, "Error: invalid pointer.\n");
        return -2;
    }
    if (!m_key.isSet()) {
        logError("util::crypt::Aes::decryptCbc", __LINE__, "Error: not set crypt key.\n");
        return -4;
    }
    if (outLength < length) {
        logError("util::crypt::Aes::decryptCbc", __LINE__, "Error: invalid data size.\n");
        return -3;
    }
    if (!m_key.cipher().decrypt(in, length, iv, out, outLength)) {
        logError("util::crypt::Aes::decryptCbc", __LINE__, "Error: decrypt. ErrCode %d.\n", -1);
        return -1;
    }
    return 0;
}

}
