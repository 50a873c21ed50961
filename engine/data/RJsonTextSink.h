#pragma once
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/RMemBlock.h"

// The output of the rson writer: one buffer grown geometrically. A writer
// takes room for a piece, writes it straight through the pointer and
// commits its end. The room always reaches kSlack units past what was
// asked, so that short pieces may be stored as whole fixed-width words.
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
    // The text written so far.
    std::basic_string_view<Char> view() const { return {m_data, used()}; }
    // The same text as a slice of the buffer's block, without a copy.
    rs_ptr<RMemBlock> block() const
    {
        return m_block ? m_block->makeRef(0, static_cast<int32_t>(used() * sizeof(Char))) : rs_ptr<RMemBlock>();
    }

private:
    size_t used() const { return static_cast<size_t>(m_next - m_data); }

    // New room is left unfilled: every unit is written before it is read.
    [[gnu::noinline]] void grow(size_t count)
    {
        const size_t used = this->used();
        constexpr size_t kMax = INT32_MAX / sizeof(Char);
        if (count > kMax - used)
            throw std::bad_alloc();
        const size_t capacity = std::min(std::max(static_cast<size_t>(m_end - m_data) * 2, used + count + 256), kMax);
        rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(capacity * sizeof(Char)), 4);
        if (!block)
            throw std::bad_alloc();
        Char* data = reinterpret_cast<Char*>(block->data());
        std::copy_n(m_data, used, data);
        m_block = std::move(block);
        m_data = data;
        m_next = data + used;
        m_end = data + capacity;
    }

    // An engine block, so that a file image can be a slice of it.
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
    std::u16string_view finish() { return view(); }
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
            } else if (cp < 0x800) {
                w[0] = static_cast<char>(0xC0 | (cp >> 6));
                w[1] = static_cast<char>(0x80 | (cp & 0x3F));
                w += 2;
            } else if (cp < 0xD800 || cp > 0xDFFF) {
                w[0] = static_cast<char>(0xE0 | (cp >> 12));
                w[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                w[2] = static_cast<char>(0x80 | (cp & 0x3F));
                w += 3;
            } else if (cp <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00u);
                w[0] = static_cast<char>(0xF0 | (cp >> 18));
                w[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                w[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                w[3] = static_cast<char>(0x80 | (cp & 0x3F));
                w += 4;
            } else {
                *w++ = '?';
            }
        }
        return w;
    }

    // Bytes that are not text, such as a byte-order mark.
    void raw(std::span<const uint8_t> bytes) { commit(std::copy(bytes.begin(), bytes.end(), reserve(bytes.size()))); }
    void text(const char16_t* units, size_t count) { commit(encode(reserve(count * kEncodedRoom), units, count)); }
    rs_ptr<RMemBlock> finish() { return block(); }
};
