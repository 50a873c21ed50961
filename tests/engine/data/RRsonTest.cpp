/*
 * Checks the binary form of the value tree from both ends: hand-made element bytes and builder
 * output test how the reader decodes them, and trees sent through the document writer must come
 * back equal. Parsed containers are mostly views into the block, looked up by key hash or by
 * offset, so several tests read the same child through both lookup and iterator. The rest covers
 * bad input, where a broken header refuses the document and a broken element reads as Null, and
 * the limit of 512 nested levels.
 */
#include "engine/data/RRson.h"

#include <gtest/gtest.h>

#include <map>

#include "JsonTestUtil.h"
#include "engine/data/RCrc16.h"
#include "engine/data/RJsonUtil.h"
#include "engine/data/RJsonWriter.h"
#include "tools/rson/RRsonBuilder.h"
#include "tools/rson/RRsonWriter.h"

using qx::test::blockOf;
using qx::test::jsonEqual;

namespace {

// Goes straight to the binary parser, without the fallback to text that RJsonUtil::parse has, so a
// refused document shows up as a falsy value.
RJsonValue parseBytes(const std::vector<uint8_t>& bytes) { return RRson::parseDocument(blockOf(bytes)); }

// A document whose root is the given element bytes.
RJsonValue rootOf(std::initializer_list<uint8_t> element, RTextEncoding encoding = RTextEncoding::UTF16LE)
{
    RRsonBuilder b(encoding);
    const std::vector<uint8_t> bytes(element);
    // The builder supplies the header and finish records where the root lies, so a test only has
    // to spell out the element itself.
    const uint32_t root = b.raw(bytes);
    return parseBytes(b.finish(root));
}

// Reads every value, key and binary of a tree, down to a depth. Corrupt
// containers may share children, so a budget bounds the visits.
void touch(const RJsonValue& v, int depth, int& budget)
{
    // The budget is shared by the whole walk through its reference, so it limits total visits and
    // not those of one branch. Depth alone would not do, since children shared at several levels
    // multiply the paths.
    if (depth <= 0 || --budget < 0)
        return;
    v.toString();
    if (const rs_ptr<RMemBlock> b = v.binary())
        (void)b->data()[b->size() ? b->size() - 1 : 0];
    RJsonValue::ArrayIterator it = v.arrayBegin();
    for (int32_t i = 0; i < v.count() && v.type() == RJsonValue::Array; ++i) {
        // The iterator and at(i) reach the same element in two ways, and both must stay inside the
        // block.
        touch((it++).value(), depth - 1, budget);
        v.at(i);
    }
    if (v.type() == RJsonValue::Table) {
        for (auto t = v.tableBegin(), end = v.tableEnd(); !(t == end); ++t) {
            // Looks the key up by hash although the iterator already has the value, so that
            // corrupt index entries go through the search as well.
            v.get(t.key());
            touch(t.value(), depth - 1, budget);
        }
    }
}

TEST(RRson, SmallNumbersAndKindBytes)
{
    // Both one-byte ints fit the low four bits less 3: 7 - 3 = 4 and 2 - 3 = -1.
    EXPECT_EQ(rootOf({0x47}).toInt(), 4);
    EXPECT_EQ(rootOf({0x42}).toInt(), -1);
    EXPECT_EQ(rootOf({0x65}).toReal(), 0.1f);
    EXPECT_EQ(rootOf({0x67}).toReal(), 0.5f);
    // The low three bits of the first byte are the top of an 11-bit two's complement number: 4 and
    // 0x05 make 0x405 = 1029, and 1029 - 2048 = -1019. The three-byte form works alike with 19
    // bits.
    EXPECT_EQ(rootOf({0x4C, 0x05}).toInt(), -1019);
    EXPECT_EQ(rootOf({0x4B, 0xFF}).toInt(), 1023);
    EXPECT_EQ(rootOf({0x54, 0x00, 0x00}).toInt(), -262144);
    EXPECT_EQ(rootOf({0x53, 0xFF, 0xFF}).toInt(), 262143);
    // Four payload bytes hold the whole int, highest byte first. The expected value is written as
    // a subtraction because 2147483648 is no int literal.
    EXPECT_EQ(rootOf({0x58, 0x80, 0x00, 0x00, 0x00}).toInt(), -2147483647 - 1);
    const RJsonValue one = rootOf({0x7B, 0x3F, 0x80, 0x00, 0x00});
    EXPECT_EQ(one.type(), RJsonValue::Real);
    EXPECT_EQ(one.toReal(), 1.0f);
    EXPECT_EQ(rootOf({0x70}).type(), RJsonValue::Real);
    EXPECT_EQ(rootOf({0x70}).toReal(), 0.0f);
    EXPECT_EQ(rootOf({0x68}).toReal(), 0.0f);
    EXPECT_EQ(rootOf({0x21}).type(), RJsonValue::Bool);
    EXPECT_TRUE(rootOf({0x21}).toBool());
    EXPECT_TRUE(rootOf({0x3F}).toBool());
    EXPECT_FALSE(rootOf({0x20}).toBool());
    EXPECT_EQ(rootOf({0x00}).type(), RJsonValue::Null);
    // Cut-off payloads read as Null.
    EXPECT_EQ(rootOf({0x4C}).type(), RJsonValue::Null);
    EXPECT_EQ(rootOf({0x7B, 0x3F}).type(), RJsonValue::Null);
}

TEST(RRson, StringElements)
{
    RRsonBuilder b;
    // The length byte counts bytes without the terminator: 11 characters of two bytes make 22, or
    // 0x16.
    std::vector<uint8_t> element = {0x88, 0x16};
    for (char16_t c : std::u16string(u"hello world"))
        element.insert(element.end(), {static_cast<uint8_t>(c), 0});
    // The terminator is one full UTF-16 unit, so two zero bytes. Without it the element would read
    // as Null.
    element.insert(element.end(), {0, 0});
    const uint32_t root = b.raw(element);
    const RJsonValue v = parseBytes(b.finish(root));
    ASSERT_EQ(v.type(), RJsonValue::String);
    EXPECT_EQ(v.toString(), u"hello world");
    // This single byte is a complete empty string, with neither length nor terminator behind it.
    EXPECT_EQ(rootOf({0x80}).type(), RJsonValue::String);
    EXPECT_EQ(rootOf({0x80}).stringLength(), 0);
    // Length past the block, or a missing terminator: Null.
    EXPECT_EQ(rootOf({0x88, 0x10, 'a', 0}).type(), RJsonValue::Null);
    // The two bytes of "a" fit the stated length, but the block ends where the terminator should
    // be. The next case adds it and reads back.
    EXPECT_EQ(rootOf({0x88, 0x02, 'a', 0}).type(), RJsonValue::Null);
    EXPECT_EQ(rootOf({0x88, 0x02, 'a', 0, 0, 0}).toString(), u"a");
}

TEST(RRson, TypedAndOffsetArrays)
{
    RRsonBuilder b;
    const std::vector<int32_t> values = {7, 65535, 200, -5};
    const uint32_t i32 = b.intArray(values, RRsonBuilder::Typed::Int32);
    const uint32_t u16 = b.intArray(std::vector<int32_t>{1, 65535}, RRsonBuilder::Typed::UInt16);
    const uint32_t u8 = b.intArray(std::vector<int32_t>{0, 255}, RRsonBuilder::Typed::UInt8);
    const uint32_t f32 = b.floatArray(std::vector<float>{1.5f, -0.25f});
    const uint32_t s = b.string(u"x");
    // Offset 0 stands for a null child, so no element has to be written for it.
    const std::vector<uint32_t> kids = {s, 0, i32};
    const uint32_t o16 = b.offsetArray(kids, 2);
    const uint32_t o24 = b.offsetArray(kids, 3);
    const uint32_t o32 = b.offsetArray(kids, 4);
    const uint32_t root = b.offsetArray(std::vector<uint32_t>{i32, u16, u8, f32, o16, o24, o32});
    const RJsonValue v = parseBytes(b.finish(root));
    ASSERT_EQ(v.count(), 7);
    EXPECT_EQ(v.at(0).at(1).toInt(), 65535);
    EXPECT_EQ(v.at(0).at(3).toInt(), -5);
    // The array has four values, so index 4 is one past the end and reads as Null, not as an
    // error.
    EXPECT_EQ(v.at(0).at(4).type(), RJsonValue::Null);
    EXPECT_EQ(v.at(1).at(1).toInt(), 65535);
    EXPECT_EQ(v.at(2).at(1).toInt(), 255);
    EXPECT_EQ(v.at(3).at(0).type(), RJsonValue::Real);
    EXPECT_EQ(v.at(3).at(1).toReal(), -0.25f);
    // Children 4 to 6 hold the same three kids with offsets of 2, 3 and 4 bytes, so the width must
    // make no difference to what is read.
    for (int i = 4; i < 7; ++i) {
        const RJsonValue a = v.at(i);
        ASSERT_EQ(a.count(), 3);
        EXPECT_EQ(a.at(0).toString(), u"x");
        EXPECT_EQ(a.at(1).type(), RJsonValue::Null);
        EXPECT_EQ(a.at(2).count(), 4);
        RJsonValue::ArrayIterator it = a.arrayBegin();
        EXPECT_EQ((it++).value().toString(), u"x");
        EXPECT_EQ((it++).value().type(), RJsonValue::Null);
    }
    // Flags bytes as stored: 0x20 int32, 0x10 float, 0x01 / 0x02 / 0x00 offsets.
    const std::vector<uint8_t> bytes = b.finish(root);
    // The flags sit in the third byte, after the kind byte and a count short enough for one byte.
    EXPECT_EQ(bytes[i32 + 2], 0x20);
    EXPECT_EQ(bytes[f32 + 2], 0x10);
    EXPECT_EQ(bytes[o16 + 2], 0x01);
    EXPECT_EQ(bytes[o24 + 2], 0x02);
    EXPECT_EQ(bytes[o32 + 2], 0x00);
}

TEST(RRson, TableFlags)
{
    for (int flags = 0; flags < 4; ++flags) {
        RRsonBuilder b;
        const uint32_t one = b.integer(1000);
        const uint32_t text = b.string(u"text");
        // The member "none" has offset 0: it exists with a null value. Only the found flag tells
        // it from a key that is absent, since both read as Null.
        std::vector<RRsonBuilder::Member> members = {{u"one", one}, {u"text", text}, {u"none", 0}};
        // Bit 0 of the flags stands for a 4-byte first width and bit 1 for a 4-byte second one, so
        // flags 2 means widths 2 and 4.
        const uint32_t root = b.table(members, (flags & 1) ? 4 : 2, (flags & 2) ? 4 : 2);
        const std::vector<uint8_t> bytes = b.finish(root);
        EXPECT_EQ(bytes[root + 2], flags);
        const RJsonValue v = parseBytes(bytes);
        ASSERT_EQ(v.type(), RJsonValue::Table);
        ASSERT_TRUE(v.isPacked());
        EXPECT_EQ(v.count(), 3);
        EXPECT_EQ(v.get(u"one").toInt(), 1000);
        EXPECT_EQ(v.get(u"text").toString(), u"text");
        bool found = false;
        EXPECT_EQ(v.find(u"none", found).type(), RJsonValue::Null);
        EXPECT_TRUE(found);
        v.find(u"absent", found);
        EXPECT_FALSE(found);
        // Iteration follows the hash index.
        uint16_t last = 0;
        int n = 0;
        for (auto it = v.tableBegin(), end = v.tableEnd(); !(it == end); ++it, ++n) {
            const std::string key = RRson::encodeKey(RTextEncoding::UTF16LE, it.key());
            const uint16_t hash = RCrc16::compute(key.data(), key.size());
            // Equal neighbours are allowed because two keys can share a hash. The order matters
            // because members are found through it.
            EXPECT_LE(last, hash);
            last = hash;
            EXPECT_TRUE(jsonEqual(it.value(), v.get(it.key())));
        }
        EXPECT_EQ(n, 3);
    }
}

TEST(RRson, ThousandMembersFoundByHash)
{
    RJsonValue t;
    t.setTable();
    // The letter repeats every 26 members and the run of x grows by one each time, so the keys are
    // unique: 27 gives "memberBxx".
    for (int i = 0; i < 1000; ++i)
        t.set(u"member" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + std::u16string(i / 26 + 1, u'x'),
              RJsonValue(i));
    for (int e = 0; e <= 4; ++e) {
        RRsonWriter::Options options;
        options.encoding = static_cast<RTextEncoding>(e);
        const RJsonValue v = RJsonUtil::parse(RRsonWriter::writeBlock(t, options));
        ASSERT_TRUE(v.isPacked());
        ASSERT_EQ(v.count(), 1000);
        for (auto it = t.tableBegin(), end = t.tableEnd(); !(it == end); ++it)
            ASSERT_EQ(v.get(it.key()).toInt(), it.value().toInt()) << e;
        // The common start of the 1000 keys is no key itself and must not match one of them.
        EXPECT_EQ(v.get(u"member").type(), RJsonValue::Null);
    }
}

TEST(RRson, EqualHashesAreToldApart)
{
    // Two keys with one CRC-16, found by search.
    std::map<uint16_t, std::u16string> seen;
    std::u16string first;
    std::u16string second;
    // There are 65536 hash values, so 65537 distinct keys must contain a clash and the search
    // ends. By then the last unit has only reached 0xAD8, well below the surrogates.
    for (int i = 0; first.empty(); ++i) {
        const std::u16string key = u"k" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                                   std::u16string(1, static_cast<char16_t>(0x100 + i / 26));
        const std::string bytes = RRson::encodeKey(RTextEncoding::UTF16LE, key);
        const uint16_t hash = RCrc16::compute(bytes.data(), bytes.size());
        auto [it, inserted] = seen.emplace(hash, key);
        if (!inserted) {
            // A failed emplace leaves the map as it was and returns the earlier entry, so
            // it->second is the other key of the pair.
            first = it->second;
            second = key;
        }
    }
    // A key and one unit more with the same hash: the prefix is not the key.
    const std::u16string prefix = u"prefix";
    std::u16string longer;
    const std::string prefixBytes = RRson::encodeKey(RTextEncoding::UTF16LE, prefix);
    const uint16_t prefixHash = RCrc16::compute(prefixBytes.data(), prefixBytes.size());
    // The counter is wider than char16_t, which would wrap to 0 and never reach the bound. Unit 0
    // is left out.
    for (uint32_t u = 1; u < 0x10000 && longer.empty(); ++u) {
        const std::u16string candidate = prefix + std::u16string(1, static_cast<char16_t>(u));
        const std::string bytes = RRson::encodeKey(RTextEncoding::UTF16LE, candidate);
        if (RCrc16::compute(bytes.data(), bytes.size()) == prefixHash)
            longer = candidate;
    }
    ASSERT_FALSE(longer.empty());

    RRsonBuilder b;
    const uint32_t a = b.integer(1);
    const uint32_t c = b.integer(2);
    const uint32_t l = b.integer(3);
    const uint32_t root = b.table({{first, a}, {second, c}, {longer, l}});
    const RJsonValue v = parseBytes(b.finish(root));
    EXPECT_EQ(v.get(first).toInt(), 1);
    EXPECT_EQ(v.get(second).toInt(), 2);
    EXPECT_EQ(v.get(longer).toInt(), 3);
    // Starts as true so that the lookup has to clear it. The prefix shares its hash with the
    // longer key, so only a comparison of the full length can reject it.
    bool found = true;
    v.find(prefix, found);
    EXPECT_FALSE(found);
}

TEST(RRson, WriterRoundTripInEveryForm)
{
    std::mt19937 rng(99);
    int rounds = 0;
    for (int e = 0; e <= 4; ++e) {
        for (int cls = 0; cls <= 3; ++cls) {
            for (int form = 0; form < 4; ++form) {
                RRsonWriter::Options options;
                options.encoding = static_cast<RTextEncoding>(e);
                options.minSizeClass = cls;
                // Traced for the four forms: form 0 keeps typed arrays and names no width; form 1
                // turns them off and asks for 2-byte array and key offsets; form 2 asks for 3-byte
                // array and 4-byte value offsets; form 3 asks for 4 bytes throughout and the other
                // magic. Null offsets are on in forms 0 and 2.
                options.typedArrays = form != 1;
                options.arrayOffsetWidth = form == 0 ? 0 : form + 1;
                options.valueOffsetWidth = form >= 2 ? 4 : 0;
                options.keyOffsetWidth = form == 3 ? 4 : 2 * (form % 2);
                options.nullOffsets = form % 2 == 0;
                options.rbinMagic = form == 3;
                RJsonValue root;
                root.setTable();
                root.set(u"tree", qx::test::randomTree(rng, 5));
                const RJsonValue back = RJsonUtil::parse(RRsonWriter::writeBlock(root, options));
                // Being packed shows that the binary parser took the document and that it wasn't
                // read as text.
                ASSERT_TRUE(back.isPacked());
                ASSERT_TRUE(jsonEqual(root, back)) << e << " " << cls << " " << form << "\n"
                                                   << qx::test::describe(root) << "\n" << qx::test::describe(back);
                // The text writer gives the same text for the packed tree.
                EXPECT_EQ(RJsonWriter::write(0, back, RJsonWriter::Options()),
                          RJsonWriter::write(0, root, RJsonWriter::Options()));
                ++rounds;
            }
        }
    }
    // 5 encodings, 4 size classes and 4 forms make 80, so a loop bound changed by mistake is
    // noticed.
    EXPECT_EQ(rounds, 80);
}

TEST(RRson, LargeCountsAndOffsets)
{
    RJsonValue root;
    root.setArray();
    root.push(RJsonValue(std::u16string(3000, u'\u3042')));  // a class 2 string
    std::string big(600000, 'b');                            // a class 3 binary
    RJsonValue bin;
    bin.setBinary(blockOf(big));
    root.push(bin);
    RJsonValue many;
    // Each third element is a string, which no int or float array can hold, so the 3000 elements
    // have to be reached through offsets.
    many.setArray();
    for (int i = 0; i < 3000; ++i)
        many.push(RJsonValue(i % 3 ? RJsonValue(i * 1000) : RJsonValue(u"s")));
    root.push(many);
    const std::vector<uint8_t> bytes = RRsonWriter::write(root);
    const RJsonValue back = parseBytes(bytes);
    ASSERT_TRUE(jsonEqual(root, back));
    EXPECT_EQ(back.at(1).binary()->size(), 600000);
}

TEST(RRson, HeaderChecks)
{
    RJsonValue t;
    t.setTable();
    t.set(u"a", RJsonValue(1));
    std::vector<uint8_t> bytes = RRsonWriter::write(t);
    EXPECT_TRUE(parseBytes(bytes));

    std::vector<uint8_t> bigger = bytes;
    // Byte 4 is the low byte of the document size. One more than the real size claims a byte that
    // the block doesn't have.
    bigger[4] = static_cast<uint8_t>(bigger[4] + 1);
    EXPECT_FALSE(parseBytes(bigger));

    std::vector<uint8_t> magic = bytes;
    magic[3] = 'X';
    EXPECT_FALSE(parseBytes(magic));

    std::vector<uint8_t> rootPastEnd = bytes;
    // Byte 8 is the low byte of the root offset. Set to the document size, it points just past the
    // last byte, the first position that must be refused.
    rootPastEnd[8] = static_cast<uint8_t>(bytes.size());
    EXPECT_FALSE(parseBytes(rootPastEnd));

    // A larger block than the document is fine.
    std::vector<uint8_t> padded = bytes;
    // The size field may be smaller than the block, so only a block that is too short is an error.
    padded.resize(bytes.size() + 10);
    EXPECT_EQ(parseBytes(padded).get(u"a").toInt(), 1);
    EXPECT_FALSE(RRson::parseDocument({}));
}

TEST(RRson, TruncatedDocumentsAreRefused)
{
    std::mt19937 rng(5);
    RJsonValue root;
    root.setTable();
    root.set(u"tree", qx::test::randomTree(rng, 4));
    const std::vector<uint8_t> bytes = RRsonWriter::write(root);
    // Starts at 0, so the empty block and those cut inside the header are covered as well as those
    // cut inside the elements.
    for (size_t n = 0; n < bytes.size(); ++n) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(parseBytes(cut)) << n;
    }
}

