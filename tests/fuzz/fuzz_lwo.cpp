// The LWO2 reader on arbitrary bytes, under every flag word's option bits.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/RLwoReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so that a read past the end is caught.
    const std::vector<uint8_t> file(data, data + size);
    RModelData model;
    RLwoReader reader(&model);
    reader.read(file.data(), file.size(), uint32_t(size & 0xF));
    for (const auto& mesh : model.meshes)
        for (const uint16_t index : mesh->indices)
            if (index >= mesh->positions.size())
                __builtin_trap();
    return 0;
}
