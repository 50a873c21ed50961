/*
 * Checks that textures load alike from a package, a plain directory, a memory block and a material
 * description. The fixture writes a small RTEX and a small BMP, plus a text file that must be
 * refused, into a package and into folders under /spec_win. The tests then go from path lookup
 * through the single loaders and raw memory up to RMaterialReader, which can share textures
 * through an RTextureServer. Failure shows as a null texture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/RJsonParser.h"
#include "engine/fs/RDirFileLoader.h"
#include "engine/fs/RExpandedMemfsFileLoader.h"
#include "engine/fs/RMaterialReader.h"
#include "engine/fs/RMemfsFileLoader.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/render/RImageFileReader.h"
#include "engine/render/RTexture.h"
#include "engine/render/RTextureServer.h"
#include "platform/sys/SysUtf.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/GlTestContext.h"
#include "tools/image/BmpWriter.h"
#include "tools/image/RtexWriter.h"

namespace {

// A 2 x 2 RGBA RTEX and a 2 x 2 24-bit BMP.
std::string rtexFile()
{
    qx::tools::RtexWriter::Options options;
    options.width = 2;
    options.height = 2;
    options.format = 2;
    // Two pixels of four bytes make a row of 8, and two such rows the 16 bytes below.
    options.pitch = 8;
    const std::vector<uint8_t> pixels(16, 0x7F);
    const std::vector<uint8_t> file = qx::tools::RtexWriter::write(options, pixels.data(), pixels.size());
    return std::string(file.begin(), file.end());
}

std::string bmpFile()
{
    qx::tools::BmpWriter::Options options;
    options.width = 2;
    options.height = 2;
    // 2 x 2 pixels of three bytes, passed without row padding.
    const std::vector<uint8_t> pixels(12, 0x40);
    const std::vector<uint8_t> file = qx::tools::BmpWriter::write(options, pixels.data());
    return std::string(file.begin(), file.end());
}

class RResourceTexturesTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        // Textures are created in GL, so the context is required before any files are written.
        QX_REQUIRE_GL_CONTEXT();
        FsTestRoot::SetUp();
        RMemfsWriter writer;
        writer.add(u"/a.rtex", rtexFile());
        writer.add(u"/packed.bmp", bmpFile(), true);
        writer.add(u"/notes.txt", std::string("not an image"));
        putPackage("/spec_win/Tex.memfs", writer);
        // Lies in the folder that shares its name with Tex.memfs but not in the package, which
        // lets a test tell the two sources apart.
        put("/spec_win/Tex/only_in_tree.rtex", rtexFile());
        put("/spec_win/Dir/b.bmp", bmpFile());
        put("/spec_win/Dir/a.rtex", rtexFile());
        put("/spec_win/Dir/notes.txt", "not an image");
    }
};

RJsonValue parse(const std::string& text)
{
    return RJsonParser::parse(text.data(), text.size());
}

} // namespace

// Loads by full path and compares the resulting format: 1 for the BMP, 2 for the RTEX, whether
// packaged or not. A code of 0 goes with the paths that must fail and is not compared.
TEST_F(RResourceTexturesTest, TexturesByThePackageOrDirectoryRule)
{
    struct Case {
        std::u16string path;
        bool loaded;
        uint32_t code;
    };
    const Case cases[] = {
        {u"/spec_win/Tex/a.rtex", true, 2},
        {u"/spec_win/Tex/packed.bmp", true, 1},
        // A package stands for its whole folder: no fallback to the tree.
        {u"/spec_win/Tex/only_in_tree.rtex", false, 0},
        {u"/spec_win/Tex/notes.txt", false, 0},
        {u"/spec_win/Dir/b.bmp", true, 1},
        {u"/spec_win/Dir/a.rtex", true, 2},
        {u"/spec_win/Dir/notes.txt", false, 0},
        {u"/spec_win/Dir/missing.bmp", false, 0},
    };
    for (const Case& c : cases) {
        const rs_ptr<RTexture> texture = RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, c.path);
        // Stops at the first wrong outcome, so the checks below only see a texture that was meant
        // to load.
        ASSERT_EQ(static_cast<bool>(texture), c.loaded) << qx::sys::utf16ToUtf8(c.path);
        if (texture) {
            EXPECT_EQ(texture->format(), c.code) << qx::sys::utf16ToUtf8(c.path);
            EXPECT_EQ(texture->textureWidth(), 2);
            EXPECT_NE(texture->glName(), 0u);
        }
    }
}

// Runs the same three requests through each loader: a directory, a package file, and a package
// document held in memory. Paths are relative to the loader's root, and text or a missing file
// gives null.
TEST_F(RResourceTexturesTest, EveryLoaderKindGivesTextures)
{
    RMemfsWriter writer;
    writer.add(u"/a.rtex", rtexFile());
    writer.add(u"/notes.txt", std::string("not an image"));
    const rs_ptr<RMemBlock> document = blockOf(writer.write(RMemfsWriter::Options()).document);
    const rs_ptr<RFileLoader> loaders[] = {
        RDirFileLoader::create(u"/spec_win/Dir"),
        RMemfsFileLoader::create(u"/spec_win/Tex.memfs"),
        RExpandedMemfsFileLoader::create(document),
    };
    for (const rs_ptr<RFileLoader>& loader : loaders) {
        ASSERT_TRUE(loader);
        const rs_ptr<RTexture> texture = loader->loadTexture(12, u"/a.rtex", 0);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->format(), 2u);
        EXPECT_FALSE(loader->loadTexture(12, u"/notes.txt", 0));
        EXPECT_FALSE(loader->loadTexture(12, u"/missing.rtex", 0));
    }
}

TEST_F(RResourceTexturesTest, TexturesAndReadersFromMemory)
{
    const std::string bmpBytes = bmpFile();
    // A block carries no file name, so the type has to be recognised from the bytes alone. Forty
    // letters x form no image header, so both calls on the text block return null.
    const rs_ptr<RMemBlock> bmp = blockOf(std::vector<uint8_t>(bmpBytes.begin(), bmpBytes.end()));
    const rs_ptr<RMemBlock> text = blockOf(std::vector<uint8_t>(40, 'x'));
    const rs_ptr<RTexture> texture = RResourceUtil::createTextureFromMemBlock(bmp, 1);
    ASSERT_TRUE(texture);
    // The same BMP gave format 1 when loaded by path above; here the flags passed in change it to
    // 10.
    EXPECT_EQ(texture->format(), 10u);
    EXPECT_FALSE(RResourceUtil::createTextureFromMemBlock(text, 12));
    const rs_ptr<RImageFileReader> reader = RResourceUtil::openImageReader(bmp);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->getKind(), RIMAGE_FILE_BMP);
    EXPECT_FALSE(RResourceUtil::openImageReader(text));
}

// Reads five elements and expects five results, with null where a file is missing or its path
// empty, so that indexes still match the material. Elements 1 and 4 name the same file, one
// relative to the folder and one by full path, and must meet in the server.
TEST_F(RResourceTexturesTest, MaterialTexturesWithFilterWrapAndServer)
{
    const RJsonValue material = parse(R"({"texture": [
        {"filePath": "b.bmp", "wrap": "clamp", "filter": "nearest"},
        {"filePath": "a.rtex", "wrap": "CLAMP"},
        {"filePath": "missing.bmp"},
        {"filePath": ""},
        {"filePath": "/spec_win/Dir/a.rtex", "filter": "NEAREST", "wrap": "MIRROR"}
    ]})");
    RFileLoadOptions source;
    RTextureServer server(8);
    const std::vector<rs_ptr<RTexture>> textures = RMaterialReader::read(material, u"/spec_win/Dir", 1, source, &server);
    ASSERT_EQ(textures.size(), 5u);
    ASSERT_TRUE(textures[0]);
    ASSERT_TRUE(textures[1]);
    EXPECT_FALSE(textures[2]);
    EXPECT_FALSE(textures[3]);
    // The caller's flags make the BMP 4444; ".rtex" keeps the file's code.
    EXPECT_EQ(textures[0]->format(), 10u);
    EXPECT_EQ(textures[1]->format(), 2u);
    // Lower-case names are not the modes' names.
    EXPECT_EQ(textures[0]->wrap(), RTEXTURE_WRAP_REPEAT);
    EXPECT_EQ(textures[0]->filter(), RTEXTURE_FILTER_LINEAR);
    // The served texture is reused and takes the later element's modes.
    EXPECT_EQ(textures[4], textures[1]);
    // Element 1 asked for CLAMP, but element 4 got the same texture and was applied after it.
    EXPECT_EQ(textures[1]->wrap(), RTEXTURE_WRAP_MIRROR);
    EXPECT_EQ(textures[1]->filter(), RTEXTURE_FILTER_NEAREST);
    // Only b.bmp and a.rtex count; the failed elements leave no entry and the repeated file adds
    // none.
    EXPECT_EQ(server.used(), 2);
    EXPECT_EQ(server.get("/spec_win/Dir/a.rtex"), textures[1]);

    // Without a server nothing is shared, so the file named twice is loaded into two separate
    // textures.
    const std::vector<rs_ptr<RTexture>> unserved = RMaterialReader::read(material, u"/spec_win/Dir", 1, source, nullptr);
    ASSERT_EQ(unserved.size(), 5u);
    ASSERT_TRUE(unserved[1] && unserved[4]);
    EXPECT_NE(unserved[1], unserved[4]);
}
