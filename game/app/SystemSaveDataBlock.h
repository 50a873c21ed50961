#pragma once

#include "engine/core/RByteReader.h"
#include "engine/core/RByteWriter.h"

// The block's bytes and the state kept beside it, shared by the save-data
// source files; touched only under SystemSaveData::lock().
namespace SystemSaveDataDetail {

struct State {
    RByteWriter block;
    int32_t writeState = 0;
    int32_t readState = 0;
    int32_t testFileResult = 0;
    bool pendingWrite = false;
};

State& state();
// A reader over the block's current bytes.
RByteReader blockReader();

// A zeroed block with its header written.
RByteWriter freshBlock();
// The field defaults into a block of full size; the header stays.
void writeDefaults(RByteWriter& block);
void patchF32(RByteWriter& block, size_t offset, float v);
// Sets or clears a flag bit in the block; a clear flag's new mark follows.
void setFlagBit(RByteWriter& block, int32_t bit, bool on);

}
