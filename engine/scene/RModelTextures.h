#pragma once

#include <functional>
#include <string>

#include "engine/core/rs_ptr.h"

class RModelData;
class RTexture;

// The textures that a model's meshes name through their materials and that
// no record holds yet: an empty name takes the renderer's black texture, a
// relative one is joined to the directory and, with rtx, made the ".rtx"
// file of its directory and base name. Each texture that arrives takes its
// record's filter and wrap under the texture lock; a failed load leaves
// the record empty.
namespace RModelTextures {

using Loader = std::function<rs_ptr<RTexture>(const std::u16string& path)>;

void load(RModelData& model, const std::u16string& directory, bool rtx, const Loader& loader);

}
