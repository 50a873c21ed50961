// The enemy table's reader. Whatever the bytes, each record sits under its
// own id below the kind count, a path table is empty or ends in its two
// separators with every path under "/spec_win", and the shader is one of two.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/enemy/TovEnemyLoader.h"
#include "tests/fuzz/FuzzBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TovEnemyLoader loader;
    loader.readSetup(qx::fuzz::blockOf(data, size));
    if (loader.kindCount() == 0)
        std::abort();
    for (const auto& [id, record] : loader.records()) {
        if (!record || record->id != id || id >= loader.kindCount())
            std::abort();
        const auto& table = record->pathTable;
        if (!table.empty() && (table.size() < 2 || table[table.size() - 1] || table[table.size() - 2]))
            std::abort();
        for (const auto& path : table) {
            if (path && path->compare(0, 9, u"/spec_win") != 0)
                std::abort();
        }
        if (record->shaderId != TovEnemyLoader::kBoneShader && record->shaderId != TovEnemyLoader::kDefaultShader)
            std::abort();
    }
    return 0;
}
