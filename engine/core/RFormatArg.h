#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

// One argument of RStringUtil::format, captured with its type so that the
// formatter never reads an argument as something it is not. Strings are held
// by pointer: an argument lives only for the formatting call.
class RFormatArg {
public:
    enum class Kind { None, Signed, Unsigned, Real, Text16, Text8, Pointer };

    RFormatArg() = default;

    template <typename T>
        requires std::is_integral_v<T>
    RFormatArg(T v)
        : m_kind(std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned)
        , m_bits(sizeof(T) * 8)
    {
        if constexpr (std::is_signed_v<T>)
            m_int = static_cast<int64_t>(v);
        else
            m_uint = static_cast<uint64_t>(v);
    }
    template <typename T>
        requires std::is_enum_v<T>
    RFormatArg(T v)
        : RFormatArg(static_cast<std::underlying_type_t<T>>(v))
    {
    }
    RFormatArg(double v)
        : m_kind(Kind::Real)
        , m_real(v)
    {
    }
    RFormatArg(const char16_t* s)
        : m_kind(s ? Kind::Text16 : Kind::Pointer)
        , m_text16(s)
        , m_length(s ? std::char_traits<char16_t>::length(s) : 0)
    {
    }
    RFormatArg(std::u16string_view s)
        : m_kind(Kind::Text16)
        , m_text16(s.data())
        , m_length(s.size())
    {
    }
    RFormatArg(const std::u16string& s)
        : RFormatArg(std::u16string_view(s))
    {
    }
    RFormatArg(const char* s)
        : m_kind(s ? Kind::Text8 : Kind::Pointer)
        , m_text8(s)
        , m_length(s ? std::char_traits<char>::length(s) : 0)
    {
    }
    RFormatArg(std::string_view s)
        : m_kind(Kind::Text8)
        , m_text8(s.data())
        , m_length(s.size())
    {
    }
    RFormatArg(const std::string& s)
        : RFormatArg(std::string_view(s))
    {
    }
    RFormatArg(const void* p)
        : m_kind(Kind::Pointer)
        , m_pointer(p)
    {
    }
    RFormatArg(std::nullptr_t)
        : RFormatArg(static_cast<const void*>(nullptr))
    {
    }

    Kind kind() const { return m_kind; }
    // Integers, as printf reads them: %d sign-extends from the argument's own
    // width, %u/%x zero-extend, so -1 prints as ffffffff from an int.
    int64_t asSigned() const;
    uint64_t asUnsigned() const;
    double asReal() const;
    std::u16string_view text16() const { return {m_text16, m_length}; }
    std::string_view text8() const { return {m_text8, m_length}; }
    const void* pointer() const { return m_pointer; }

private:
    Kind m_kind = Kind::None;
    uint32_t m_bits = 0;
    union {
        int64_t m_int = 0;
        uint64_t m_uint;
        double m_real;
        const char16_t* m_text16;
        const char* m_text8;
        const void* m_pointer;
    };
    size_t m_length = 0;
};
