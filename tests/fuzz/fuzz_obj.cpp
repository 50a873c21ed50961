// The OBJ reader and then the MTL reader on arbitrary text. Input: the OBJ
// part's length (uint32, little-endian), the OBJ text, then the MTL text, as
// modelseeds obj writes them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/RByteReader.h"
#include "engine/scene/RObjReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RByteReader reader(data, size);
    uint32_t objSize = 0;
    if (!reader.u32(objSize) || objSize > reader.remaining())
        return 0;
    // Exact-size copies, so that a read past either part is caught.
    const std::vector<uint8_t> obj(data + 4, data + 4 + objSize);
    const std::vector<uint8_t> mtl(data + 4 + objSize, data + size);
    RObjReader objReader;
    objReader.readObj(obj.data(), obj.size(), u"/models/fuzz.obj", uint32_t(size & 0xF));
    objReader.readMtl(mtl.data(), mtl.size());
    for (const auto& mesh : objReader.target->meshes)
        for (const uint16_t index : mesh->indices)
            if (index >= mesh->positions.size())
                __builtin_trap();
    return 0;
}
