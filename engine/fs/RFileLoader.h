#pragma once

#include <cstdint>
#include <string>

#include "engine/core/RMemBlock.h"
#include "engine/core/RObject.h"
#include "engine/core/rs_ptr.h"
#include "engine/fs/RFileLoadOptions.h"
#include "engine/fs/RResourceTypes.h"

// One place that files, textures, models and scenes are loaded from: a
// folder of the data tree, a memfs package on disk, a package of streamed
// sound, or a memfs document held in memory. Every slot answers null or
// false on failure.
class RFileLoader : public RObject {
public:
    virtual rs_ptr<RMemBlock> loadFile(const std::u16string& path, int32_t heapIndex, int32_t alignment) = 0;
    virtual bool exists(const std::u16string& path) = 0;
    // The path's file made into a texture (RFile::loadTexture from
    // fileSource); null when either fails. Defined by the renderer.
    rs_ptr<RTexture> loadTexture(uint32_t textureFlags, const std::u16string& path, int32_t heapIndex);
    // Models and scenes are read by the scene graph, which defines these
    // two (engine/scene), so this layer's vtables name nothing above it.
    bool loadModel(RModelRequest& request);
    rs_ptr<RNode> loadScene(const std::u16string& path, const RSceneOptions& options);
    // Package kinds only: the entry's block, its body read still in flight
    // when it lies in a body file.
    virtual rs_ptr<RMemBlock> readEntryAsync(const std::u16string& path);
    // Package kinds only.
    virtual bool closeBody();

    // Where this loader reads a path from: the options of RFile::loadWhole
    // and the path as they take it.
    struct FileSource {
        RFileLoadOptions options;
        std::u16string path;
    };
    virtual FileSource fileSource(const std::u16string& path, int32_t heapIndex) = 0;
};
