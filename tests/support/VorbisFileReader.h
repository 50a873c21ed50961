#pragma once

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx::test {

// vorbisfile over an Ogg Vorbis file held in memory: the reference decoder
// of the sound tests and benchmarks. The bytes must outlive the reader.
class VorbisFileReader {
public:
    explicit VorbisFileReader(const std::vector<uint8_t>& bytes);
    ~VorbisFileReader();
    VorbisFileReader(const VorbisFileReader&) = delete;
    VorbisFileReader& operator=(const VorbisFileReader&) = delete;

    // False when vorbisfile refused the bytes.
    bool isOpen() const { return m_open; }
    OggVorbis_File& file() { return m_file; }

private:
    static size_t read(void* out, size_t size, size_t count, void* reader);

    const std::vector<uint8_t>& m_bytes;
    size_t m_position = 0;
    OggVorbis_File m_file{};
    bool m_open = false;
};

}
