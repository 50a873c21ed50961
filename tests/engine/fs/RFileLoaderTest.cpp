/*
 * Checks four file loaders by the bytes they return: one over a folder, two over package files on
 * disk and one over a package document already in memory. The disk tests place a file or a
 * writer-made package under the fixture's fsroot, create a loader from its engine path, then ask
 * for entries that exist and entries that do not. Packages come with inline bodies or with a
 * separate body file, and that decides whether the loader holds an open file and whether a
 * streamed read needs a wait. One test uses RFile::loadWhole directly, with the document passed in
 * the options.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/fs/RDirFileLoader.h"
#include "engine/fs/RExpandedMemfsFileLoader.h"
#include "engine/fs/RMemfsAudioFileLoader.h"
#include "engine/fs/RMemfsFileLoader.h"
#include "tests/engine/fs/FsTestRoot.h"

namespace {

class RFileLoaderTest : public FsTestRoot {};

RMemfsWriter builtInStyle()
{
    RMemfsWriter writer;
    writer.add(u"/shader_def.json", std::string("{\"shaders\": []}"), true);
    writer.add(u"/spec_pc/shader_glsl/a.frag", std::string("void main() {}"), true);
    return writer;
}

}

TEST_F(RFileLoaderTest, DirectoryLoaderJoinsItsRoot)
{
    put("/spec_win/Fld/FieldSetup.json", "{\"a\": 1}");
    const rs_ptr<RDirFileLoader> loader = RDirFileLoader::create(u"/spec_win");
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->mode(), RFileMode::kLoader);
    EXPECT_TRUE(loader->exists(u"/Fld/FieldSetup.json"));
    EXPECT_TRUE(loader->exists(u"Fld/FieldSetup.json"));
    EXPECT_FALSE(loader->exists(u"/Fld/Missing.json"));
    // Joined to /spec_win, the first ".." reaches the root and the second climbs above it. The
    // path is refused although its remaining parts would lead back to the file.
    EXPECT_FALSE(loader->exists(u"/../../spec_win/Fld/FieldSetup.json"));
    EXPECT_EQ(text(loader->loadFile(u"/Fld/FieldSetup.json", 0, 4)), "{\"a\": 1}");
    EXPECT_FALSE(loader->loadFile(u"/Fld/Missing.json", 0, 4));
    // The file was just loaded, so this null means that the directory loader gives no streamed
    // reads, not that the entry is missing.
    EXPECT_FALSE(loader->readEntryAsync(u"/Fld/FieldSetup.json"));
    EXPECT_TRUE(loader->closeBody());
}

TEST_F(RFileLoaderTest, PackageLoaderWithInlineBodiesOpensNoBodyFile)
{
    RMemfsWriter writer;
    writer.add(u"/a.txt", std::string("alpha"));
    putPackage("/spec_win/ui.memfs", writer);
    const rs_ptr<RMemfsFileLoader> loader = RMemfsFileLoader::create(u"/spec_win/ui.memfs");
    ASSERT_TRUE(loader);
    EXPECT_FALSE(loader->hasSeparateBody());
    EXPECT_FALSE(loader->bodyFile().isOpen());
    EXPECT_TRUE(loader->exists(u"/a.txt"));
    EXPECT_EQ(text(loader->loadFile(u"a.txt", 0, 4)), "alpha");
    // Inline bytes are already in the loaded document, so the block can be compared without
    // waiting for any I/O.
    EXPECT_EQ(text(loader->readEntryAsync(u"/a.txt")), "alpha");
    EXPECT_FALSE(loader->bodyFile().isOpen());
    EXPECT_FALSE(RMemfsFileLoader::create(u"/spec_win/none.memfs"));
}

TEST_F(RFileLoaderTest, PackageLoaderKeepsItsBodyFileOpen)
{
    RMemfsWriter writer;
    writer.add(u"/se/hit.wav", std::string(300, 'h'));
    writer.add(u"/se/big.wav", std::string(5000, 'b'), true);
    RMemfsWriter::Options options;
    options.separateBody = true;
    options.alignBytes = 16;
    putPackage("/spec_win/se.memfs", writer, options);

    const rs_ptr<RMemfsAudioFileLoader> loader = RMemfsAudioFileLoader::create(u"/spec_win/se.memfs");
    ASSERT_TRUE(loader);
    EXPECT_TRUE(loader->hasSeparateBody());
    EXPECT_TRUE(loader->bodyFile().isOpen());
    EXPECT_EQ(text(loader->loadFile(u"/se/hit.wav", 0, 4)), std::string(300, 'h'));
    EXPECT_EQ(text(loader->loadFile(u"/se/big.wav", 0, 4)), std::string(5000, 'b'));

    // With a separate body, the returned block may not be filled yet. It may be compared only
    // after waitIo on the body file has succeeded.
    const rs_ptr<RMemBlock> streamed = loader->readEntryAsync(u"/se/hit.wav");
    ASSERT_TRUE(streamed);
    ASSERT_TRUE(loader->bodyFile().waitIo());
    EXPECT_EQ(text(streamed), std::string(300, 'h'));
    // closeBody reports success but leaves the file open, since the loader holds it for later
    // reads.
    EXPECT_TRUE(loader->closeBody());
    EXPECT_TRUE(loader->bodyFile().isOpen());

    // A body file closed by someone else is opened again before the next read.
    loader->bodyFile().close();
    EXPECT_EQ(text(loader->loadFile(u"/se/hit.wav", 0, 4)), std::string(300, 'h'));
}

TEST_F(RFileLoaderTest, LoadFileHonoursTheRequestedHeapAndAlignment)
{
    const RMemfsWriter writer = builtInStyle();
    // No file is put under fsroot here: the path is looked up in the document given through the
    // options.
    const rs_ptr<RMemBlock> document = blockOf(writer.write(RMemfsWriter::Options()).document);
    RFileLoadOptions options;
    options.document = document;
    options.heapIndex = 0;
    options.alignment = 4;
    const rs_ptr<RMemBlock> same = RFile::loadWhole(options, u"/shader_def.json");
    ASSERT_TRUE(same);
    EXPECT_EQ(same->heapIndex(), 0);

    // Another heap and a stricter alignment must both be met by the returned block, with contents
    // equal to those of the first load.
    options.heapIndex = 2;
    options.alignment = 64;
    const rs_ptr<RMemBlock> copied = RFile::loadWhole(options, u"/shader_def.json");
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->heapIndex(), 2);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(copied->data()) % 64, 0u);
    EXPECT_EQ(text(copied), text(same));
}

TEST_F(RFileLoaderTest, ExpandedLoaderMountsABuiltInStyleDocument)
{
    RMemfsWriter::Options options;
    options.alignBytes = 16;
    options.alignKeyWithoutAt = true;
    // This block owns the bytes that the image below points into, so it has to stay alive as long
    // as the loader is read.
    const rs_ptr<RMemBlock> document = blockOf(builtInStyle().write(options).document);
    // The program's image is read-only data wrapped without a copy.
    const rs_ptr<RMemBlock> image(new RMemBlock_unsafe(document->data(), document->size()));
    const rs_ptr<RExpandedMemfsFileLoader> loader = RExpandedMemfsFileLoader::create(image);
    ASSERT_TRUE(loader);
    EXPECT_EQ(text(loader->loadFile(u"/shader_def.json", 0, 4)), "{\"shaders\": []}");
    EXPECT_EQ(text(loader->loadFile(u"/spec_pc/shader_glsl/a.frag", 0, 4)), "void main() {}");
    EXPECT_FALSE(loader->loadFile(u"/missing", 0, 4));
    EXPECT_TRUE(loader->exists(u"/shader_def.json"));
    EXPECT_FALSE(loader->exists(u"/missing"));
}

TEST_F(RFileLoaderTest, ExpandedLoaderRefusesSeparateBodies)
{
    RMemfsWriter::Options options;
    options.separateBody = true;
    // create receives only a document, with no path from which a body file could be found, so such
    // a package is turned down at mounting.
    EXPECT_FALSE(RExpandedMemfsFileLoader::create(blockOf(builtInStyle().write(options).document)));
    EXPECT_FALSE(RExpandedMemfsFileLoader::create(nullptr));
}
