/*
 * Checks a texture table keyed by name: how names hash, what adding and looking up return, and who
 * holds references. add returns a slot index and get hands back the texture of a name, so the
 * tests compare slots, pointers and reference counts after a few calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/RTextureServer.h"

TEST(RTextureServerTest, NamesHashToTheirBuckets)
{
    // The values fit doubling the hash, XORing in the next byte and taking the magnitude modulo
    // 255: "abc" goes 97, 160, 291, and 291 - 255 is 36.
    struct Case {
        std::string name;
        uint32_t bucket;
    };
    // Bytes above 127 count negative; '@' doubled 25 times is the sign bit
    // alone, whose magnitude still fits 32 unsigned bits.
    const Case cases[] = {
        {"a", 97},     {"ab", 160},        {"abc", 36},
        {"", 0},       {"\xFF", 1},        {"\x80\x01", 0},
        {std::string("@") + std::string(25, '\0'), 128},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RTextureServer::bucketOf(c.name), c.bucket) << c.name;
}

TEST(RTextureServerTest, ANameKeepsItsFirstTexture)
{
    RTextureServer server(4);
    const rs_ptr<RTexture> first(new RTexture());
    const rs_ptr<RTexture> second(new RTexture());
    EXPECT_EQ(server.add("/model/a.rtex", first), 0);
    EXPECT_EQ(server.add("/model/b.rtex", second), 1);
    EXPECT_EQ(server.add("/model/a.rtex", second), 0);
    EXPECT_EQ(server.get("/model/a.rtex"), first);
    EXPECT_EQ(server.get("/model/b.rtex"), second);
    // Both adds of the name count as uses; the get in between does not.
    EXPECT_EQ(server.useCount(0), 2);
    EXPECT_EQ(server.used(), 2);
    // Names are case-sensitive.
    EXPECT_FALSE(server.get("/model/A.rtex"));
    ASSERT_NE(server.find("/model/b.rtex"), nullptr);
    EXPECT_EQ(server.find("/model/b.rtex")->slot, 1);
    EXPECT_EQ(server.find("/model/c.rtex"), nullptr);
}

TEST(RTextureServerTest, AFullServerRefusesNewNames)
{
    RTextureServer server(128);
    const rs_ptr<RTexture> texture(new RTexture());
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(server.add("t" + std::to_string(i), texture), i);
    const rs_ptr<RTexture> extra(new RTexture());
    EXPECT_EQ(server.add("t128", extra), RTextureServer::kNoSlot);
    EXPECT_FALSE(server.get("t128"));
    // Only its own keep-alive reference and ours.
    EXPECT_EQ(extra->refCount(), 2);
    // A full table still answers for a name it already holds.
    EXPECT_EQ(server.add("t5", extra), 5);

    RTextureServer none(0);
    EXPECT_EQ(none.add("a", texture), RTextureServer::kNoSlot);
    EXPECT_FALSE(none.get("a"));
}

TEST(RTextureServerTest, TheServerReleasesItsTextures)
{
    const rs_ptr<RTexture> texture(new RTexture());
    rs_ptr<RTextureServer> server(new RTextureServer(2));
    server->add("a", texture);
    // Ours, the keep-alive reference and the server's; adding the name again takes no fourth.
    EXPECT_EQ(texture->refCount(), 3);
    server->add("a", texture);
    EXPECT_EQ(texture->refCount(), 3);
    server.reset();
    EXPECT_EQ(texture->refCount(), 2);
}
