/*
 * Tests of the text work done on shader sources before they are compiled. loadSource replaces
 * include lines with the files they name, down to a fixed depth, and normaliseSource turns the
 * bytes of a source into plain ASCII. The included files come from a small package built in
 * memory, which must be mounted before a source is expanded.
 */
#include "engine/render/RShader.h"

#include "tests/engine/render/RenderTestBlocks.h"
#include "tests/engine/render/ShaderTestApp.h"
#include "tools/memfs/RMemfsWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qx::test::blockOf;

// The text of an expanded block, checked for its terminating zero.
std::string textOf(const rs_ptr<RMemBlock>& block)
{
    // The expectation records an empty pointer but does not stop the helper, so the return below
    // is needed before the block is used.
    EXPECT_TRUE(block);
    if (!block)
        return {};
    EXPECT_GT(block->size(), 0);
    EXPECT_EQ(block->data()[block->size() - 1], 0);
    return std::string(reinterpret_cast<const char*>(block->data()), static_cast<size_t>(block->size() - 1));
}

class RShaderSourceTest : public ::testing::Test {
protected:
    // Builds the package. In the chain, each file f1 to f18 holds its level and an include of the
    // next, so the text shows how deep the expansion went.
    static std::vector<uint8_t> package()
    {
        RMemfsWriter writer;
        writer.add(u"/glsl/inc.h", std::string("int shared;\n"));
        writer.add(u"/glsl/lib/outer.h", std::string("#include \"inner.h\"\nint outer;"));
        writer.add(u"/glsl/lib/inner.h", std::string("int inner;\r\n"), true);
        for (int i = 1; i <= 18; ++i) {
            // The digits are ASCII, so copying them one by one gives the right UTF-16 name.
            const std::string n = std::to_string(i);
            writer.add(u"/glsl/chain/f" + std::u16string(n.begin(), n.end()) + u".h",
                       "// level " + n + "\n#include \"f" + std::to_string(i + 1) + ".h\"\n");
        }
        return writer.write({}).document;
    }

    std::string expand(const std::string& source, const std::u16string& directory = u"/glsl")
    {
        return textOf(RShader::loadSource(blockOf(source), 0, directory));
    }

    // Must stay above m_app: members are built in the order they are declared, and m_app takes
    // this image in its constructor.
    std::vector<uint8_t> m_image = package();
    qx::test::ShaderTestApp m_app{m_image};
};

TEST_F(RShaderSourceTest, IncludesExpandFromTheIncludingFilesFolder)
{
    ASSERT_TRUE(m_app.started());
    struct Case {
        const char* name;
        std::u16string directory;
        std::string source;
        std::string expanded;
    };
    // An include line is replaced together with its line end, so "int shared;\n" adds no blank
    // line, and text after the closing quote is dropped. A last line without a line end gains one.
    // The nested case finds inner.h only because outer.h is searched from /glsl/lib.
    const Case cases[] = {
        {"shared include", u"/glsl", "#version 130\n#include \"inc.h\"\nvoid main() {}", "#version 130\nint shared;\nvoid main() {}\n"},
        {"nested, each from its own folder", u"/glsl", "#include \"lib/outer.h\"\n", "int inner;\nint outer;\n"},
        {"parent folder", u"/glsl/lib", "#include \"../inc.h\"\n", "int shared;\n"},
        {"comment after the include", u"/glsl", "#include \"inc.h\" // shared\n", "int shared;\n"},
        {"commented out", u"/glsl", "// #include \"inc.h\"\n", "// #include \"inc.h\"\n"},
        {"commented out after code", u"/glsl", "int a; // #include \"inc.h\"\n", "int a; // #include \"inc.h\"\n"},
        {"missing file stays", u"/glsl", "#include \"missing.h\"\n", "#include \"missing.h\"\n"},
        {"no closing quote", u"/glsl", "#include \"inc.h\n", "#include \"inc.h\n"},
        {"line ends", u"/glsl", "a\r\nb\rc\nd", "a\nb\nc\nd\n"},
        {"empty lines kept", u"/glsl", "a\n\n\nb\n", "a\n\n\nb\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(expand(c.source, c.directory), c.expanded);
    }
}

TEST_F(RShaderSourceTest, SeventeenLevelsLeaveTheDeepestUnexpanded)
{
    ASSERT_TRUE(m_app.started());
    // The source itself is at depth 0, so f1 is read at depth 1.
    const std::string text = expand("#include \"chain/f1.h\"\n");
    for (int i = 1; i <= 17; ++i)
        EXPECT_NE(text.find("// level " + std::to_string(i) + "\n"), std::string::npos) << i;
    // f17 is read at depth 17 and kept as it is.
    EXPECT_NE(text.find("#include \"f18.h\""), std::string::npos);
    EXPECT_EQ(text.find("level 18"), std::string::npos);
    EXPECT_EQ(text.find("#include \"f17.h\""), std::string::npos);

    const rs_ptr<RMemBlock> source = blockOf("#include \"inc.h\"\n");
    // At the depth limit the very same block comes back, with its include line untouched.
    EXPECT_EQ(RShader::loadSource(source, RShader::kMaxIncludeDepth, u"/glsl"), source);
}

TEST_F(RShaderSourceTest, EmptyAndNullBlocksComeBackAsTheyAre)
{
    const rs_ptr<RMemBlock> empty = RMemBlock_heap::create(0, 0);
    // An empty block is returned itself, so it does not gain the terminating zero that other
    // sources get.
    EXPECT_EQ(RShader::loadSource(empty, 0, u"/glsl"), empty);
    EXPECT_FALSE(RShader::loadSource(nullptr, 0, u"/glsl"));
    EXPECT_FALSE(RShader::normaliseSource(nullptr));
}

TEST(RShaderNormaliseTest, CharactersAbove127BecomeQuestionMarks)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // One character gives one question mark, however many bytes it takes: the two bytes C3 A9
    // become a single one. Strings with zeros inside need their length given, here 8 bytes. The
    // little-endian literal is split after \xFE because the a that follows would be read as
    // another hex digit.
    const Case cases[] = {
        {"plain", "void main() {}", "void main() {}"},
        {"UTF-8 comment", "// caf\xC3\xA9 \xE6\x97\xA5\n", "// caf? ?\n"},
        {"UTF-8 mark dropped", "\xEF\xBB\xBFint a;", "int a;"},
        {"four-byte character is one", "// \xF0\x9F\x98\x80!", "// ?!"},
        {"UTF-16 little-endian", std::string("\xFF\xFE" "a\0\xE9\0b\0", 8), "a?b"},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0a\0\xE9\0b", 8), "a?b"},
        {"trailing zeros", std::string("int a;\0\0", 8), "int a;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textOf(RShader::normaliseSource(blockOf(c.bytes))), c.text);
    }
}

} // namespace
