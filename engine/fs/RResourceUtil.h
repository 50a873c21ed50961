#pragma once

#include <cstdint>
#include <string>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"
#include "engine/fs/RResourceTypes.h"

// What the game loads by engine path. A prefix names a top folder ("/spec_win/");
// the first part of the path after it may be a memfs package,
// prefix + part + ".memfs", that stands for that folder: a file load takes
// the package's entry and falls back to the directory tree when the entry is
// missing, while an existence test and a texture load answer from the
// package alone. Every function gives null, false, an empty path or a Null
// value on failure.
class RResourceUtil {
public:
    // The flags of textures loaded by name.
    static constexpr uint32_t kTextureFlags = 12;
    static constexpr const char16_t* kSpecPrefix = u"/spec_win/";

    static rs_ptr<RMemBlock> loadFileRecursive(const std::u16string& prefix, const std::u16string& path,
                                               int32_t heapIndex);
    static rs_ptr<RMemBlock> loadFile(const std::u16string& prefix, const std::u16string& path,
                                      int32_t heapIndex);
    static bool exists(const std::u16string& prefix, const std::u16string& path);
    static RJsonValue loadJson(const std::u16string& prefix, const std::u16string& path);

    // The bytes of a texture file by the rule: the package's entry (heap 0,
    // alignment 4) when a package stands for the folder, with no fallback;
    // else the file of the directory tree.
    static rs_ptr<RMemBlock> loadTextureFile(const std::u16string& prefix, const std::u16string& path);

    // Defined by the renderer, which makes textures and image readers.
    // loadTexture: loadTextureFile made into a texture with flags 12.
    static rs_ptr<RTexture> loadTexture(const std::u16string& prefix, const std::u16string& path);
    // Null when the bytes do not make a texture.
    static rs_ptr<RTexture> createTextureFromMemBlock(const rs_ptr<RMemBlock>& block, uint32_t textureFlags);
    // The opened reader of the bytes' image kind, or null.
    static rs_ptr<RImageFileReader> openImageReader(const rs_ptr<RMemBlock>& block);

    // Defined by the renderer: the file by the rule (heap 0) as an rfnt2
    // font with font id 2; null when the file is missing.
    static rs_ptr<RFont> loadFont(const std::u16string& prefix, const std::u16string& path);
    // Defined by the scene graph, which makes scenes.
    static rs_ptr<RNode> loadScene(const std::u16string& prefix, const std::u16string& path, int32_t heapIndex,
                                   const RSceneOptions& options);

    // "/common/script_tat/opx3/" + name, normalised.
    static std::u16string scriptPath(const std::u16string& name);
    // The first that exists of: the path, its file name in the reference
    // path's folder (both under "/spec_win/" with packages), then the same
    // two in the directory tree alone.
    static std::u16string findSpecFile(const std::u16string& path, const std::u16string& referencePath);
};
