#pragma once
#include <algorithm>
#include <cstddef>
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
    explicit RJsonTextBuffer(std::basic_string<Char>& out) : m_out(out), m_used(out.size()) {}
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
    // The text ends at the last unit written.
    void finish() { m_out.resize(m_used); }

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
        if (m_out.size() - m_used < count) [[unlikely]]
            grow(count);
        return m_out.data() + m_used;
    }
    [[gnu::noinline]] void grow(size_t count) { m_out.resize(std::max(m_out.size() * 2, m_used + count + 256)); }

    std::basic_string<Char>& m_out;
    size_t m_used;
};

// Units below 0x80 (known to be so) and any units.
class RJsonUtf16Sink : public RJsonTextBuffer<char16_t> {
public:
    using RJsonTextBuffer::RJsonTextBuffer;
    void plain(const char16_t* units, size_t count) { put(units, count); }
    void text(const char16_t* units, size_t count) { put(units, count); }
};

class RJsonUtf8Sink : public RJsonTextBuffer<char> {
public:
    using RJsonTextBuffer::RJsonTextBuffer;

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
    void finish()
    {
        flush();
        RJsonTextBuffer::finish();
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
