/*
 * Manages one heap block through four pointers, where reserve swaps the block and write moves the
 * cursor.
 */
#include "script/TatDataBuffer.h"

#include <cstring>

TatDataBuffer::~TatDataBuffer()
{
    empty();
}

void TatDataBuffer::reserve(size_t n)
{
    if (capacity() >= n)
        return;
    // Rounds up: 1 byte takes 1024, 1025 bytes take 2048.
    const size_t rounded = (n + kReserveStep - 1) / kReserveStep * kReserveStep;
    uint8_t* block = new uint8_t[rounded];
    const size_t used = size();
    // Kept as an offset, since the old pointers die with the block.
    const size_t at = static_cast<size_t>(cursor - begin);
    if (used)
        std::memcpy(block, begin, used);
    delete[] begin;
    begin = block;
    end = block + used;
    cursor = block + at;
    limit = block + rounded;
}

void TatDataBuffer::write(const void* data, size_t count)
{
    const size_t at = static_cast<size_t>(cursor - begin);
    reserve(at + count);
    if (count)
        std::memcpy(cursor, data, count);
    cursor += count;
    // Overwriting earlier bytes leaves the end where it was.
    if (end < cursor)
        end = cursor;
}

void TatDataBuffer::empty()
{
    delete[] begin;
    begin = end = cursor = limit = nullptr;
    origin = 0;
    lastOpcode = kNoOpcode;
}
