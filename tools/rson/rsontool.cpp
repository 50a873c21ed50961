// rsontool: the binary rson writer from the command line.
//   rsontool encode <input> <output> [encoding]
//       reads an rson document (text or binary) and writes it as binary rson
//       with strings in the encoding (0 UTF-8, 1 UTF-16LE (default), 2
//       UTF-16BE, 3 UTF-32LE, 4 UTF-32BE);
//   rsontool seeds text|binary <folder>
//       writes a small fuzzing corpus of rson text or binary documents.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/RTextConverter.h"
#include "engine/data/RJsonParser.h"
#include "engine/data/RJsonUtil.h"
#include "engine/data/RJsonWriter.h"
#include "tools/rson/RRsonWriter.h"

namespace {

// A document with every kind, nesting, both comment forms, a trailing comma
// and plain and compressed binaries.
const char kSample[] = R"(// sample
{
	"@fileType": "qxlib/sample",
	"@version": 1,
	"flags": [ true, false, null ],
	"ints": [ 0, 1, -1, 4, 1023, -1024, 262143, -262144, 2147483647, -2147483648 ],
	"bytes": [ 1, 2, 255 ],
	"reals": [ 0.0, 0.1, 0.5, 1.5e3, -2.25 ],
	/* a block
	   comment */
	"mixed": [ 1, "two", 3.0, [ ], { }, { "k": "v" } ],
	"text": "caf\u00e9 \"quoted\" \\ /",
	"blob": {"$binary":"base64;AAEC"},
	"nested": { "a": { "b": { "c": [ [ [ 1 ] ] ] } } },
}
)";

// A failed open puts the stream in its fail state, which makes the write do nothing and the result
// false, so one test at the end covers both steps.
bool writeFile(const std::filesystem::path& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

rs_ptr<RMemBlock> readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    // A null block tells the caller that the file could not be opened. An empty file is no error
    // here: it asks for a block of size 0 and skips the copy.
    if (!in)
        return {};
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(bytes.size()), 4);
    if (block && !bytes.empty())
        std::copy(bytes.begin(), bytes.end(), block->data());
    return block;
}

RJsonValue sampleTree()
{
    std::u16string error;
    // The size leaves out the literal's terminating zero, which is not part of the document. The
    // error text is dropped, since the sample is fixed.
    return RJsonParser::parse(kSample, sizeof kSample - 1, &error);
}

int writeTextSeeds(const std::filesystem::path& dir)
{
    const RJsonValue tree = sampleTree();
    int n = 0;
    // The number advances only for a block that exists, so the seed names have no gaps when the
    // writer returns none.
    auto put = [&](const rs_ptr<RMemBlock>& block) {
        if (block)
            writeFile(dir / ("seed" + std::to_string(n++) + ".rson"), block->data(), static_cast<size_t>(block->size()));
    };
    // The sample goes out byte for byte as seed0, which keeps its comments, trailing comma and
    // escapes in the corpus. The files after it are written again from the parsed tree.
    writeFile(dir / ("seed" + std::to_string(n++) + ".rson"), kSample, sizeof kSample - 1);
    // Two forms for each of three encodings, six files at most, seed1 to seed6. The last flag is
    // set in every first form, but in the second form UTF-8 goes without it.
    for (RTextEncoding e : {RTextEncoding::UTF8, RTextEncoding::UTF16LE, RTextEncoding::UTF16BE}) {
        put(RJsonWriter::writeFile(tree, e, true, u"\r\n", std::nullopt, true, true));
        put(RJsonWriter::writeFile(tree, e, false, u"", std::nullopt, false, e != RTextEncoding::UTF8));
    }
    return 0;
}

int writeBinarySeeds(const std::filesystem::path& dir)
{
    const RJsonValue tree = sampleTree();
    int n = 0;
    // Encodes the same sample tree under the given options and stores it under the next number.
    auto put = [&](const RRsonWriter::Options& options) {
        const std::vector<uint8_t> bytes = RRsonWriter::write(tree, options);
        writeFile(dir / ("seed" + std::to_string(n++) + ".rbin"), bytes.data(), bytes.size());
    };
    // Covers the whole range of encodings with otherwise default options, giving seed0 to seed4.
    for (int e = 0; e <= 4; ++e) {
        RRsonWriter::Options options;
        options.encoding = static_cast<RTextEncoding>(e);
        put(options);
    }
    // One document, seed5, with the forms the defaults avoid: raised size classes, offset arrays
    // even for plain numbers, wide offsets, null elements and the other magic.
    RRsonWriter::Options wide;
    wide.minSizeClass = 3;
    wide.typedArrays = false;
    wide.arrayOffsetWidth = 3;
    wide.valueOffsetWidth = 4;
    wide.keyOffsetWidth = 4;
    wide.nullOffsets = false;
    wide.rbinMagic = true;
    put(wide);
    // Nesting far past the reader's limit.
    RJsonValue deep;
    deep.setArray();
    // Each pass puts the tree built so far into a new array, so the innermost empty array ends up
    // inside 2000 others, 2001 levels in all. Moving avoids copying the growing tree on every
    // pass. The writer recurses once per level, so a larger count also needs more stack.
    for (int i = 0; i < 2000; ++i) {
        RJsonValue outer;
        outer.setArray();
        outer.push(std::move(deep));
        deep = std::move(outer);
    }
    const std::vector<uint8_t> bytes = RRsonWriter::write(deep);
    writeFile(dir / ("seed" + std::to_string(n++) + ".rbin"), bytes.data(), bytes.size());
    return 0;
}

// Returns the exit code for wrong arguments, 2, so that main can return the call directly;
// failures while reading, parsing or writing give 1.
int usage()
{
    std::fprintf(stderr, "usage: rsontool encode <input> <output> [encoding]\n"
                         "       rsontool seeds text|binary <folder>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Both commands need two arguments after their name, which together with the program name
    // makes four.
    if (argc < 4)
        return usage();
    const std::string command = argv[1];
    if (command == "encode") {
        const rs_ptr<RMemBlock> input = readFile(argv[2]);
        if (!input) {
            std::fprintf(stderr, "rsontool: cannot read %s\n", argv[2]);
            return 1;
        }
        std::u16string error;
        const RJsonValue tree = RJsonUtil::parse(input, &error);
        if (!tree) {
            std::string text;
            // The parser reports errors in UTF-16, so the text is converted before it goes to the
            // byte-oriented stderr.
            RTextConverter::toStdString(text, error.data(), error.size(), RTextEncoding::UTF8);
            std::fprintf(stderr, "rsontool: %s: %s\n", argv[2], text.c_str());
            return 1;
        }
        RRsonWriter::Options options;
        // Without this argument the options keep UTF-16LE. Text that does not start with a number
        // is read as 0, which is UTF-8.
        if (argc > 4)
            options.encoding = static_cast<RTextEncoding>(std::atoi(argv[4]));
        const std::vector<uint8_t> bytes = RRsonWriter::write(tree, options);
        if (!writeFile(argv[3], bytes.data(), bytes.size())) {
            std::fprintf(stderr, "rsontool: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (command == "seeds") {
        const std::filesystem::path dir = argv[3];
        // Creates missing parent folders too and accepts a folder that is already there; other
        // failures throw.
        std::filesystem::create_directories(dir);
        const std::string kind = argv[2];
        if (kind == "text")
            return writeTextSeeds(dir);
        if (kind == "binary")
            return writeBinarySeeds(dir);
    }
    // An unknown command ends here, and so does an unknown kind of seeds, by then with its folder
    // created.
    return usage();
}
