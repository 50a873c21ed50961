/*
 * Sizes the block in one pass over the names, then fills the pointer table and the text behind it
 * in a second.
 */
#include "engine/scene/RNodeNameBlock.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace RNodeNameBlock {

rs_ptr<RMemBlock> make(const std::vector<std::u16string>& names)
{
    // With 8-byte pointers, "ab" and "c" take 16 bytes of table and 6 + 4 bytes of text, 26 in
    // all.
    size_t size = names.size() * sizeof(char16_t*);
    for (const std::u16string& name : names)
        size += (name.size() + 1) * sizeof(char16_t);
    if (size > size_t(std::numeric_limits<int32_t>::max()))
        return nullptr;
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, int32_t(size), alignof(char16_t*));
    if (!block)
        return nullptr;
    char16_t** table = reinterpret_cast<char16_t**>(block->data());
    char16_t* text = reinterpret_cast<char16_t*>(block->data() + names.size() * sizeof(char16_t*));
    for (size_t i = 0; i < names.size(); ++i) {
        table[i] = text;
        text = std::copy(names[i].begin(), names[i].end(), text);
        *text++ = 0;
    }
    return block;
}

}
