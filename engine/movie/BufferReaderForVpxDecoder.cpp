/*
 * Feeds libwebm from memory by moving one position through the block. Read and Skip both limit
 * their count through available, so the position cannot pass the end.
 */
#include "engine/movie/BufferReaderForVpxDecoder.h"

#include <algorithm>
#include <cstring>

namespace movieWin32_libvpx {

namespace {

webm::Status statusFor(uint64_t wanted, uint64_t done)
{
    // Asking for 10 bytes with 4 left gives kOkPartial, and the next call kEndOfFile.
    if (done == 0)
        return webm::Status(webm::Status::kEndOfFile);
    return webm::Status(done == wanted ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

}

uint64_t BufferReaderForVpxDecoder::length() const
{
    return m_block ? static_cast<uint64_t>(m_block->size()) : 0;
}

uint64_t BufferReaderForVpxDecoder::available(uint64_t count) const
{
    const uint64_t size = length();
    // Comparing first keeps the unsigned subtraction from wrapping, and no sum of position and
    // count is formed that could overflow.
    return m_position < size ? std::min(count, size - m_position) : 0;
}

uint64_t BufferReaderForVpxDecoder::readBytes(uint8_t* buffer, uint64_t count)
{
    const uint64_t done = available(count);
    if (done) {
        std::memcpy(buffer, m_block->data() + m_position, static_cast<size_t>(done));
        m_position += done;
    }
    return done;
}

webm::Status BufferReaderForVpxDecoder::Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* actuallyRead)
{
    *actuallyRead = buffer ? readBytes(buffer, count) : 0;
    return statusFor(count, *actuallyRead);
}

webm::Status BufferReaderForVpxDecoder::Skip(std::uint64_t count, std::uint64_t* actuallySkipped)
{
    *actuallySkipped = available(count);
    m_position += *actuallySkipped;
    return statusFor(count, *actuallySkipped);
}

}
