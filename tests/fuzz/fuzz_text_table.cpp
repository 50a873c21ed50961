// The text table reader on arbitrary bytes, then a lookup in each table.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/RMemBlock.h"
#include "game/app/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size heap block, so that a read past the end is caught.
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(size), 4);
    if (!block)
        return 0;
    if (size)
        std::memcpy(block->data(), data, size);
    const TextTableData tables(block);
    TextTable::uiText(tables, u"COMMON_ITEM:Yes", 3);
    TextTable::storyText(tables, u"-", 1);
    return 0;
}
