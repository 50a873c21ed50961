/*
 * Checks the AES-CBC wrapper by running it against itself: what it encrypts must come back
 * unchanged, and bad input must be refused. One fixed key and one fixed IV serve both cipher
 * tests. Malformed padding is made by encrypting a chosen block and keeping only its ciphertext,
 * so the decryptor finds the chosen bytes where it expects padding. The last test covers the
 * random fill and the wipe.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/crypto/CryptoAesCbc.h"
#include "platform/crypto/CryptoRandom.h"

using qx::crypto::CryptoAesCbc;

namespace {

constexpr uint8_t kIv[16] = {1, 1, 2, 3, 'A', 'B', 'C', 'D', 9, 8, 7, 6, 5, 4, 3, 2};

std::vector<uint8_t> keyBytes()
{
    std::vector<uint8_t> key(CryptoAesCbc::kKeySize);
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(i * 7 + 3);
    return key;
}

// One ciphertext block whose plain text is exactly `block`: the first block
// of the padded encryption of those 16 bytes.
std::vector<uint8_t> blockDecryptingTo(CryptoAesCbc& aes, const std::vector<uint8_t>& block)
{
    // Sixteen bytes grow to two blocks, the second being pure padding. In CBC the first ciphertext
    // block depends only on the key, the IV and the first plain block, so it stays valid once the
    // second is cut off.
    std::vector<uint8_t> out(CryptoAesCbc::paddedSize(block.size()));
    size_t size = 0;
    EXPECT_TRUE(aes.encrypt(block.data(), block.size(), kIv, out.data(), size));
    out.resize(CryptoAesCbc::kBlockSize);
    return out;
}

}

TEST(CryptoAesCbc, RoundTripsEverySizeWithFullPadding)
{
    CryptoAesCbc aes;
    const std::vector<uint8_t> key = keyBytes();
    ASSERT_TRUE(aes.setKey(key.data(), key.size()));
    for (size_t size = 0; size <= 48; ++size) {
        std::vector<uint8_t> plain(size);
        for (size_t i = 0; i < size; ++i)
            plain[i] = static_cast<uint8_t>(i ^ 0x5A);
        std::vector<uint8_t> cipher(CryptoAesCbc::paddedSize(size));
        size_t cipherSize = 0;
        ASSERT_TRUE(aes.encrypt(plain.data(), size, kIv, cipher.data(), cipherSize)) << size;
        // Padding adds at least one byte: 15 bytes fill 16, while 16 bytes need 32.
        EXPECT_EQ(cipherSize, (size / 16 + 1) * 16) << size;
        std::vector<uint8_t> back(cipherSize);
        size_t backSize = 0;
        ASSERT_TRUE(aes.decrypt(cipher.data(), cipherSize, kIv, back.data(), backSize)) << size;
        // The plain size is known only after decryption, so the buffer starts at the ciphertext
        // size and is trimmed before the comparison.
        back.resize(backSize);
        EXPECT_EQ(back, plain) << size;
    }
}

TEST(CryptoAesCbc, RefusesBadPaddingLengthsAndKeys)
{
    CryptoAesCbc aes;
    const std::vector<uint8_t> key = keyBytes();
    uint8_t out[64];
    size_t outSize = 0;
    // A size of zero is legal once a key is set, so only the missing key explains this refusal.
    EXPECT_FALSE(aes.encrypt(out, 0, kIv, out, outSize)) << "no key";
    EXPECT_FALSE(aes.setKey(key.data(), 31));
    EXPECT_FALSE(aes.hasKey());
    ASSERT_TRUE(aes.setKey(key.data(), key.size()));

    struct PadCase {
        const char* name;
        uint8_t last;
        uint8_t beforeLast;
        bool accepted;
    };
    const PadCase pads[] = {
        {"one byte", 1, 0x55, true},
        {"two equal", 2, 2, true},
        {"zero", 0, 0, false},
        {"seventeen", 17, 17, false},
        {"inconsistent", 2, 3, false},
    };
    for (const PadCase& p : pads) {
        std::vector<uint8_t> block(16, 0x55);
        // Set after the 0x55 fill, these two bytes alone decide whether the padding is well
        // formed.
        block[15] = p.last;
        block[14] = p.beforeLast;
        const std::vector<uint8_t> cipher = blockDecryptingTo(aes, block);
        EXPECT_EQ(aes.decrypt(cipher.data(), cipher.size(), kIv, out, outSize), p.accepted) << p.name;
    }
    const std::vector<uint8_t> cipher = blockDecryptingTo(aes, std::vector<uint8_t>(16, 16));
    EXPECT_TRUE(aes.decrypt(cipher.data(), cipher.size(), kIv, out, outSize));
    EXPECT_EQ(outSize, 0u) << "a whole block of padding";
    EXPECT_FALSE(aes.decrypt(cipher.data(), 0, kIv, out, outSize)) << "empty";
    EXPECT_FALSE(aes.decrypt(cipher.data(), 15, kIv, out, outSize)) << "not whole blocks";
    aes.clearKey();
    EXPECT_FALSE(aes.decrypt(cipher.data(), cipher.size(), kIv, out, outSize)) << "key cleared";
}

TEST(CryptoRandom, FillsAndWipes)
{
    uint8_t a[32] = {};
    uint8_t b[32] = {};
    ASSERT_TRUE(qx::crypto::fillRandom(a, sizeof a));
    ASSERT_TRUE(qx::crypto::fillRandom(b, sizeof b));
    EXPECT_NE(std::vector<uint8_t>(a, a + 32), std::vector<uint8_t>(b, b + 32));
    qx::crypto::wipe(a, sizeof a);
    EXPECT_EQ(std::vector<uint8_t>(a, a + 32), std::vector<uint8_t>(32, 0));
}
