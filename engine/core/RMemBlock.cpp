#include "engine/core/RMemBlock.h"

#include <algorithm>

#include "engine/core/RHeapTable.h"

constinit RObjectPool RMemBlock::s_pool;
const int32_t RMemBlock::kPoolBlockSize =
    int32_t(std::max({sizeof(RMemBlock_unsafe), sizeof(RMemBlock_heap), sizeof(RMemBlock_ref)}));

rs_ptr<RMemBlock> RMemBlock::makeRef(int32_t offset, int32_t length) {
    if (offset < 0 || offset > m_size || length < -1) {
        return nullptr;
    }
    if (length == -1) {
        length = m_size - offset;
    }
    if (length > m_size - offset) {
        return nullptr;
    }
    return rs_ptr<RMemBlock>(new RMemBlock_ref(this, m_data + offset, length));
}

rs_ptr<RMemBlock> RMemBlock_heap::create(int32_t heapIndex, int32_t size, int32_t alignment) {
    if (size < 0) {
        return nullptr;
    }
    const size_t align = alignment > 0 ? size_t(alignment) : RHeapTable::kDefaultAlignment;
    auto* bytes = static_cast<uint8_t*>(RHeapTable::allocFrom(heapIndex, size_t(std::max(size, 1)), align));
    if (!bytes) {
        return nullptr;
    }
    RMemBlock_heap* block = new RMemBlock_heap(bytes, size, heapIndex);
    if (!block) {
        RHeapTable::freeTo(heapIndex, bytes);
        return nullptr;
    }
    return rs_ptr<RMemBlock>(block);
}

RMemBlock_heap::~RMemBlock_heap() { RHeapTable::freeTo(m_heapIndex, data()); }
