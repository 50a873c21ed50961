#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"
#include "engine/fs/RFileLoadOptions.h"
#include "engine/fs/RResourceTypes.h"

// The texture list of a model's material: "texture" holds one object per
// texture with "filePath", "filter" ("NEAREST", else linear) and "wrap"
// ("REPEAT", "CLAMP", "MIRROR"; else repeat). Names compare exactly.
class RMaterialReader {
public:
    enum Wrap : int32_t { kRepeat = 0, kClamp = 1, kMirror = 2 };

    struct TextureEntry {
        // Empty for an element without a path: its texture is null.
        std::u16string path;
        uint32_t textureFlags = 0;
        bool nearest = false;
        Wrap wrap = kRepeat;
    };

    // One entry per element of "texture", in order. A relative path is
    // joined to the base folder; ".rtex" and ".rtx" files get flags 12, the
    // rest the caller's flags.
    static std::vector<TextureEntry> readEntries(const RJsonValue& material, const std::u16string& baseFolder,
                                                 uint32_t textureFlags);

    // The textures of the entries, loaded from the source (through the
    // texture server when one is given, which then holds each under its
    // path), with the entries' filter and wrap; a null entry for each that
    // cannot be loaded. Defined by the renderer.
    static std::vector<rs_ptr<RTexture>> read(const RJsonValue& material, const std::u16string& baseFolder,
                                              uint32_t textureFlags, const RFileLoadOptions& source,
                                              RTextureServer* server);
};
