/*
 * Collects named byte bodies in memory and turns them into a memfs package. A body is stored in
 * its final form when it is added, packed if that was asked for, and write() lays the stored
 * entries out as a document and an optional body buffer. Writing leaves the entries as they are,
 * so one writer can be written several times with different options. writeFiles() finishes that
 * layout before it touches the disk, so an exception from write() leaves no new file behind.
 */
#include "tools/memfs/RMemfsWriter.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "engine/core/RMemBlock.h"
#include "engine/data/RCompressUtil.h"
#include "engine/data/RJsonValue.h"
#include "engine/data/RJsonWriter.h"
#include "tools/rson/RRsonWriter.h"

namespace {

rs_ptr<RMemBlock> toBlock(const std::vector<uint8_t>& bytes)
{
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(bytes.size()), 4);
    if (!block)
        throw std::runtime_error("out of memory");
    // data() of an empty vector may be null, and memcpy must not be given null even for size 0.
    if (!bytes.empty())
        std::memcpy(block->data(), bytes.data(), bytes.size());
    return block;
}

bool writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    // A failed open leaves the stream in its failed state, so the write does nothing and the
    // result is false.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}

void RMemfsWriter::add(const std::u16string& path, const std::vector<uint8_t>& bytes, bool packRZ)
{
    Entry entry{path, bytes};
    if (packRZ) {
        // Packed here, once, so the sizes write() records are packed sizes and the document
        // carries no mark of which bodies are packed.
        const rs_ptr<RMemBlock> packed = RCompressUtil::compressRZ(bytes.size(), bytes.data());
        if (!packed)
            throw std::runtime_error("RZ packing failed");
        entry.body.assign(packed->data(), packed->data() + packed->size());
    }
    m_entries.push_back(std::move(entry));
}

void RMemfsWriter::add(const std::u16string& path, const std::string& bytes, bool packRZ)
{
    add(path, std::vector<uint8_t>(bytes.begin(), bytes.end()), packRZ);
}

RMemfsWriter::Package RMemfsWriter::write(const Options& options) const
{
    Package package;
    RJsonValue root;
    root.setTable();
    root.set(u"@fileType", RJsonValue(options.fileType));
    root.set(u"@version", RJsonValue(options.version));
    if (options.alignBytes != 0)
        root.set(options.alignKeyWithoutAt ? u"alignBytes" : u"@alignBytes", RJsonValue(options.alignBytes));
    root.set(u"hasSeparateBody", RJsonValue(options.separateBody));
    RJsonValue paths;
    paths.setTable();
    RJsonValue bins;
    bins.setArray();
    // 0, 1 and negative values mean no padding; the 1 also keeps the division below from dividing
    // by zero.
    const size_t align = options.alignBytes > 1 ? static_cast<size_t>(options.alignBytes) : 1;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        if (options.separateBody) {
            package.body.resize((package.body.size() + align - 1) / align * align, 0);
            RJsonValue range;
            range.setArray();
            range.push(RJsonValue(static_cast<int32_t>(package.body.size())));
            range.push(RJsonValue(static_cast<int32_t>(entry.body.size())));
            paths.set(entry.path, range);
            package.body.insert(package.body.end(), entry.body.begin(), entry.body.end());
        } else {
            RJsonValue body;
            body.setBinary(toBlock(entry.body));
            bins.push(body);
            // Each entry pushes one body, so the entry's index is also its index in "bin".
            paths.set(entry.path, RJsonValue(static_cast<int32_t>(i)));
        }
    }
    root.set(u"path", paths);
    if (!options.separateBody)
        root.set(u"bin", bins);
    if (options.binary) {
        package.document = RRsonWriter::write(root);
    } else {
        const rs_ptr<RMemBlock> text =
            RJsonWriter::writeFile(root, RTextEncoding::UTF8, true, u"\n", std::nullopt, false, false);
        if (!text)
            throw std::runtime_error("rson text writing failed");
        package.document.assign(text->data(), text->data() + text->size());
    }
    return package;
}

std::filesystem::path RMemfsWriter::bodyPathFor(const std::filesystem::path& memfsPath)
{
    std::filesystem::path body = memfsPath;
    body.replace_extension(".membody");
    return body;
}

bool RMemfsWriter::writeFiles(const std::filesystem::path& memfsPath, const Options& options) const
{
    const Package package = write(options);
    // A bare file name has an empty parent path, which names no directory to create.
    if (memfsPath.has_parent_path())
        std::filesystem::create_directories(memfsPath.parent_path());
    if (!writeBytes(memfsPath, package.document))
        return false;
    // The body comes second, so false can also mean that the document is on disk without its body
    // file.
    return !options.separateBody || writeBytes(bodyPathFor(memfsPath), package.body);
}
