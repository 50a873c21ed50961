#pragma once
#include <algorithm>
#include <cstddef>
#include <climits>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/RMemBlock.h"
#include "engine/core/RTextConverter.h"

// The output of the rson writer: one buffer grown geometrically, into which
// each piece is copied at once. RJsonUtf16Sink keeps the text as UTF-16;
// RJsonUtf8Sink narrows ASCII straight into UTF-8 bytes and converts each
// run of other units as the text converter converts the whole text (its
// surrogate pairs never span an ASCII unit).
template <typename Char>
class RJsonTextBuffer {
public:
    RJsonTextBuffer() = default;
    RJsonTextBuffer(const RJsonTextBuffer&) = delete;
    RJsonTextBuffer& operator=(const RJsonTextBuffer&) = delete;

    void ascii(char c)
    {
        *room(1) = static_cast<Char>(c);
        ++m_used;
    }
    void ascii(std::string_view text) { put(text.data(), text.size()); }
    void repeat(size_t count, char c)
    {
        std::fill_n(room(count), count, static_cast<Char>(c));
        m_used += count;
    }
    // Room for at most count units, written straight through the pointer
    // and then counted by commit.
    Char* reserve(size_t count) { return room(count); }
    void commit(size_t count) { m_used += count; }
    // The text written so far.
    std::basic_string_view<Char> view() const { return {m_data, m_used}; }
    // The same text as a slice of the buffer's block, without a copy.
    rs_ptr<RMemBlock> block() const
    {
        return m_block ? m_block->makeRef(0, static_cast<int32_t>(m_used * sizeof(Char))) : rs_ptr<RMemBlock>();
    }

protected:
    template <typename In>
    void put(const In* units, size_t count)
    {
        Char* w = room(count);
        for (size_t i = 0; i < count; ++i)
            w[i] = static_cast<Char>(units[i]);
        m_used += count;
    }

private:
    Char* room(size_t count)
    {
        if (m_capacity - m_used < count) [[unlikely]]
            grow(count);
        return m_data + m_used;
    }
    // New room is left unfilled: every unit is written before it is read.
    [[gnu::noinline]] void grow(size_t count)
    {
        const size_t capacity = std::max(m_capacity * 2, m_used + count + 256);
        if (capacity > INT32_MAX / sizeof(Char))
            throw std::bad_alloc();
        rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(capacity * sizeof(Char)), 4);
        if (!block)
            throw std::bad_alloc();
        Char* data = reinterpret_cast<Char*>(block->data());
        std::copy_n(m_data, m_used, data);
        m_block = std::move(block);
        m_data = data;
        m_capacity = capacity;
    }

    // An engine block, so that a file image can be a slice of it.
    rs_ptr<RMemBlock> m_block;
    Char* m_data = nullptr;
    size_t m_capacity = 0;
    size_t m_used = 0;
};

// Units below 0x80 (known to be so) and any units.
class RJsonUtf16Sink : public RJsonTextBuffer<char16_t> {
public:
    void plain(const char16_t* units, size_t count) { put(units, count); }
    void text(const char16_t* units, size_t count) { put(units, count); }
    std::u16string_view finish() { return view(); }
};

class RJsonUtf8Sink : public RJsonTextBuffer<char> {
public:
    // Bytes that are not text, such as a byte-order mark.
    void raw(std::span<const uint8_t> bytes)
    {
        flush();
        put(bytes.data(), bytes.size());
    }

    void ascii(char c)
    {
        flush();
        RJsonTextBuffer::ascii(c);
    }
    void ascii(std::string_view text)
    {
        flush();
        RJsonTextBuffer::ascii(text);
    }
    void repeat(size_t count, char c)
    {
        flush();
        RJsonTextBuffer::repeat(count, c);
    }
    void plain(const char16_t* units, size_t count)
    {
        flush();
        put(units, count);
    }
    char* reserve(size_t count)
    {
        flush();
        return RJsonTextBuffer::reserve(count);
    }
    void text(const char16_t* units, size_t count)
    {
        for (size_t i = 0; i < count;) {
            size_t end = i;
            while (end < count && units[end] < 0x80)
                ++end;
            if (end > i) {
                flush();
                put(units + i, end - i);
            }
            for (i = end; end < count && units[end] >= 0x80;)
                ++end;
            m_pending.append(units + i, end - i);
            i = end;
        }
    }
    // The bytes once every pending unit is converted.
    rs_ptr<RMemBlock> finish()
    {
        flush();
        return block();
    }

private:
    void flush()
    {
        if (m_pending.empty()) [[likely]]
            return;
        convertPending();
    }
    [[gnu::noinline]] void convertPending()
    {
        RTextConverter::toStdString(m_bytes, m_pending.data(), m_pending.size(), RTextEncoding::UTF8);
        put(m_bytes.data(), m_bytes.size());
        m_pending.clear();
    }

    std::u16string m_pending;
    std::string m_bytes;
};
