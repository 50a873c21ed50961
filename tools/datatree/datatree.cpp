// datatree <sources> <tree> [<output>...]: builds the named outputs of the
// data tree (all of them when none is named); "datatree <sources> --list"
// prints the outputs, one a line.
#include "tools/datatree/DataTreeBuilder.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: datatree <sources> <tree> [<output>...] | datatree <sources> --list\n");
        return 2;
    }
    const qx::tools::DataTreeBuilder builder(argv[1]);
    if (std::string(argv[2]) == "--list") {
        for (const std::string& output : builder.outputs())
            std::printf("%s\n", output.c_str());
        return 0;
    }
    std::string error;
    bool built = true;
    if (argc == 3) {
        built = builder.buildAll(argv[2], error);
    } else {
        for (int i = 3; i < argc && built; ++i)
            built = builder.build(argv[2], argv[i], error);
    }
    if (!built) {
        std::fprintf(stderr, "datatree: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
