// memfstool: the memfs package writer from the command line.
//   memfstool pack <folder> <output.memfs> [--separate] [--rz] [--align N] [--align-key-without-at] [--text]
//       packs every file below the folder, named by its path from the
//       folder ("/a/b.json"); --separate writes the bodies to the
//       ".membody" file beside the package, --rz packs each body as an RZ
//       block, --align N writes "@alignBytes" N (as "alignBytes" with
//       --align-key-without-at, as the built-in package has it), --text
//       writes rson text;
//   memfstool seeds <folder>
//       writes a small fuzzing corpus. Each seed is the package document's
//       length (uint32, little-endian), the document, then the body file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/RByteWriter.h"
#include "tools/memfs/RMemfsWriter.h"

namespace {

// The entry name of a file below the folder: '/' and its relative path.
// Package paths are ASCII in every package this tool makes.
std::u16string entryName(const std::filesystem::path& file, const std::filesystem::path& folder)
{
    std::u16string name(1, u'/');
    for (const char c : std::filesystem::relative(file, folder).generic_string())
        name.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return name;
}

std::vector<uint8_t> readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int pack(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    const std::filesystem::path folder = argv[2];
    const std::filesystem::path output = argv[3];
    RMemfsWriter::Options options;
    bool packRZ = false;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--separate")
            options.separateBody = true;
        else if (arg == "--rz")
            packRZ = true;
        else if (arg == "--align-key-without-at")
            options.alignKeyWithoutAt = true;
        else if (arg == "--text")
            options.binary = false;
        else if (arg == "--align" && i + 1 < argc)
            options.alignBytes = std::atoi(argv[++i]);
        else
            return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
        if (item.is_regular_file())
            files.push_back(item.path());
    std::sort(files.begin(), files.end());
    RMemfsWriter writer;
    for (const auto& file : files)
        writer.add(entryName(file, folder), readAll(file), packRZ);
    return writer.writeFiles(output, options) ? 0 : 1;
}

bool writeSeed(const std::filesystem::path& path, const RMemfsWriter::Package& package)
{
    RByteWriter out;
    out.u32(static_cast<uint32_t>(package.document.size()));
    out.bytes(package.document.data(), package.document.size());
    out.bytes(package.body.data(), package.body.size());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.buffer().data()), static_cast<std::streamsize>(out.buffer().size()));
    return static_cast<bool>(file);
}

int seeds(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    RMemfsWriter writer;
    writer.add(u"/shader_def.json", std::string("{\"shaders\": [1, 2, 3]}"));
    writer.add(u"/spec_pc/a.txt", std::string("plain body"));
    writer.add(u"/spec_pc/packed.txt", std::string(300, 'z'), true);
    writer.add(u"/empty", std::string());
    struct Variant {
        const char* name;
        bool separate;
        int32_t align;
        bool withoutAt;
        bool binary;
    };
    const Variant variants[] = {
        {"inline_binary", false, 0, false, true},
        {"inline_text", false, 0, false, false},
        {"inline_align_without_at", false, 16, true, true},
        {"separate_binary", true, 0, false, true},
        {"separate_align16", true, 16, false, true},
        {"separate_text", true, 4, false, false},
        {"separate_align12", true, 12, false, true},
        {"separate_align8192", true, 8192, false, true},
    };
    for (const Variant& v : variants) {
        RMemfsWriter::Options options;
        options.separateBody = v.separate;
        options.alignBytes = v.align;
        options.alignKeyWithoutAt = v.withoutAt;
        options.binary = v.binary;
        if (!writeSeed(folder / (std::string(v.name) + ".seed"), writer.write(options)))
            return 1;
    }
    return 0;
}

}

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    int status = 2;
    if (command == "pack")
        status = pack(argc, argv);
    else if (command == "seeds" && argc == 3)
        status = seeds(argv[2]);
    if (status == 2)
        std::fprintf(stderr, "usage: memfstool pack <folder> <output.memfs> [--separate] [--rz] [--align N] [--align-key-without-at] [--text]\n"
                             "       memfstool seeds <folder>\n");
    return status;
}
