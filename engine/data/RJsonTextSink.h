#pragma once
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/RTextConverter.h"

// The output of the rson writer: chunks grown geometrically, never copied
// while the text is written. A writer takes room for a piece, writes it
// straight through the pointer and commits its end. The room always
// reaches kSlack units past what was asked, so that short pieces may be
// stored as whole fixed-width words.
template <typename CharT>
class RJsonTextBuffer {
public:
    using Char = CharT;
    static constexpr size_t kSlack = 64;

    RJsonTextBuffer() = default;
    RJsonTextBuffer(const RJsonTextBuffer&) = delete;
    RJsonTextBuffer& operator=(const RJsonTextBuffer&) = delete;

    // Pieces are far below SIZE_MAX, so the sum cannot wrap.
    Char* reserve(size_t count)
    {
        if (static_cast<size_t>(m_end - m_next) < count + kSlack) [[unlikely]]
            grow(count + kSlack);
        return m_next;
    }
    // end lies in the room of the last reserve.
    void commit(Char* end) { m_next = end; }

    void ascii(std::string_view text) { commit(std::copy(text.begin(), text.end(), reserve(text.size()))); }

    // The number of units written so far.
    size_t size() const { return m_fullUnits + used(); }
    // The text written so far into out, which has room for size() units.
    void copyTo(Char* out) const
    {
        for (const Chunk& chunk : m_full)
            out = std::copy_n(reinterpret_cast<const Char*>(chunk.block->data()), chunk.used, out);
        std::copy(m_data, m_next, out);
    }
    // The text as one block: a slice of the only chunk, or all chunks
    // copied into a block of their size. Null when nothing was written.
    rs_ptr<RMemBlock> block() const
    {
        if (m_full.empty())
            return m_block ? m_block->makeRef(0, static_cast<int32_t>(used() * sizeof(Char))) : rs_ptr<RMemBlock>();
        rs_ptr<RMemBlock> whole = RMemBlock_heap::create(0, static_cast<int32_t>(size() * sizeof(Char)), 4);
        if (!whole)
            throw std::bad_alloc();
        copyTo(reinterpret_cast<Char*>(whole->data()));
        return whole;
    }

private:
    // Chunks grow up to this many bytes, unless a piece needs more.
    static constexpr size_t kChunkLimit = size_t(1) << 20;

    struct Chunk {
        rs_ptr<RMemBlock> block;
        size_t used;
    };

    size_t used() const { return static_cast<size_t>(m_next - m_data); }

    // New room is left unfilled: every unit is written before it is read.
    [[gnu::noinline]] void grow(size_t count)
    {
        constexpr size_t kMax = INT32_MAX / sizeof(Char);
        if (count > kMax - size())
            throw std::bad_alloc();
        const size_t last = static_cast<size_t>(m_end - m_data);
        const size_t capacity = std::max(std::min(last * 2, kChunkLimit / sizeof(Char)), count + 256);
        rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(capacity * sizeof(Char)), 4);
        if (!block)
            throw std::bad_alloc();
        if (m_block) {
            m_fullUnits += used();
            m_full.push_back(Chunk{std::move(m_block), used()});
        }
        m_block = std::move(block);
        m_data = reinterpret_cast<Char*>(m_block->data());
        m_next = m_data;
        m_end = m_data + capacity;
    }

    // Engine blocks, so that a file image can be a slice of one.
    std::vector<Chunk> m_full;
    size_t m_fullUnits = 0;
    rs_ptr<RMemBlock> m_block;
    Char* m_data = nullptr;
    Char* m_next = nullptr;
    Char* m_end = nullptr;
};

// The text as UTF-16: units are copied as they are.
class RJsonUtf16Sink : public RJsonTextBuffer<char16_t> {
public:
    // Room that encode needs for each unit.
    static constexpr size_t kEncodedRoom = 1;
    static char16_t* encode(char16_t* w, const char16_t* units, size_t count) { return std::copy_n(units, count, w); }

    void text(const char16_t* units, size_t count) { commit(encode(reserve(count), units, count)); }
    std::u16string finish() const
    {
        std::u16string text(size(), u'\0');
        copyTo(text.data());
        return text;
    }
};

// The text as UTF-8 bytes, encoded as the text converter encodes the whole
// text: the writer hands over runs that ASCII bounds on both sides, and a
// surrogate pair never spans an ASCII unit.
class RJsonUtf8Sink : public RJsonTextBuffer<char> {
public:
    // Room that encode needs for each unit (a pair takes 4 bytes for 2).
    static constexpr size_t kEncodedRoom = 3;
    // A lone surrogate becomes '?', as in the converter.
    static char* encode(char* w, const char16_t* units, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            uint32_t cp = units[i];
            if (cp < 0x80) {
                *w++ = static_cast<char>(cp);
                continue;
            }
            if (cp >= 0xD800 && cp <= 0xDFFF) {
                if (cp > 0xDBFF || i + 1 == count || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) {
                    *w++ = '?';
                    continue;
                }
                cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00u);
            }
            RTextConverter::Encoded bytes;
            w = std::copy_n(bytes.begin(), RTextConverter::encodeUtf8(cp, bytes), w);
        }
        return w;
    }

    // Bytes that are not text, such as a byte-order mark.
    void raw(std::span<const uint8_t> bytes) { commit(std::copy(bytes.begin(), bytes.end(), reserve(bytes.size()))); }
    void text(const char16_t* units, size_t count) { commit(encode(reserve(count * kEncodedRoom), units, count)); }
    rs_ptr<RMemBlock> finish() { return block(); }
};
