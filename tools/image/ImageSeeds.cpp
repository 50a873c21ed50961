// Writes a small corpus of every kind of image file the engine reads into
// the folder given as the last argument (the fuzz targets' seeds).
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/image/ImageSamples.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: qx_image_seeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[argc - 1];
    for (const auto& [name, bytes] : qx::tools::ImageSamples::all()) {
        std::ofstream out(folder + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "qx_image_seeds: cannot write %s/%s\n", folder.c_str(), name.c_str());
            return 1;
        }
    }
    return 0;
}
