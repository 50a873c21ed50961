#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/memfs/RMemfsWriter.h"

// Effect scene packages for tests and benchmarks, all from one template: a
// ".rscn" whose SCENE root "effect" holds one NULL node named after the
// effect.
class EffectRscnWriter {
public:
    static RMemfsWriter package(std::u16string_view effectName);
    // The package of each engine path ("/spec_win/effect/kemuri01.rscn")
    // under dataRoot, named after the path's stem; false when one fails.
    static bool writeAll(const std::filesystem::path& dataRoot, const std::vector<std::u16string>& enginePaths);
};
