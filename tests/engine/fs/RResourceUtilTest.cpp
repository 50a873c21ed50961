/*
 * These tests write packages and loose files under a test root, ask RResourceUtil for paths, and
 * compare the text that comes back. Where a package and a directory hold the same path, their
 * contents differ, so the text shows which of them answered. Several tests check load and exists
 * side by side, because the two can disagree when a package lacks an entry or cannot be opened.
 * The rest cover heap choice, JSON, textures and the search for a file beside a reference.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/fs/RResourceUtil.h"
#include "platform/sys/SysUtf.h"
#include "tests/engine/fs/FsTestRoot.h"

namespace {

class RResourceUtilTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        RMemfsWriter writer;
        writer.add(u"/FieldSetup.json", std::string("{\"from\": \"package\"}"));
        writer.add(u"/sub/deep.txt", std::string("deep in package"), true);
        putPackage("/spec_win/Fld.memfs", writer);
        put("/spec_win/Fld/FieldSetup.json", "{\"from\": \"directory\"}");
        put("/spec_win/Fld/OnlyInDirectory.json", "{\"from\": \"directory only\"}");
        put("/spec_win/Other/plain.txt", "no package here");
    }

    // Turns a load into a string that can be compared; a load that yields nothing comes out as
    // "<null>". The last argument of loadFile is the heap index, 0 here.
    static std::string load(const std::u16string& path)
    {
        return text(RResourceUtil::loadFile(RResourceUtil::kSpecPrefix, path, 0));
    }

    // What a path under "/spec_win/" loads and whether it exists.
    struct Resolution {
        std::u16string path;
        std::string loaded;
        // Kept apart from the loaded text because a path can load and still be reported as not
        // existing.
        bool exists;
    };

    static void expectResolutions(std::initializer_list<Resolution> cases)
    {
        for (const Resolution& c : cases) {
            // The rows share one source line, so the path is printed to tell which row failed.
            EXPECT_EQ(load(c.path), c.loaded) << qx::sys::utf16ToUtf8(c.path);
            EXPECT_EQ(RResourceUtil::exists(RResourceUtil::kSpecPrefix, c.path), c.exists)
                << qx::sys::utf16ToUtf8(c.path);
        }
    }
};

}

TEST_F(RResourceUtilTest, PackageOrDirectoryRule)
{
    // Where Fld.memfs is present, exists answers from its entries alone, while loadFile goes on to
    // the directory for an entry the package lacks. OnlyInDirectory.json therefore loads but does
    // not exist. Other has no package, so the directory answers both questions. The last row does
    // not start with the prefix and loads nothing.
    expectResolutions({
        {u"/spec_win/Fld/FieldSetup.json", "{\"from\": \"package\"}", true},
        {u"/spec_win/Fld/sub/deep.txt", "deep in package", true},
        {u"/spec_win/Fld/OnlyInDirectory.json", "{\"from\": \"directory only\"}", false},
        {u"/spec_win/Fld/Nowhere.json", "<null>", false},
        {u"/spec_win/Other/plain.txt", "no package here", true},
        {u"/spec_win/Other/missing.txt", "<null>", false},
        {u"/elsewhere/Fld/FieldSetup.json", "<null>", false},
    });
}

TEST_F(RResourceUtilTest, OnlyTheFirstPartAfterThePrefixIsAPackage)
{
    RMemfsWriter writer;
    writer.add(u"/x.txt", std::string("nested package"));
    putPackage("/spec_win/Other/inner.memfs", writer);
    put("/spec_win/Other/inner/x.txt", "directory");
    // The part after "/spec_win/" is "Other", and there is no Other.memfs, so the directory is
    // read. The inner.memfs one level down is not consulted, although it holds an entry for this
    // file.
    EXPECT_EQ(load(u"/spec_win/Other/inner/x.txt"), "directory");

    // Another prefix makes another part the package name.
    put("/top/ui/logo/x.rtex", "dir logo");
    RMemfsWriter ui;
    ui.add(u"/logo/x.rtex", std::string("package logo"));
    putPackage("/top/ui.memfs", ui);
    // With the prefix "/top/" the first part is "ui", so ui.memfs is opened and asked for
    // "/logo/x.rtex".
    EXPECT_EQ(text(RResourceUtil::loadFile(u"/top/", u"/top/ui/logo/x.rtex", 0)), "package logo");
}

TEST_F(RResourceUtilTest, BackslashesNeitherNestPackagesNorLeaveThePrefixFolder)
{
    // '\' is part of a name, for the package as for the directory tree: the
    // package is the file of that whole name in the prefix's folder, never
    // one nested below another package's folder or one above the prefix.
    RMemfsWriter nested;
    nested.add(u"/w.rtex", std::string("nested package"));
    putPackage("/spec_win/ui/logo.memfs", nested);
    RMemfsWriter named;
    named.add(u"/w.rtex", std::string("package named with a backslash"));
    putPackage("/spec_win/ui\\logo.memfs", named);
    RMemfsWriter top;
    top.add(u"/sub/t.txt", std::string("package above the prefix"));
    putPackage("/top.memfs", top);
    put("/top/sub/t.txt", "directory above the prefix");
    // Only '/' ends the package name. "ui\logo/w.rtex" gives the package "ui\logo" and the entry
    // "/w.rtex", while "ui\logo\w.rtex" is one single name that nothing matches. In the last row
    // ".." stands between real slashes, so the directory tree follows it up to /top/sub/t.txt;
    // top.memfs holds the same entry but is not asked.
    expectResolutions({
        {u"/spec_win/ui\\logo/w.rtex", "package named with a backslash", true},
        {u"/spec_win/ui\\logo\\w.rtex", "<null>", false},
        {u"/spec_win/Fld\\..\\..\\top/sub/t.txt", "<null>", false},
        {u"/spec_win/..\\top/sub/t.txt", "<null>", false},
        {u"/spec_win/../top/sub/t.txt", "directory above the prefix", true},
    });
}

TEST_F(RResourceUtilTest, APackageThatDoesNotOpenHasNoEntries)
{
    // The file is there but cannot be read as a package. Its presence is enough to make exists
    // answer from the package, which has no entries, so the result is false even though loadFile
    // finds the loose file.
    put("/spec_win/Bad.memfs", "not a package at all");
    put("/spec_win/Bad/file.txt", "directory file");
    EXPECT_EQ(load(u"/spec_win/Bad/file.txt"), "directory file");
    EXPECT_FALSE(RResourceUtil::exists(RResourceUtil::kSpecPrefix, u"/spec_win/Bad/file.txt"));
}

TEST_F(RResourceUtilTest, AReplacedPackageIsReadAgain)
{
    // This first load has to come before the replacement: it gives the code a chance to keep the
    // old package open, which the later loads would then reveal.
    EXPECT_EQ(load(u"/spec_win/Fld/FieldSetup.json"), "{\"from\": \"package\"}");
    RMemfsWriter writer;
    writer.add(u"/FieldSetup.json", std::string("{\"from\": \"the new package\"}"));
    putPackage("/spec_win/Fld.memfs", writer);
    EXPECT_EQ(load(u"/spec_win/Fld/FieldSetup.json"), "{\"from\": \"the new package\"}");
    // With the package gone, the loose file of the same path, hidden until now, answers.
    std::filesystem::remove(root() / "spec_win/Fld.memfs");
    EXPECT_EQ(load(u"/spec_win/Fld/FieldSetup.json"), "{\"from\": \"directory\"}");
}

TEST_F(RResourceUtilTest, SeparateBodiesByEnginePath)
{
    RMemfsWriter writer;
    writer.add(u"/hit.wav", std::string(700, 'w'));
    writer.add(u"/packed.bin", std::string(900, 'p'), true);
    RMemfsWriter::Options options;
    // The entry bodies go to se.membody next to se.memfs, which keeps the list of entries.
    options.separateBody = true;
    options.alignBytes = 16;
    putPackage("/spec_win/se.memfs", writer, options);
    EXPECT_EQ(load(u"/spec_win/se/hit.wav"), std::string(700, 'w'));
    EXPECT_EQ(load(u"/spec_win/se/packed.bin"), std::string(900, 'p'));
    // Without the body file the entry is still listed, so exists stays true while the load yields
    // nothing. No loose copy lies under /spec_win/se that could answer instead.
    std::filesystem::remove(root() / "spec_win/se.membody");
    EXPECT_EQ(load(u"/spec_win/se/hit.wav"), "<null>");
    EXPECT_TRUE(RResourceUtil::exists(RResourceUtil::kSpecPrefix, u"/spec_win/se/hit.wav"));
}

TEST_F(RResourceUtilTest, LoadFileUsesTheRequestedHeap)
{
    // Heap 3 differs from the 0 used by the other loads, so an ignored argument would show.
    const rs_ptr<RMemBlock> block = RResourceUtil::loadFile(RResourceUtil::kSpecPrefix, u"/spec_win/Fld/FieldSetup.json", 3);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->heapIndex(), 3);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block->data()) % 4, 0u);
}

TEST_F(RResourceUtilTest, LoadJson)
{
    EXPECT_EQ(RResourceUtil::loadJson(RResourceUtil::kSpecPrefix, u"/spec_win/Fld/FieldSetup.json").get(u"from").toString(),
              u"package");
    // A missing file and a text that breaks off inside an object both give a Null value, so a
    // caller cannot tell them apart by type.
    EXPECT_EQ(RResourceUtil::loadJson(RResourceUtil::kSpecPrefix, u"/spec_win/Fld/Nowhere.json").type(), RJsonValue::Null);
    put("/spec_win/Other/broken.json", "{\"a\": ");
    EXPECT_EQ(RResourceUtil::loadJson(RResourceUtil::kSpecPrefix, u"/spec_win/Other/broken.json").type(), RJsonValue::Null);
}

TEST_F(RResourceUtilTest, TextureFilesFollowTheRuleWithoutFallback)
{
    EXPECT_EQ(text(RResourceUtil::loadTextureFile(RResourceUtil::kSpecPrefix, u"/spec_win/Fld/FieldSetup.json")),
              "{\"from\": \"package\"}");
    // Unlike loadFile, the texture load stops at the package: Fld.memfs lacks this entry, so the
    // loose file is not used.
    EXPECT_FALSE(RResourceUtil::loadTextureFile(RResourceUtil::kSpecPrefix, u"/spec_win/Fld/OnlyInDirectory.json"));
    EXPECT_EQ(text(RResourceUtil::loadTextureFile(RResourceUtil::kSpecPrefix, u"/spec_win/Other/plain.txt")),
              "no package here");
    EXPECT_FALSE(RResourceUtil::loadTextureFile(RResourceUtil::kSpecPrefix, u"/spec_win/Other/missing.txt"));
}

TEST_F(RResourceUtilTest, ScriptPathAndSpecFileSearch)
{
    // The script folder is put in front and the "./" part is dropped.
    EXPECT_EQ(RResourceUtil::scriptPath(u"stage/./a.tat"), u"/common/script_tat/opx3/stage/a.tat");

    put("/spec_win/Other/beside.txt", "beside");
    put("/common/tree.txt", "tree");
    put("/common/ref/near.txt", "near");
    struct Case {
        std::u16string path;
        std::u16string reference;
        std::u16string found;
    };
    // The path itself is tried first, then its file name in the folder of the reference.
    // "/spec_win/Gone/beside.txt" is not there, so "beside.txt" is looked for in
    // "/spec_win/Other/" and found. The reference files are not created here; only their folders
    // matter.
    const Case cases[] = {
        {u"/spec_win/Fld/FieldSetup.json", u"/anything/ref.json", u"/spec_win/Fld/FieldSetup.json"},
        {u"/spec_win/Gone/beside.txt", u"/spec_win/Other/ref.json", u"/spec_win/Other/beside.txt"},
        {u"/common/tree.txt", u"/spec_win/Other/ref.json", u"/common/tree.txt"},
        {u"/old/near.txt", u"/common/ref/model.json", u"/common/ref/near.txt"},
        {u"/old/none.txt", u"/common/ref/model.json", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RResourceUtil::findSpecFile(c.path, c.reference), c.found) << qx::sys::utf16ToUtf8(c.path);
}
