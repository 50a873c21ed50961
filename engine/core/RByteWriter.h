#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The counterpart of RByteReader for the writers (the engine's own and the
// tools/ data writers): fixed-width little- or big-endian fields appended to
// a growing buffer, plus patching of fields written earlier.
class RByteWriter {
public:
    std::vector<uint8_t>& buffer() { return m_buf; }
    const std::vector<uint8_t>& buffer() const { return m_buf; }
    size_t size() const { return m_buf.size(); }

    void u8(uint8_t v) { m_buf.push_back(v); }
    void u16(uint16_t v) { putLE(v); }
    void u32(uint32_t v) { putLE(v); }
    void u64(uint64_t v) { putLE(v); }
    void i8(int8_t v) { u8(static_cast<uint8_t>(v)); }
    void i16(int16_t v) { putLE(static_cast<uint16_t>(v)); }
    void i32(int32_t v) { putLE(static_cast<uint32_t>(v)); }
    void i64(int64_t v) { putLE(static_cast<uint64_t>(v)); }
    void f32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }
    void f64(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u64(bits);
    }
    void u16be(uint16_t v) { putBE(v); }
    void u32be(uint32_t v) { putBE(v); }

    void bytes(const void* data, size_t count)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        m_buf.insert(m_buf.end(), p, p + count);
    }
    void fill(uint8_t value, size_t count) { m_buf.insert(m_buf.end(), count, value); }
    // Pads with zero bytes up to a multiple of alignment (a power of two or any positive value).
    void align(size_t alignment)
    {
        while (alignment > 1 && m_buf.size() % alignment)
            m_buf.push_back(0);
    }

    template <typename T>
    void patchLE(size_t offset, T v)
    {
        for (size_t i = 0; i < sizeof(T); ++i)
            m_buf.at(offset + i) = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
    }
    template <typename T>
    void patchBE(size_t offset, T v)
    {
        for (size_t i = 0; i < sizeof(T); ++i)
            m_buf.at(offset + i) = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * (sizeof(T) - 1 - i)));
    }

private:
    template <typename T>
    void putLE(T v)
    {
        for (size_t i = 0; i < sizeof(T); ++i)
            m_buf.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    }
    template <typename T>
    void putBE(T v)
    {
        for (size_t i = 0; i < sizeof(T); ++i)
            m_buf.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * (sizeof(T) - 1 - i))));
    }

    std::vector<uint8_t> m_buf;
};
