#pragma once

#include <string>

#include "engine/core/rs_ptr.h"
#include "engine/scene/RSceneOptions.h"

class RNode;

// A model file to load under a node.
struct RModelRequest {
    std::u16string path;
    rs_ptr<RNode> parent;
    RSceneOptions options;
};
