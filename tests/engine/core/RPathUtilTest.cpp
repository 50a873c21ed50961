/*
 * Checks the path helpers with tables of inputs and expected results on UTF-16 strings, many of
 * them mixing '/' and '\' as separators. The rows fix the edge cases: empty paths, trailing
 * separators, drive letters and climbing above the root. An empty result is ambiguous, since join
 * returns it both for a refused path and for one that cancels out, such as "a" with "..".
 */
#include <gtest/gtest.h>

#include "engine/core/RPathUtil.h"

namespace {

struct Case {
    const char16_t* in;
    const char16_t* out;
};

// Here a and b are the arguments in call order: path and extension, base and relative part, or
// target and base.
struct Pair {
    const char16_t* a;
    const char16_t* b;
    const char16_t* out;
};

// Cuts each UTF-16 unit down to a char, which keeps only ASCII readable; used for failure messages
// alone.
std::string narrow(const std::u16string& s)
{
    return std::string(s.begin(), s.end());
}

TEST(RPathUtil, NameParts)
{
    const Case fileNames[] = {
        {u"/a/b.c", u"b.c"}, {u"/a/", u""}, {u"plain", u"plain"}, {u"a\\b\\c.d", u"c.d"}, {u"", u""},
    };
    for (const Case& c : fileNames)
        EXPECT_EQ(RPathUtil::fileName(c.in), c.out) << narrow(c.in);

    // Only the last extension goes, and a dot in a directory name does not count. In ".rc" the
    // whole name is the extension, so nothing remains.
    const Case baseNames[] = {
        {u"/a/b.c.d", u"b.c"}, {u"/a/b", u"b"}, {u"/a.v/file", u"file"}, {u".rc", u""},
    };
    for (const Case& c : baseNames)
        EXPECT_EQ(RPathUtil::baseName(c.in), c.out) << narrow(c.in);

    const Case extensions[] = {
        {u"/a/b.c.d", u".d"}, {u"/a.v/file", u""}, {u"x.", u"."}, {u"/a/B.PNG", u".PNG"},
    };
    for (const Case& c : extensions)
        EXPECT_EQ(RPathUtil::extension(c.in), c.out) << narrow(c.in);

    EXPECT_EQ(RPathUtil::lowerExtension(u"/a/B.PnG"), u".png");
    // Only ASCII letters are lowered: X becomes x, while U+00C9 stays as it is.
    EXPECT_EQ(RPathUtil::lowerExtension(u"/a/b.\u00C9X"), u".\u00C9x");
}

TEST(RPathUtil, ReplaceExtension)
{
    // Unlike extension(), this looks for the dot in the directories too. A missing dot is added to
    // the new extension, and an empty one strips the old together with its dot.
    const Pair cases[] = {
        {u"/a.v/file", u".png", u"/a.png"}, // the last '.' of the whole path
        {u"/a/b.tga", u"png", u"/a/b.png"},
        {u"/a/b", u".png", u"/a/b.png"},
        {u"/a/b.tga", u"", u"/a/b"},
    };
    for (const Pair& c : cases)
        EXPECT_EQ(RPathUtil::replaceExtension(c.a, c.b), c.out) << narrow(c.a);
}

TEST(RPathUtil, Directory)
{
    const Case cases[] = {
        {u"/a", u"/"}, {u"/a/b", u"/a"}, {u"plain", u""}, {u"/a/b/", u"/a/b"}, {u"a\\b", u"a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RPathUtil::directory(c.in), c.out) << narrow(c.in);
}

TEST(RPathUtil, Split)
{
    using V = std::vector<std::u16string>;
    // A leading separator yields an empty first part, but a trailing one adds nothing.
    EXPECT_EQ(RPathUtil::split(u"/a/b"), (V{u"", u"a", u"b"}));
    EXPECT_EQ(RPathUtil::split(u"a//b/"), (V{u"a", u"", u"b"}));
    EXPECT_EQ(RPathUtil::split(u"a\\b"), (V{u"a", u"b"}));
    EXPECT_EQ(RPathUtil::split(u"/"), (V{u""}));
    EXPECT_EQ(RPathUtil::split(u""), V{});
}

TEST(RPathUtil, Join)
{
    // "/a/b" with "c/../../../d" drops c, b and a and leaves "/d"; one more ".." passes the root
    // and gives an empty string. A relative base has no root, so surplus ".." parts are kept.
    const Pair cases[] = {
        {u"/a/b", u"../c", u"/a/c"},
        {u"/a", u"/b", u"/a/b"}, // a rooted relative part is not absolute
        {u"", u"../x", u"../x"},
        {u"a", u"../../x", u"../x"},
        {u"/a//b", u"c", u"/a//b/c"},
        {u"/a", u"./b/./c", u"/a/b/c"},
        {u"/a", u"..", u"/"},
        {u"a", u"..", u""},
        {u"\\a\\b", u"c", u"/a/b/c"},
        // Climbing above the root is refused.
        {u"/a", u"../../x", u""},
        {u"/", u"..", u""},
        {u"/a/b", u"c/../../../d", u"/d"},
        {u"/a/b", u"c/../../../../d", u""},
        // A drive letter is a root too.
        {u"C:\\x", u"../../y", u""},
        {u"C:\\x", u"../y", u"C:/y"},
        {u"C:\\x", u"..", u"C:"},
        {u"C:", u"..", u""},
        {u"C:/x/y", u"..\\..\\..\\z", u""},
    };
    for (const Pair& c : cases)
        EXPECT_EQ(RPathUtil::join(c.a, c.b, u"/"), c.out) << narrow(c.a) << " + " << narrow(c.b);
    // The third argument also replaces the separators already in the base.
    EXPECT_EQ(RPathUtil::join(u"/a", u"b", u"\\"), u"\\a\\b");
}

TEST(RPathUtil, Normalize)
{
    // Relative paths keep a surplus "..", rooted ones become empty.
    const Case cases[] = {
        {u"/a/./b//c/../d", u"/a/b/d"},
        {u"/", u"/"},
        {u"", u""},
        {u"./a", u"a"},
        {u"a/../../b", u"../b"},
        {u"/a/../..", u""},
        {u"/../etc", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RPathUtil::normalize(c.in), c.out) << narrow(c.in);
}

TEST(RPathUtil, IsAbsolute)
{
    // One leading backslash is not a root, but two are, and a colon counts only as part of a drive
    // prefix.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"/a", true}, {u"C:\\x", true}, {u"\\\\server\\x", true},
        {u"\\x", false}, {u"a/b:c", false}, {u"a", false}, {u"", false},
    };
    for (const auto& [path, absolute] : cases)
        EXPECT_EQ(RPathUtil::isAbsolute(path), absolute) << narrow(path);
}

TEST(RPathUtil, RelativePath)
{
    // From "/a/b/c" to "/a/x" the shared part is "/a", so b and c cost one ".." each before x.
    // Names compare case-sensitively. Equal paths and a mix of absolute and relative both give an
    // empty string.
    const Pair cases[] = {
        {u"/a/b/c", u"/a", u"b/c"},
        {u"/a/x", u"/a/b/c", u"../../x"},
        {u"/a/b", u"/a/b", u""},
        {u"/a", u"/a/b", u".."}, // a target above the base climbs to it
        {u"/A/b", u"/a", u"../A/b"},
        {u"a/b", u"/a", u""},
        {u"/a", u"a", u""},
    };
    for (const Pair& c : cases)
        EXPECT_EQ(RPathUtil::relativePath(c.a, c.b, u"/"), c.out) << narrow(c.a) << " from " << narrow(c.b);
}

} // namespace
