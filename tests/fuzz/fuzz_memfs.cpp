// The memfs package reader on a package document and its body file. Input:
// the document's length (uint32, little-endian), the document, then the
// body file, as memfstool seeds writes them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/RByteReader.h"
#include "engine/core/RMemBlock.h"
#include "engine/data/RJsonUtil.h"
#include "engine/fs/RExpandedMemfsFileLoader.h"
#include "engine/fs/RFile.h"
#include "engine/fs/RMemfsArchive.h"
#include "tests/fuzz/FuzzBlock.h"
#include "tests/fuzz/FuzzDataTree.h"

namespace {

constexpr int kMaxEntries = 16;

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qx::fuzz::startDataTree("fuzz_memfs");
    RByteReader input(data, size);
    uint32_t documentSize = 0;
    const uint8_t* documentBytes = nullptr;
    if (!input.u32(documentSize) || !input.view(documentBytes, documentSize))
        return 0;
    const rs_ptr<RMemBlock> document = qx::fuzz::blockOf(documentBytes, documentSize);
    {
        std::ofstream body(qx::fuzz::dataTreeFolder() / "fsroot/p.membody", std::ios::binary | std::ios::trunc);
        body.write(reinterpret_cast<const char*>(input.current()), static_cast<std::streamsize>(input.remaining()));
    }

    RFile bodyFile;
    RMemfsArchive::bodyPath(document, u"/p.memfs", bodyFile);
    const rs_ptr<RExpandedMemfsFileLoader> expanded = RExpandedMemfsFileLoader::create(document);

    // The names to ask for come from the document itself, plus one that is
    // never there.
    std::vector<std::u16string> names{u"/not-there"};
    const RJsonValue paths = RJsonUtil::parse(document).get(u"path");
    if (paths.type() == RJsonValue::Table) {
        int n = 0;
        for (auto it = paths.tableBegin(); it != paths.tableEnd() && n < kMaxEntries; ++it, ++n)
            names.push_back(it.key());
    }
    for (const std::u16string& name : names) {
        RMemfsArchive::exists(document, name);
        rs_ptr<RMemBlock> entry = RMemfsArchive::readEntry(document, &bodyFile, RMemBlock_heap::create, name);
        if (entry && entry->size() > 0)
            (void)entry->data()[entry->size() - 1];
        rs_ptr<RMemBlock> streamed = RMemfsArchive::extract(name, document, &bodyFile, RMemBlock_heap::create);
        if (streamed && bodyFile.isOpen())
            bodyFile.waitIo();
        if (expanded)
            expanded->loadFile(name, 0, 4);
    }
    return 0;
}