// Counts, offsets and lengths that point outside the document read as
// Null, never past the block. AddressSanitizer watches the reads.
TEST(RRson, CorruptDocumentsNeverReadPast)
{
    std::mt19937 rng(7);
    RJsonValue root;
    root.setTable();
    for (int i = 0; i < 4; ++i)
        root.set(u"t" + std::u16string(1, static_cast<char16_t>(u'0' + i)), qx::test::randomTree(rng, 3));
    RRsonWriter::Options options;
    for (int round = 0; round < 300; ++round) {
        options.encoding = static_cast<RTextEncoding>(round % 5);
        options.typedArrays = round % 2 == 0;
        std::vector<uint8_t> bytes = RRsonWriter::write(root, options);
        // Only bytes behind the header are overwritten. A damaged header would mostly get the
        // document refused at once, and the element readers would never see the bad data.
        for (int k = 0; k < 4; ++k)
            bytes[RRson::kHeaderSize + rng() % (bytes.size() - RRson::kHeaderSize)] = static_cast<uint8_t>(rng());
        // An exact-size heap block, so that any overread is caught.
        int budget = 3000;
        touch(RJsonUtil::parse(blockOf(bytes)), 8, budget);
    }

    // Hand-made faults: a huge count, an offset into the header, a table
    // whose index leaves the block.
    EXPECT_FALSE(rootOf({0xD8, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
    RRsonBuilder b;
    // Reads as a count of 1, flags 0x01 for 2-byte offsets and the offset 0x000A, low byte first.
    // Offset 10 lies in the header, where no element can be, so the array keeps its count but the
    // child is Null.
    const uint32_t arr = b.raw(std::vector<uint8_t>{0xC8, 0x01, 0x01, 0x0A, 0x00});
    const RJsonValue headerChild = parseBytes(b.finish(arr));
    ASSERT_EQ(headerChild.count(), 1);
    EXPECT_EQ(headerChild.at(0).type(), RJsonValue::Null);
    // Claims five members with just two bytes left after the flags, so the table is refused as a
    // whole.
    EXPECT_FALSE(rootOf({0xE8, 0x05, 0x00, 0x01, 0x00}));
    // A binary of stated length 9 with a single byte behind it.
    EXPECT_FALSE(rootOf({0xA8, 0x09, 0x01}));
}

TEST(RRson, EmptyContainersAreOwned)
{
    // The kind byte alone, without a count, gives an ordinary owned container, since there is
    // nothing in the block to view.
    const RJsonValue a = rootOf({0xC0});
    EXPECT_EQ(a.type(), RJsonValue::Array);
    EXPECT_FALSE(a.isPacked());
    EXPECT_EQ(a.count(), 0);
    const RJsonValue t = rootOf({0xE0});
    EXPECT_EQ(t.type(), RJsonValue::Table);
    EXPECT_FALSE(t.isPacked());
    const RJsonValue bin = rootOf({0xA0});
    EXPECT_EQ(bin.type(), RJsonValue::Binary);
    // An empty binary has the type but a null block, so callers must test the pointer before
    // reading through it.
    EXPECT_FALSE(bin.binary());
    // A counted container that holds no elements stays a packed view.
    for (const RJsonValue& counted : {rootOf({0xC8, 0x00, 0x01}), rootOf({0xE8, 0x00})}) {
        EXPECT_TRUE(counted.isPacked());
        EXPECT_EQ(counted.count(), 0);
        // Both the array and the table go through the index, key and iterator calls here, so a
        // call meant for the other kind must also answer with Null or an empty range.
        EXPECT_EQ(counted.at(0).type(), RJsonValue::Null);
        EXPECT_EQ(counted.get(u"").type(), RJsonValue::Null);
        EXPECT_TRUE(counted.tableBegin() == counted.tableEnd());
    }
    EXPECT_EQ(rootOf({0xC8, 0x00, 0x01}).type(), RJsonValue::Array);
    EXPECT_EQ(rootOf({0xE8, 0x00}).type(), RJsonValue::Table);
    // Packed tags: count * 32 + 22 for an array.
    RRsonBuilder b;
    const uint32_t root = b.intArray(std::vector<int32_t>{1, 2, 3}, RRsonBuilder::Typed::UInt8);
    const RJsonValue packed = parseBytes(b.finish(root));
    EXPECT_TRUE(packed.isPacked());
    EXPECT_EQ(packed.count(), 3);
    EXPECT_EQ(packed.at(3).type(), RJsonValue::Null);
    RJsonValue copy = packed;
    // Pushing to a copy must not reach the view it came from: packed still counts 3.
    copy.push(RJsonValue(4));
    EXPECT_EQ(packed.count(), 3);
}

TEST(RRson, TextParseFallsBackForNonBinaryBlocks)
{
    std::u16string error;
    EXPECT_EQ(RJsonUtil::parse(blockOf(std::string("{\"a\":1}")), &error).get(u"a").toInt(), 1);
    // A binary document whose root is false fails the truth test and is read as text.
    EXPECT_FALSE(RJsonUtil::parse(blockOf(RRsonWriter::write(RJsonValue(false))), &error));
    // The 'R' is the first character of the binary document, so the message shows that the text
    // parser ran and stopped at once. A caller therefore gets a text error for a valid document
    // holding false.
    EXPECT_EQ(qx::test::utf8(error), "1行目 : 'R' が分かりません");
}

} // namespace

TEST(RRson, NestingDeeperThanTheLimitIsMalformed)
{
    for (const int levels : {512, 513}) {
        const RJsonValue root = RJsonUtil::parse(RRsonWriter::writeBlock(qx::test::nestedArrays(levels, RJsonValue(u"core"))));
        ASSERT_TRUE(root.isPacked());
        RJsonValue v = root;
        // Takes levels - 1 steps, so v ends at the innermost array, the one that holds the string.
        // For 513 that array is the first level past the limit.
        for (int i = 1; i < levels; ++i)
            v = v.at(0);
        if (levels == 512) {
            ASSERT_EQ(v.type(), RJsonValue::Array);
            EXPECT_EQ(v.at(0).toString(), u"core");
        } else {
            // The 513th level reads as Null, through every path.
            EXPECT_EQ(v.type(), RJsonValue::Null);
        }
        // Succeeds even for 513 levels: the reader has already turned the deepest array into Null,
        // so the writer meets only 512.
        EXPECT_FALSE(RJsonWriter::write(0, root, RJsonWriter::Options()).empty());
    }
    // A table at the 513th level too, and the iterators.
    RJsonValue inner;
    inner.setTable();
    inner.set(u"k", RJsonValue(1));
    RJsonValue v = inner;
    // Wraps 512 tables around inner, 513 in all. The binary writer still writes them, and the
    // limit takes effect on reading.
    for (int i = 0; i < 512; ++i) {
        RJsonValue outer;
        outer.setTable();
        outer.set(u"k", v);
        v = outer;
    }
    RJsonValue packed = RJsonUtil::parse(RRsonWriter::writeBlock(v));
    // Goes down 511 times through the iterator to the 512th table, the last one allowed. Its
    // member is the 513th and must be Null through get as well as through the iterator.
    for (int i = 1; i < 512; ++i)
        packed = packed.tableBegin().value();
    EXPECT_EQ(packed.type(), RJsonValue::Table);
    EXPECT_EQ(packed.get(u"k").type(), RJsonValue::Null);
    EXPECT_EQ(packed.tableBegin().value().type(), RJsonValue::Null);
}

TEST(RRson, RequestedOffsetWidthsAreWidenedWhereOffsetsNeedIt)
{
    RJsonValue root;
    root.setArray();
    // 70000 units take 140000 bytes in UTF-16, so what follows the string lies beyond 65535, the
    // largest 2-byte offset. Three bytes reach up to 16777215 and are enough.
    root.push(RJsonValue(std::u16string(70000, u'a')));
    root.push(RJsonValue(1.5f));
    RRsonWriter::Options options;
    options.arrayOffsetWidth = 2;
    std::vector<std::string> notes;
    const std::vector<uint8_t> bytes = RRsonWriter::write(root, options, &notes);
    EXPECT_TRUE(jsonEqual(parseBytes(bytes), root));
    // One note for the whole array, not one for each offset that didn't fit.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "array offset width 2 widened to 3: offset 140010 does not fit");

    // No setting writes a document that reads back otherwise, in tables too.
    RJsonValue table;
    table.setTable();
    table.set(u"long", root.at(0));
    table.set(u"list", root);
    table.set(u"n", RJsonValue(3));
    // The long string makes the requested width of 2 too small in tables as well as in arrays. The
    // result must read back equal whether a width was kept or widened.
    for (const int arrayWidth : {0, 2, 3, 4}) {
        for (const int tableWidth : {0, 2, 4}) {
            RRsonWriter::Options o;
            o.typedArrays = false;
            o.arrayOffsetWidth = arrayWidth;
            o.valueOffsetWidth = tableWidth;
            o.keyOffsetWidth = tableWidth;
            const RJsonValue back = parseBytes(RRsonWriter::write(table, o));
            EXPECT_TRUE(jsonEqual(back, table)) << arrayWidth << " " << tableWidth;
        }
    }
}
