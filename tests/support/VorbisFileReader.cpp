/*
 * Feeds an in-memory Ogg Vorbis file to vorbisfile through a read callback.
 */
#include "tests/support/VorbisFileReader.h"

#include <algorithm>
#include <cstring>

namespace qx::test {

VorbisFileReader::VorbisFileReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes)
{
    // Without a seek callback vorbisfile treats the stream as unseekable and reads it once,
    // forwards.
    const ov_callbacks callbacks{read, nullptr, nullptr, nullptr};
    m_open = ov_open_callbacks(this, &m_file, nullptr, 0, callbacks) == 0;
}

VorbisFileReader::~VorbisFileReader()
{
    if (m_open)
        ov_clear(&m_file);
}

size_t VorbisFileReader::read(void* out, size_t size, size_t count, void* reader)
{
    auto* self = static_cast<VorbisFileReader*>(reader);
    // Clamped to what remains, so the end yields 0, which vorbisfile takes as end of file.
    const size_t n = std::min(size * count, self->m_bytes.size() - self->m_position);
    std::memcpy(out, self->m_bytes.data() + self->m_position, n);
    self->m_position += n;
    return size ? n / size : 0;
}

}
