#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "arcade/gsclient/ImplCurl.h"

namespace {

// A loopback port that nothing listens on: the low ports need root to bind.
const std::string kClosedUrl = "http://127.0.0.1:1/api/server/alive";

void setUp(impl::Curl& curl)
{
    ASSERT_EQ(curl.setUserAgent("TarvoGS/SDTK/ABCDEFGHIJK"), 0);
    ASSERT_EQ(curl.setContentType("Content-Type: application/octet-stream"), 0);
    ASSERT_EQ(curl.setConnectTimeout(2), 0);
}

// Updates until the request finishes (a refused connect ends at once).
int32_t waitResult(impl::Curl& curl, uint8_t id, int32_t& http)
{
    for (int i = 0; i < 20000; ++i) {
        EXPECT_EQ(curl.update(), 0);
        const int32_t result = curl.getResult(id, http);
        if (result != -2)
            return result;
    }
    return -2;
}

}

TEST(GsTransport, RefusesBadArgumentsAndMissingSettings)
{
    impl::Curl curl;
    const uint8_t data[4] = {1, 1, 0, 0};
    std::vector<uint8_t> reply;
    EXPECT_EQ(curl.setUserAgent(""), -3);
    EXPECT_EQ(curl.setContentType(""), -3);
    EXPECT_EQ(curl.setConnectTimeout(0), -3);
    EXPECT_EQ(curl.post(0, kClosedUrl, data, sizeof data, &reply), -4) << "no headers yet";
    setUp(curl);
    EXPECT_EQ(curl.post(0, "", data, sizeof data, &reply), -3);
    EXPECT_EQ(curl.post(0, kClosedUrl, nullptr, 4, &reply), -3);
    EXPECT_EQ(curl.post(0, kClosedUrl, data, 0, &reply), -3);
    int32_t http = -1;
    EXPECT_EQ(curl.getResult(0, http), -3) << "never posted";
    EXPECT_EQ(curl.update(), 0) << "nothing in flight";
}

TEST(GsTransport, SixSlotsOneIdEachAndOneResultPerPost)
{
    impl::Curl curl;
    setUp(curl);
    const uint8_t data[4] = {1, 1, 0, 0};
    std::vector<uint8_t> replies[7];
    for (uint8_t id = 0; id < 6; ++id)
        ASSERT_EQ(curl.post(id, kClosedUrl, data, sizeof data, &replies[id]), 0);
    EXPECT_EQ(curl.post(3, kClosedUrl, data, sizeof data, &replies[6]), -2) << "repeated id";
    EXPECT_EQ(curl.post(6, kClosedUrl, data, sizeof data, &replies[6]), -5) << "seventh";
    int32_t http = -1;
    EXPECT_EQ(curl.getResult(0, http), -2) << "not driven yet";
    for (uint8_t id = 0; id < 6; ++id) {
        EXPECT_EQ(waitResult(curl, id, http), -7) << "refused connection, id " << int(id);
        EXPECT_EQ(http, 0);
        EXPECT_EQ(curl.getResult(id, http), -3) << "taken twice";
    }
    EXPECT_EQ(curl.post(6, kClosedUrl, data, sizeof data, &replies[6]), 0) << "slots free again";
}

TEST(GsTransport, OnlyPlainHttpIsSpoken)
{
    impl::Curl curl;
    setUp(curl);
    const uint8_t data[4] = {1, 1, 0, 0};
    std::vector<uint8_t> reply;
    for (const char* url : {"file:///etc/passwd", "https://127.0.0.1:1/", "ftp://127.0.0.1:1/"}) {
        ASSERT_EQ(curl.post(0, url, data, sizeof data, &reply), 0) << url;
        int32_t http = -1;
        EXPECT_EQ(waitResult(curl, 0, http), -9) << url;
        EXPECT_TRUE(reply.empty()) << url;
    }
}
