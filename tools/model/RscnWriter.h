#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"
#include "tools/memfs/RMemfsWriter.h"

// A ".rscn" scene package: a memfs package whose "/index.rxscene" is the
// scene document, beside the model and texture files it names.
class RscnWriter {
public:
    using File = std::pair<std::u16string, rs_ptr<RMemBlock>>;

    static RMemfsWriter package(const rs_ptr<RMemBlock>& scene, const std::vector<File>& files);
};
