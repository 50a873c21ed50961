#pragma once

#include <cstdint>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"
#include "engine/fs/RFileMode.h"

class RFile;

// Where and how a whole file is loaded: from a package document (with its
// body file when the bodies are separate) or, without one, from the
// directory tree under the open-mode word's location. Also the file source
// that the loaders hand to the texture, model and scene readers.
struct RFileLoadOptions {
    int32_t heapIndex = 0;
    int32_t alignment = 4;
    uint32_t mode = RFileMode::kLoader;
    rs_ptr<RMemBlock> document;
    RFile* bodyFile = nullptr;
};
