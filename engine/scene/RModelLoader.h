#pragma once

#include <string>

#include "engine/core/rs_ptr.h"
#include "engine/scene/RSceneOptions.h"

class RNode;

// Puts a model file's mesh nodes under a node, choosing the reader by the
// file's lower-cased extension (".rmdl", ".rxmodel", ".lwo", ".obj" with its
// material library). Reports nothing: false on failure.
class RModelLoader {
public:
    static bool load(const std::u16string& path, const rs_ptr<RNode>& parent, const RSceneOptions& options);
};
