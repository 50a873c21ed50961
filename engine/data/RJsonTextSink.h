#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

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
    // The text written so far.
    std::basic_string_view<Char> view() const { return {m_data.get(), m_used}; }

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
        return m_data.get() + m_used;
    }
    // New room is left unfilled: every unit is written before it is read.
    [[gnu::noinline]] void grow(size_t count)
    {
        const size_t capacity = std::max(m_capacity * 2, m_used + count + 256);
        std::unique_ptr<Char[]> data(new Char[capacity]);
        std::copy_n(m_data.get(), m_used, data.get());
        m_data = std::move(data);
        m_capacity = capacity;
    }

    std::unique_ptr<Char[]> m_data;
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
    // The text once every pending unit is converted.
    std::string_view finish()
    {
        flush();
        return view();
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
