#pragma once

#include <cstdint>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"
#include "engine/fs/RFileLoadOptions.h"
#include "engine/fs/RFileMode.h"
#include "engine/render/RTextureServer.h"

class RFile;

// The one set of load values a scene hands unchanged to every model,
// material and texture load beneath it.
struct RSceneOptions {
    // 0x10 textures as ".rtx", 0x20 / 0x40 the mesh-node variant; the LWO
    // and OBJ readers read their own bits.
    int32_t modelFlags = 0;
    // The flags given to every texture load.
    int32_t textureOption = 0;
    uint8_t textureFlag = 0;
    // Forced on every mesh; 0 keeps what each file or reader chooses.
    int32_t shaderId = 0;
    uint32_t openMode = RFileMode::kLoader;
    int32_t heapIndex = 0;
    // A memfs package that files are read from, with its body, or null.
    rs_ptr<RMemBlock> archive;
    RFile* bodyStream = nullptr;
    // Shared by the models of one scene so each texture loads once.
    rs_ptr<RTextureServer> textureServer;
    bool loadModels = true;

    // The file options of every model, material library and scene read.
    RFileLoadOptions fileOptions() const
    {
        RFileLoadOptions options;
        options.heapIndex = heapIndex;
        options.alignment = 4;
        options.mode = openMode;
        options.document = archive;
        options.bodyFile = bodyStream;
        return options;
    }
};
