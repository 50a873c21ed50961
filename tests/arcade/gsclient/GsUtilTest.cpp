#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <zlib.h>

#include "arcade/gsclient/UtilAes.h"
#include "arcade/gsclient/UtilLog.h"
#include "arcade/gsclient/UtilModuleContext.h"
#include "arcade/gsclient/UtilZlib.h"

namespace {

class CountedModule : public util::ModuleContext {
public:
    explicit CountedModule(bool counted, int32_t startResult = 0)
        : util::ModuleContext(counted, 1), m_startResult(startResult)
    {
    }
    static int32_t s_users;
    static int32_t s_starts;
    static int32_t s_stops;

protected:
    int32_t* userCount() override { return &s_users; }
    int32_t initializeModule() override { return ++s_starts, m_startResult; }
    int32_t terminateModule() override { return ++s_stops, 0; }

private:
    int32_t m_startResult;
};

int32_t CountedModule::s_users = 0;
int32_t CountedModule::s_starts = 0;
int32_t CountedModule::s_stops = 0;

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

}

TEST(GsModuleContext, OnlyTheFirstUserStartsAndTheLastStops)
{
    CountedModule::s_users = CountedModule::s_starts = CountedModule::s_stops = 0;
    CountedModule a(true);
    CountedModule b(true);
    EXPECT_EQ(a.initialize(false), 0);
    EXPECT_EQ(a.initialize(false), -4) << "twice";
    EXPECT_EQ(b.initialize(false), 0);
    EXPECT_EQ(CountedModule::s_starts, 1);
    EXPECT_EQ(CountedModule::s_users, 2);
    EXPECT_EQ(a.terminate(), 0);
    EXPECT_EQ(CountedModule::s_stops, 0);
    EXPECT_EQ(a.terminate(), -4) << "not initialised";
    EXPECT_EQ(b.terminate(), 0);
    EXPECT_EQ(CountedModule::s_stops, 1);
    EXPECT_EQ(CountedModule::s_users, 0);

    CountedModule failing(true, -1);
    EXPECT_EQ(failing.initialize(false), -1);
    EXPECT_FALSE(failing.isInitialized());
    EXPECT_THROW(failing.initialize(true), std::runtime_error);
    EXPECT_EQ(CountedModule::s_users, 0);
}

TEST(GsZlib, RoundTripsInChunksAndRefusesBadStreams)
{
    util::compression::Zlib zlib;
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "\"save\":" + std::to_string(i * 7919 % 1000) + ",";
    const std::vector<uint8_t> in = bytesOf(text);
    for (const size_t chunk : {size_t(1000), size_t(1) << 20}) {
        std::vector<uint8_t> packed(compressBound(in.size()));
        size_t packedSize = packed.size();
        ASSERT_EQ(zlib.compress(in.data(), in.size(), packed.data(), packedSize, chunk), 0);
        // The same bytes as zlib's own one-call level 6.
        std::vector<uint8_t> reference(compressBound(in.size()));
        uLongf referenceSize = reference.size();
        ASSERT_EQ(compress2(reference.data(), &referenceSize, in.data(), in.size(), 6), Z_OK);
        EXPECT_EQ(std::vector<uint8_t>(packed.begin(), packed.begin() + packedSize),
                  std::vector<uint8_t>(reference.begin(), reference.begin() + referenceSize));
        std::vector<uint8_t> out(in.size());
        size_t outSize = out.size();
        ASSERT_EQ(zlib.uncompress(packed.data(), packedSize, out.data(), outSize, chunk), 0);
        EXPECT_EQ(outSize, in.size());
        EXPECT_EQ(out, in);

        size_t small = in.size() - 1;
        EXPECT_EQ(zlib.uncompress(packed.data(), packedSize, out.data(), small, chunk), -3) << "output too small";
        size_t room = out.size();
        EXPECT_EQ(zlib.uncompress(packed.data(), packedSize / 2, out.data(), room, chunk), -1) << "truncated";
        std::vector<uint8_t> corrupt(packed.begin(), packed.begin() + packedSize);
        corrupt[0] ^= 0xFF;
        room = out.size();
        EXPECT_EQ(zlib.uncompress(corrupt.data(), corrupt.size(), out.data(), room, chunk), -1) << "bad header";
    }
    size_t size = 16;
    uint8_t buf[16];
    EXPECT_EQ(zlib.compress(nullptr, 4, buf, size, 16), -2);
    EXPECT_EQ(zlib.compress(buf, 0, buf, size, 16), -2);
    EXPECT_EQ(zlib.cancel(), 0);
}

TEST(GsAes, RoundTripsEveryPaddingLengthAndReportsItsCodes)
{
    util::crypt::Aes aes;
    const uint8_t iv[16] = {1, 1, 0, 1, 'T', 'E', 'S', 'T', 0, 0, 0, 0, 9, 9, 9, 9};
    uint8_t buffer[64] = {};
    size_t size = sizeof buffer;
    EXPECT_EQ(aes.encryptCbc(buffer, 4, buffer, size, iv), -4) << "no key";
    EXPECT_EQ(aes.encryptCbc(nullptr, 4, buffer, size, iv), -2);
    std::vector<uint8_t> key(32, 0x42);
    EXPECT_EQ(aes.key().setKey(key.data(), 31), -5);
    ASSERT_EQ(aes.key().setKey(key.data(), key.size()), 0);
    for (size_t length = 16; length <= 31; ++length) {
        std::vector<uint8_t> plain(length, static_cast<uint8_t>(length));
        size_t needed = 0;
        ASSERT_EQ(aes.encryptCbc(plain.data(), length, nullptr, needed, iv), 0);
        EXPECT_EQ(needed, 32u) << "padding of " << 32 - length;
        std::vector<uint8_t> cipher(needed);
        size_t small = needed - 1;
        EXPECT_EQ(aes.encryptCbc(plain.data(), length, cipher.data(), small, iv), -3);
        ASSERT_EQ(aes.encryptCbc(plain.data(), length, cipher.data(), needed, iv), 0);
        std::vector<uint8_t> back(cipher.size());
        size_t backSize = back.size() - 1;
        EXPECT_EQ(aes.decryptCbc(cipher.data(), cipher.size(), back.data(), backSize, iv), -3);
        backSize = back.size();
        ASSERT_EQ(aes.decryptCbc(cipher.data(), cipher.size(), back.data(), backSize, iv), 0);
        back.resize(backSize);
        EXPECT_EQ(back, plain);
        cipher[16] ^= 1;
        backSize = cipher.size();
        EXPECT_EQ(aes.decryptCbc(cipher.data(), cipher.size(), back.data(), backSize, iv), -1)
            << "a changed last block breaks its padding";
    }
}

TEST(GsLog, LinesGoToTheCallbackWithThePrefixAndAreCut)
{
    std::vector<std::string> lines;
    util::setLogCallback([&lines](const char* line) { lines.push_back(line); });
    util::report("zn::tarvo::HttpData::makeRequestData", 12, "ERROR: %s\n", "x");
    util::logf("%s", std::string(2000, 'a').c_str());
    util::setLogCallback(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "zn::tarvo::HttpData::makeRequestData: Line12  ERROR: x\n");
    EXPECT_EQ(lines[1].size(), 1023u);
}
