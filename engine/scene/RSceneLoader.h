#pragma once

#include <map>
#include <string>

#include "engine/core/rs_ptr.h"
#include "engine/scene/RSceneOptions.h"
#include "engine/scene/RXSceneData.h"

class RNode;

// Builds a scene from a ".rxscene" document, or from the "/index.rxscene"
// of a ".rscn" package read into memory. Reports nothing: null on failure.
class RSceneLoader {
public:
    // The options' modelFlags are not used: scenes load their models with 0.
    static rs_ptr<RNode> load(const std::u16string& path, const RSceneOptions& options, bool* incomplete = nullptr,
                              const std::map<std::u16string, RXSceneData::NodeOverride>* overrides = nullptr);
    // A document already read, built with the directory its models lie in.
    static rs_ptr<RNode> build(const rs_ptr<RMemBlock>& file, const std::u16string& directory,
                               const RSceneOptions& options, bool* incomplete = nullptr,
                               const std::map<std::u16string, RXSceneData::NodeOverride>* overrides = nullptr);
    // A copy of a loaded scene with the same animation and a bone set of
    // its own; null when the tree cannot be copied.
    static rs_ptr<RNode> cloneWithBones(const rs_ptr<RNode>& scene);
};
