// Scenario sources made of arbitrary bytes, compiled from the data tree:
// every compilation must come to an end, with or without an image.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <vector>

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
    TatEncodeContext::compileFile(u"/s.txt", image);
    return 0;
}
