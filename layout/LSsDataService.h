#pragma once

#include <cstdint>

#include "engine/app/RAppServiceSlot.h"
#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"

// Where an SS layer made by row number finds the application's SS block of
// that row; the game application installs its caches here.
class LSsDataService : public RAppServiceSlot<LSsDataService> {
public:
    virtual ~LSsDataService() = default;

    // Null for a row outside the table or a file that cannot be read.
    virtual rs_ptr<RMemBlock> ssData(int32_t row) = 0;
};
