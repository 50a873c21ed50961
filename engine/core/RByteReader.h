#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// The one cursor through which every file format is read. Every read checks
// the remaining length first; a read that does not fit returns false, leaves
// the output untouched and marks the reader failed, so a parser can run a
// sequence of reads and test ok() once. Nothing is ever read past the end.
class RByteReader {
public:
    RByteReader() = default;
    RByteReader(const void* data, size_t size)
        : m_data(static_cast<const uint8_t*>(data)), m_size(data ? size : 0) {}

    size_t size() const { return m_size; }
    size_t offset() const { return m_pos; }
    size_t remaining() const { return m_size - m_pos; }
    bool ok() const { return !m_failed; }
    bool atEnd() const { return m_pos == m_size; }
    const uint8_t* data() const { return m_data; }
    const uint8_t* current() const { return m_data + m_pos; }

    // Moves to an absolute offset; an offset past the end fails.
    bool seek(size_t offset) { return offset <= m_size ? (m_pos = offset, true) : fail(); }
    bool skip(size_t count) { return count <= remaining() ? (m_pos += count, true) : fail(); }
    bool has(size_t count) const { return count <= remaining(); }

    bool u8(uint8_t& v) { return readLE(v); }
    bool u16(uint16_t& v) { return readLE(v); }
    bool u32(uint32_t& v) { return readLE(v); }
    bool u64(uint64_t& v) { return readLE(v); }
    bool i8(int8_t& v) { return readSigned<uint8_t>(v); }
    bool i16(int16_t& v) { return readSigned<uint16_t>(v); }
    bool i32(int32_t& v) { return readSigned<uint32_t>(v); }
    bool i64(int64_t& v) { return readSigned<uint64_t>(v); }
    bool f32(float& v)
    {
        uint32_t bits;
        if (!u32(bits))
            return false;
        std::memcpy(&v, &bits, sizeof v);
        return true;
    }
    bool f64(double& v)
    {
        uint64_t bits;
        if (!u64(bits))
            return false;
        std::memcpy(&v, &bits, sizeof v);
        return true;
    }

    bool u16be(uint16_t& v) { return readBE(v); }
    bool u32be(uint32_t& v) { return readBE(v); }
    bool u64be(uint64_t& v) { return readBE(v); }

    // Copies count bytes out, or points at them in place.
    bool bytes(void* out, size_t count)
    {
        if (!has(count))
            return fail();
        if (count)
            std::memcpy(out, m_data + m_pos, count);
        m_pos += count;
        return true;
    }
    bool view(const uint8_t*& out, size_t count)
    {
        if (!has(count))
            return fail();
        out = m_data + m_pos;
        m_pos += count;
        return true;
    }

    // A reader over [offset, offset + count) of this one; a range outside
    // the data gives an empty, failed reader.
    RByteReader sub(size_t offset, size_t count) const
    {
        if (offset > m_size || count > m_size - offset) {
            RByteReader bad;
            bad.m_failed = true;
            return bad;
        }
        return RByteReader(m_data + offset, count);
    }

    // Little-endian reads at an absolute offset, without moving the cursor.
    template <typename T>
    bool peekLE(size_t offset, T& v) const
    {
        if (offset > m_size || sizeof(T) > m_size - offset)
            return false;
        v = decodeLE<T>(m_data + offset);
        return true;
    }

    bool fail()
    {
        m_failed = true;
        return false;
    }

    template <typename T>
    static T decodeLE(const uint8_t* p)
    {
        T v = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            v = static_cast<T>(v | static_cast<T>(static_cast<T>(p[i]) << (8 * i)));
        return v;
    }
    template <typename T>
    static T decodeBE(const uint8_t* p)
    {
        T v = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            v = static_cast<T>((v << 8) | p[i]);
        return v;
    }

private:
    template <typename T>
    bool readLE(T& v)
    {
        if (!has(sizeof(T)))
            return fail();
        v = decodeLE<T>(m_data + m_pos);
        m_pos += sizeof(T);
        return true;
    }
    template <typename T>
    bool readBE(T& v)
    {
        if (!has(sizeof(T)))
            return fail();
        v = decodeBE<T>(m_data + m_pos);
        m_pos += sizeof(T);
        return true;
    }
    template <typename U, typename S>
    bool readSigned(S& v)
    {
        U u;
        if (!readLE(u))
            return false;
        v = static_cast<S>(u);
        return true;
    }

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    bool m_failed = false;
};
