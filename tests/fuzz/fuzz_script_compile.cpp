// Scenario sources made of arbitrary bytes, compiled from the data tree:
// every compilation must come to an end, with or without an image.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/core/RByteReader.h"
#include "script/TatEncodeContext.h"
#include "tests/fuzz/FuzzDataTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qx::fuzz::startDataTree("fuzz_script_compile");
    {
        std::ofstream out(qx::fuzz::dataTreeFolder() / "fsroot/s.txt", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<uint8_t> image;
    if (TatEncodeContext::compileFile(u"/s.txt", image)) {
        // The code closes the image, as its header says.
        RByteReader header(image.data(), image.size());
        uint32_t codeOffset = 0;
        uint32_t codeSize = 0;
        if (!header.seek(72) || !header.u32(codeOffset) || !header.u32(codeSize) ||
            static_cast<size_t>(codeOffset) + codeSize != image.size())
            __builtin_trap();
    }
    return 0;
}
