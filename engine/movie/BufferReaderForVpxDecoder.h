#pragma once

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"

#include <webm/reader.h>

#include <cstddef>
#include <cstdint>

namespace movieWin32_libvpx {

// libwebm's reader over the movie block, read from its start. A read that
// would pass the end copies what is left, and none is possible without a
// block, for a length of 0 or at the end.
class BufferReaderForVpxDecoder : public webm::Reader {
public:
    explicit BufferReaderForVpxDecoder(rs_ptr<RMemBlock> block) : m_block(std::move(block)) {}

    webm::Status Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* actuallyRead) override;
    webm::Status Skip(std::uint64_t count, std::uint64_t* actuallySkipped) override;
    std::uint64_t Position() const override { return m_position; }

    // Copies at most what remains from the position on and returns the count.
    uint64_t readBytes(uint8_t* buffer, uint64_t count);

private:
    // The block's size, or 0 without one.
    uint64_t length() const;
    // What a read or skip of count bytes may take from the position on.
    uint64_t available(uint64_t count) const;

    rs_ptr<RMemBlock> m_block;
    uint64_t m_position = 0;
};

}
