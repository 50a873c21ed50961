// The text table reader on arbitrary bytes, then a lookup in each table.
#include <cstddef>
#include <cstdint>

#include "game/app/TextTable.h"
#include "tests/fuzz/FuzzBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rs_ptr<RMemBlock> block = qx::fuzz::blockOf(data, size);
    if (!block)
        return 0;
    const TextTableData tables(block);
    TextTable::uiText(tables, u"COMMON_ITEM:Yes", 3);
    TextTable::storyText(tables, u"-", 1);
    return 0;
}
