// tatasm: the module-image assembler from the command line.
//   tatasm <source.tasm> <output.tatc>   assembles one text
//   tatasm seeds <folder>                writes the fuzz corpus of images
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/tatasm/TatAssembler.h"
#include "tools/tatasm/TatSeedSources.h"

namespace {

// A failed open leaves the stream in a failed state; the write then does nothing and the result is
// false.
bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tatasm <source> <output.tatc> | tatasm seeds <folder>\n");
        return 2;
    }
    try {
        TatAssembler assembler;
        if (std::string(argv[1]) == "seeds") {
            const std::filesystem::path folder = argv[2];
            std::filesystem::create_directories(folder);
            for (const tatasm::SeedSource& seed : tatasm::kSeedSources) {
                // One assembler serves all seeds, since assemble starts from fresh state each
                // time.
                if (!writeFile(folder / (std::string(seed.name) + ".tatc"), assembler.assemble(seed.text)))
                    return 1;
            }
            return 0;
        }
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "tatasm: cannot read %s\n", argv[1]);
            return 1;
        }
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The text is assembled before writeFile opens the output, so a fault in the source leaves
        // an existing output file as it was.
        return writeFile(argv[2], assembler.assemble(source)) ? 0 : 1;
    } catch (const TatAssembler::Error& error) {
        std::fprintf(stderr, "tatasm: %s\n", error.what());
        return 1;
    }
}
