/*
 * Checks how RMemfsArchive finds and reads package entries whose bytes lie inline in the document
 * or in a separate body file. Most packages come from RMemfsWriter; shapes it does not make are
 * written as JSON text and turned into a binary document. For separate bodies, bodyPath or the
 * test itself opens the body file, and the reader then takes the entry's range from it. Header,
 * alignment, range and compressed data are each bent in turn, and the expected answer is then null
 * or false, never partial bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RByteWriter.h"
#include "engine/data/RJsonParser.h"
#include "engine/fs/RFile.h"
#include "engine/fs/RMemfsArchive.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tools/rson/RRsonWriter.h"

namespace {

class RMemfsArchiveTest : public FsTestRoot {
protected:
    // Covers a name with an rson extension, a plain body, a packed one and an empty one. The 500
    // equal letters are stored packed, so reading them back also tests the unpacking.
    static RMemfsWriter sampleWriter()
    {
        RMemfsWriter writer;
        writer.add(u"/fontdata.rson", std::string("font bytes"));
        writer.add(u"/sub/plain.txt", std::string("plain"));
        writer.add(u"/sub/packed.txt", std::string(500, 'q'), true);
        writer.add(u"/empty.bin", std::string());
        return writer;
    }

    // A package document written from rson text, for shapes the writer
    // does not make.
    static rs_ptr<RMemBlock> documentFromText(const std::string& text)
    {
        std::u16string error;
        const RJsonValue root = RJsonParser::parse(text.data(), text.size(), &error);
        // Guards the test's own text: a typing slip would otherwise give an unreadable document,
        // and the cases that expect null would pass for the wrong reason.
        EXPECT_TRUE(error.empty());
        return RRsonWriter::writeBlock(root);
    }

    static rs_ptr<RMemBlock> read(const rs_ptr<RMemBlock>& document, RFile* body, const std::u16string& path)
    {
        // Entries that need memory of their own get it from the heap block's create function. The
        // body may be null when the bytes are inline.
        return RMemfsArchive::readEntry(document, body, RMemBlock_heap::create, path);
    }
};

}

TEST_F(RMemfsArchiveTest, InlineBodiesInBothForms)
{
    for (bool binary : {true, false}) {
        RMemfsWriter::Options options;
        options.binary = binary;
        const rs_ptr<RMemBlock> document = blockOf(sampleWriter().write(options).document);
        EXPECT_FALSE(RMemfsArchive::hasSeparateBody(document));
        EXPECT_TRUE(RMemfsArchive::exists(document, u"/fontdata.rson"));
        EXPECT_TRUE(RMemfsArchive::exists(document, u"fontdata.rson"));
        EXPECT_FALSE(RMemfsArchive::exists(document, u"/missing"));
        // An empty name must not match the folder or the first entry.
        EXPECT_FALSE(RMemfsArchive::exists(document, u""));
        EXPECT_EQ(text(read(document, nullptr, u"fontdata.rson")), "font bytes");
        EXPECT_EQ(text(read(document, nullptr, u"/sub/plain.txt")), "plain");
        EXPECT_EQ(text(read(document, nullptr, u"/sub/packed.txt")), std::string(500, 'q'));
        // rson text has no empty binary: its "$binary" of nothing reads as null.
        EXPECT_EQ(text(read(document, nullptr, u"/empty.bin")), binary ? "" : "<null>");
        EXPECT_FALSE(read(document, nullptr, u"/missing"));
    }
}

TEST_F(RMemfsArchiveTest, InlineBodyOfABinaryDocumentIsASliceOfIt)
{
    const rs_ptr<RMemBlock> document = blockOf(sampleWriter().write(RMemfsWriter::Options()).document);
    const rs_ptr<RMemBlock> entry = read(document, nullptr, u"/sub/plain.txt");
    ASSERT_TRUE(entry);
    // The entry's bytes must lie inside the document's own memory, so they were not copied. This
    // uses the unpacked entry, since a packed one has to be expanded elsewhere.
    EXPECT_GE(entry->data(), document->data());
    EXPECT_LE(entry->data() + entry->size(), document->data() + document->size());
}

TEST_F(RMemfsArchiveTest, SeparateBodyWithAlignment16IsByteExact)
{
    RMemfsWriter writer;
    std::vector<std::string> bodies;
    for (int i = 0; i < 9; ++i) {
        std::string bytes;
        // Lengths run from 1 to 297 bytes in steps of 37, none of them a multiple of 16 except the
        // 112 of entry 3. Offsets that ignore the padding between entries would therefore return
        // the wrong bytes.
        for (int k = 0; k < i * 37 + 1; ++k)
            bytes.push_back(static_cast<char>((i * 13 + k * 7) & 0xFF));
        bodies.push_back(bytes);
        // Entries 0, 3 and 6 are packed, so both kinds alternate within one body file.
        writer.add(u"/e" + std::u16string(1, static_cast<char16_t>(u'0' + i)), bytes, i % 3 == 0);
    }
    RMemfsWriter::Options options;
    options.separateBody = true;
    options.alignBytes = 16;
    putPackage("/pkg/se.memfs", writer, options);
    EXPECT_TRUE(std::filesystem::exists(root() / "pkg/se.membody"));

    RFileLoadOptions load;
    const rs_ptr<RMemBlock> document = RFile::loadWhole(load, u"/pkg/se.memfs");
    ASSERT_TRUE(document);
    ASSERT_TRUE(RMemfsArchive::hasSeparateBody(document));
    RFile body;
    // Opens the body file into the given RFile, taking the package's path with .memfs replaced by
    // .membody.
    ASSERT_TRUE(RMemfsArchive::bodyPath(document, u"/pkg/se.memfs", body));
    EXPECT_EQ(body.path(), u"/pkg/se.membody");
    for (int i = 0; i < 9; ++i) {
        const std::u16string name = u"/e" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        const rs_ptr<RMemBlock> entry = read(document, &body, name);
        ASSERT_TRUE(entry) << i;
        EXPECT_EQ(text(entry), bodies[static_cast<size_t>(i)]) << i;
        // Only bodies stored as they are must keep the package's alignment; packed ones are
        // expanded into a new block and are not checked.
        if (i % 3 != 0) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(entry->data()) % 16, 0u) << i;
        }
    }
    // Without its open body file a separate body cannot be read.
    EXPECT_FALSE(read(document, nullptr, u"/e1"));
    body.close();
    EXPECT_FALSE(read(document, &body, u"/e1"));
}

TEST_F(RMemfsArchiveTest, ExtractRequestsTheBodyAndReturnsAtOnce)
{
    RMemfsWriter writer;
    writer.add(u"/bgm.ogg", std::string(4000, 's'));
    RMemfsWriter::Options options;
    options.separateBody = true;
    putPackage("/snd/bgm.memfs", writer, options);
    RFileLoadOptions load;
    const rs_ptr<RMemBlock> document = RFile::loadWhole(load, u"/snd/bgm.memfs");
    RFile body;
    ASSERT_TRUE(RMemfsArchive::bodyPath(document, u"/snd/bgm.memfs", body));
    // The block is returned with its read still under way, so the body file and the block must
    // both stay alive until waitIo returns.
    const rs_ptr<RMemBlock> block = RMemfsArchive::extract(u"bgm.ogg", document, &body, RMemBlock_heap::create);
    ASSERT_TRUE(block);
    ASSERT_TRUE(body.waitIo());
    EXPECT_EQ(text(block), std::string(4000, 's'));
}

TEST_F(RMemfsArchiveTest, HeaderDecidesWhetherThereAreEntries)
{
    struct Case {
        const char* name;
        std::u16string fileType;
        int32_t version;
        bool readable;
    };
    // Version 102 and older ones are read, while 103 is refused because it is newer than the
    // reader knows. The file type must match as well. A refused document acts as if it had no
    // entries.
    const Case cases[] = {
        {"current", u"qxlib/memfs", 102, true},
        {"older", u"qxlib/memfs", 100, true},
        {"newer", u"qxlib/memfs", 103, false},
        {"other type", u"qxlib/other", 102, false},
    };
    for (const Case& c : cases) {
        RMemfsWriter::Options options;
        options.fileType = c.fileType;
        options.version = c.version;
        const rs_ptr<RMemBlock> document = blockOf(sampleWriter().write(options).document);
        EXPECT_EQ(RMemfsArchive::exists(document, u"/fontdata.rson"), c.readable) << c.name;
        EXPECT_EQ(static_cast<bool>(read(document, nullptr, u"/fontdata.rson")), c.readable) << c.name;
    }
}

TEST_F(RMemfsArchiveTest, AlignBytesWithoutTheAtTakesTheDefault)
{
    RMemfsWriter writer;
    writer.add(u"/a", std::string("abc"));
    writer.add(u"/b", std::string("defgh"));
    RMemfsWriter::Options options;
    options.separateBody = true;
    options.alignBytes = 64;
    // Writes the alignment under a key without '@', which the reader does not take as its
    // alignment setting, so the 64 has no effect on the blocks checked below.
    options.alignKeyWithoutAt = true;
    putPackage("/p/w.memfs", writer, options);
    RFileLoadOptions load;
    const rs_ptr<RMemBlock> document = RFile::loadWhole(load, u"/p/w.memfs");
    RFile body;
    ASSERT_TRUE(RMemfsArchive::bodyPath(document, u"/p/w.memfs", body));
    // Default alignment 1, read from the body file with 4.
    for (const char16_t* name : {u"/a", u"/b"}) {
        const rs_ptr<RMemBlock> entry = read(document, &body, name);
        ASSERT_TRUE(entry);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(entry->data()) % 4, 0u);
    }
    EXPECT_EQ(text(read(document, &body, u"/b")), "defgh");
}

TEST_F(RMemfsArchiveTest, SeparateBodyEntryShapes)
{
    put("/shape/s.membody", "0123456789");
    struct Case {
        const char* entry;
        const char* expected;
    };
    // An entry is [offset, size] with an optional third element; two or three elements are
    // accepted, and they must be whole numbers, not strings. [10, 0] lies exactly at the end of
    // the ten bytes and gives an empty block, but [11, 0] starts past it and gives null. [8, 3]
    // would end at 11. Two values of 2147483647 add up to 4294967294, which does not fit an
    // int32_t, so the range check must not wrap around.
    const Case cases[] = {
        {"[2, 3]", "234"},
        {"[2, 3, 7]", "234"},
        {"[0, 10]", "0123456789"},
        {"[10, 0]", ""},
        {"[2, 3, 7, 9]", nullptr},
        {"[2]", nullptr},
        {"[]", nullptr},
        {"5", nullptr},
        {"[\"2\", 3]", nullptr},
        {"[-1, 3]", nullptr},
        {"[2, -3]", nullptr},
        {"[8, 3]", nullptr},
        {"[11, 0]", nullptr},
        {"[0, 2147483647]", nullptr},
        {"[2147483647, 2147483647]", nullptr},
    };
    RFile body;
    ASSERT_TRUE(body.reopen(u"/shape/s.membody", RFileMode::kReadRoot));
    for (const Case& c : cases) {
        const rs_ptr<RMemBlock> document = documentFromText(
            std::string(R"({"@fileType": "qxlib/memfs", "@version": 102, "hasSeparateBody": true, "path": {"/x": )")
            + c.entry + "}}");
        const rs_ptr<RMemBlock> entry = read(document, &body, u"/x");
        if (c.expected) {
            // A null block reads as "<null>", so the empty block expected for [10, 0] cannot be
            // confused with a failure.
            EXPECT_EQ(text(entry), c.expected) << c.entry;
        } else {
            EXPECT_FALSE(entry) << c.entry;
        }
    }
}

TEST_F(RMemfsArchiveTest, AlignmentsAreRoundedUpAndOnlyUnservableOnesRefuseThePackage)
{
    put("/al/a.membody", "0123456789");
    RFile body;
    ASSERT_TRUE(body.reopen(u"/al/a.membody", RFileMode::kReadRoot));
    struct Case {
        const char* align;
        uint32_t servedAlignment; // 0: the whole package reads as empty
    };
    // The second number is the least the address must be divisible by: 12 asks for 4, 24 for 8,
    // and 4093 is rounded up to 4096. Zero, negative and non-number values fall back to 4.
    // Anything above 4096 cannot be served and refuses the package.
    const Case cases[] = {{"0", 4},    {"-5", 4},   {"2", 4},      {"8", 8},         {"12", 4},
                          {"20", 4},   {"24", 8},   {"4093", 4096}, {"4096", 4096},   {"\"16\"", 4},
                          {"4097", 0}, {"8192", 0}, {"2147483647", 0}};
    for (const Case& c : cases) {
        const rs_ptr<RMemBlock> document = documentFromText(
            std::string(R"({"@fileType": "qxlib/memfs", "@version": 102, "hasSeparateBody": true, "@alignBytes": )")
            + c.align + R"(, "path": {"/x": [1, 4]}})");
        const rs_ptr<RMemBlock> entry = read(document, &body, u"/x");
        EXPECT_EQ(text(entry), c.servedAlignment ? "1234" : "<null>") << c.align;
        EXPECT_EQ(RMemfsArchive::exists(document, u"/x"), c.servedAlignment != 0) << c.align;
        // A refused package must look empty in every query, so it does not even report a separate
        // body.
        EXPECT_EQ(RMemfsArchive::hasSeparateBody(document), c.servedAlignment != 0) << c.align;
        // A refused package has the alignment 0, so this check also keeps the modulo from dividing
        // by zero.
        if (entry) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(entry->data()) % c.servedAlignment, 0u) << c.align;
        }
    }
}

TEST_F(RMemfsArchiveTest, BrokenPackagesFailCleanly)
{
    const std::vector<uint8_t> good = sampleWriter().write(RMemfsWriter::Options()).document;
    // Every truncation of a binary package reads as no package or as one
    // whose entries are whole or missing.
    for (size_t length = 0; length < good.size(); length += 7) {
        const rs_ptr<RMemBlock> document = blockOf(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(length)));
        const rs_ptr<RMemBlock> entry = read(document, nullptr, u"/sub/packed.txt");
        if (entry) {
            EXPECT_EQ(text(entry), std::string(500, 'q'));
        }
        // Either answer is right for a shortened document, so the result is not compared; the call
        // only has to return.
        RMemfsArchive::exists(document, u"/fontdata.rson");
    }
    EXPECT_FALSE(RMemfsArchive::exists(nullptr, u"/x"));
    EXPECT_FALSE(read(nullptr, nullptr, u"/x"));
    EXPECT_FALSE(read(blockOf({'n', 'o', 't', ' ', 'j', 's', 'o', 'n'}), nullptr, u"/x"));
}

TEST_F(RMemfsArchiveTest, CorruptRZEntriesFailCleanly)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> body;
    };
    // An RZ body starts with 'R', 'Z' and a big-endian 32-bit unpacked size, followed by the
    // stream. The size here is close to 4 GiB and would be -16 as an int32_t, so it must not be
    // trusted for an allocation.
    RByteWriter huge;
    huge.u8('R');
    huge.u8('Z');
    huge.u32be(0xFFFFFFF0u);
    huge.bytes("\x78\x9c\x03\x00", 4);
    const Case cases[] = {
        {"header only", {'R', 'Z', 0, 0, 0, 9}},
        {"garbage stream", {'R', 'Z', 0, 0, 0, 4, 1, 2, 3, 4, 5}},
        {"huge stated size", huge.buffer()},
    };
    for (const Case& c : cases) {
        std::string bytes(c.body.begin(), c.body.end());
        RMemfsWriter inline_;
        // Added without the packing flag, yet the read must fail: the reader recognises an RZ body
        // from its first bytes, not from a mark in the entry.
        inline_.add(u"/z", bytes);
        EXPECT_FALSE(read(blockOf(inline_.write(RMemfsWriter::Options()).document), nullptr, u"/z")) << c.name;

        // The same bytes again as a separate body, because those are read from a file first and
        // unpacked afterwards.
        put("/rz/z.membody", bytes);
        const rs_ptr<RMemBlock> document = documentFromText(
            R"({"@fileType": "qxlib/memfs", "hasSeparateBody": true, "path": {"/z": [0, )"
            + std::to_string(bytes.size()) + "]}}");
        RFile body;
        ASSERT_TRUE(body.reopen(u"/rz/z.membody", RFileMode::kReadRoot));
        EXPECT_FALSE(read(document, &body, u"/z")) << c.name;
    }
    // A truncated RZ body of a good package.
    RMemfsWriter writer;
    writer.add(u"/t", std::string(2000, 't'), true);
    RMemfsWriter::Options options;
    options.separateBody = true;
    const RMemfsWriter::Package package = writer.write(options);
    // The document still states the full size while the file lacks its last three bytes, so the
    // read must give null instead of a partly unpacked text.
    put("/tr/t.membody", std::string(package.body.begin(), package.body.end() - 3));
    RFile body;
    ASSERT_TRUE(body.reopen(u"/tr/t.membody", RFileMode::kReadRoot));
    EXPECT_FALSE(read(blockOf(package.document), &body, u"/t"));
}
