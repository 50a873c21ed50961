/*
 * Fills buffers from OpenSSL's random generator and overwrites memory through its cleanse call.
 */
#include "platform/crypto/CryptoRandom.h"

#include <climits>

#include <openssl/crypto.h>
#include <openssl/rand.h>

namespace qx::crypto {

bool fillRandom(uint8_t* out, size_t size)
{
    while (size > 0) {
        // RAND_bytes takes an int, so a larger request goes out in pieces of INT_MAX bytes.
        const int chunk = size > INT_MAX ? INT_MAX : static_cast<int>(size);
        if (RAND_bytes(out, chunk) != 1)
            return false;
        out += chunk;
        size -= static_cast<size_t>(chunk);
    }
    return true;
}

void wipe(void* data, size_t size)
{
    if (data && size)
        OPENSSL_cleanse(data, size);
}

}
