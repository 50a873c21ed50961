#pragma once

#include <string>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"

// One heap-0 block holding n pointers, then the n names each with a
// terminating 0 unit, pointer i to name i: the names of a scene's nodes or
// of an animation's tracks in one allocation.
namespace RNodeNameBlock {

// Null when the heap gives nothing.
rs_ptr<RMemBlock> make(const std::vector<std::u16string>& names);
inline const char16_t* const* pointers(const rs_ptr<RMemBlock>& block)
{
    return block ? reinterpret_cast<const char16_t* const*>(block->data()) : nullptr;
}

}
