#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/RTextEncoding.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"

// The rson text reader: JSON in UTF-8, UTF-16LE or UTF-16BE with // and /* */
// comments, a comma allowed after the last element, and "$binary" tables.
// A syntax error stops the parse; its text ("%d行目 : " and a detail) goes
// to the caller and the result is Null.
class RJsonParser {
public:
    // Deeper nesting is refused, so that no document can exhaust the stack.
    static constexpr int kMaxDepth = static_cast<int>(RJsonValue::kMaxDepth);

    // Characters of the text, one code point per read (-1 at the end or for
    // a malformed sequence), with a stack of pushed-back characters that
    // are read again first, the last pushed first.
    class CharReader {
    public:
        CharReader(const uint8_t* begin, const uint8_t* end, RTextEncoding encoding);
        int32_t read()
        {
            if (m_pushedCount > 0)
                return m_pushed[--m_pushedCount];
            if (m_encoding == RTextEncoding::UTF8 && m_pos < m_end && *m_pos < 0x80)
                return *m_pos++;
            return readSlow();
        }
        void pushBack(int32_t c);
        // The byte cursor for the reader's fast paths: set only when nothing
        // is pushed back and the text is UTF-8.
        const uint8_t** utf8Cursor()
        {
            return (m_pushedCount == 0 && m_encoding == RTextEncoding::UTF8) ? &m_pos : nullptr;
        }
        const uint8_t* end() const { return m_end; }

    private:
        int32_t readSlow();
        int32_t readUtf8();
        int32_t readUtf16();

        const uint8_t* m_pos;
        const uint8_t* m_end;
        RTextEncoding m_encoding;
        int32_t m_pushed[4] = {};
        int32_t m_pushedCount = 0;
    };

    static RJsonValue parseMemBlock(const rs_ptr<RMemBlock>& block, RTextEncoding encoding,
                                    std::u16string* error = nullptr);
    // Only DETECT looks at a byte-order mark (EF BB BF, FF FE, FE FF);
    // without one the text is UTF-8.
    static RJsonValue parse(const void* bytes, size_t length, std::u16string* error = nullptr,
                            RTextEncoding encoding = RTextEncoding::DETECT);

private:
    RJsonParser(const uint8_t* begin, const uint8_t* end, RTextEncoding encoding);
    ~RJsonParser();
    RJsonParser(const RJsonParser&) = delete;
    RJsonParser& operator=(const RJsonParser&) = delete;

    bool parseDocument(RJsonValue& out);
    bool expectEnd();
    bool parseValue(int32_t c, int depth, RJsonValue& out);
    // A value other than an array or table.
    bool parseScalar(int32_t c, RJsonValue& out);
    // A string after its opening quote, into fill(length) (the units to
    // write, at least kMinRoom of them whatever the length).
    template <size_t kMinRoom, typename Fill>
    bool parseText(Fill fill);
    bool parseStringValue(RJsonValue& out);
    bool parseString(std::u16string& out);
    bool parseNumber(int32_t c, RJsonValue& out);
    // The number scan straight from UTF-8 bytes, the value computed as the
    // digits go by.
    bool parseNumberBytes(int32_t c, const uint8_t** cursor, RJsonValue& out);
    // Plain integers of up to 18 digits and plain decimals of up to 9
    // fraction digits are the common cases. Their values are computed as the
    // number parser computes them: the 64-bit integer cut to 32 bits, and
    // integer + fraction / 10^digits in float. fractionDigits is -1 without
    // a point. False for any other token.
    static bool plainNumber(bool negative, int integerDigits, uint64_t integer, int fractionDigits,
                            uint64_t fraction, RJsonValue& out);
    // Any other token, through the number parser.
    static void numberOf(const char* token, int n, RJsonValue& out);
    // Reads on to the closing bracket or the next element of a container,
    // taking the comma after an element; afterElement tells whether an
    // element precedes c without a comma.
    bool nextElement(bool& afterElement, int32_t& c);
    bool nextElementSlow(bool& afterElement, int32_t& c);
    // After a key: the ':' and what follows up to the value's first
    // character, left in c.
    bool readColon(int32_t& c);
    bool parseArray(int depth, RJsonValue& out);
    bool parseTable(int depth, RJsonValue& out);
    bool parseBinary(const RJsonValue& text, RJsonValue& out);
    bool readIdentifier(int32_t c, RJsonValue& out);
    // From c on, skips blanks, line breaks and comments; c is left on the
    // first other character (-1 at the end).
    bool skipSpace(int32_t& c) { return (c > ' ' && c != '/') || skipSpaceSlow(c); }
    bool skipSpaceSlow(int32_t& c);
    void countLine(int32_t& c);

    bool fail(std::u16string_view detail);
    bool unexpected(int32_t c);

    CharReader m_reader;
    // The storage of every string, array and table of the document.
    RJsonArena* m_arena;
    int32_t m_line = 1;
    std::u16string m_error;
    // The text of a string value with escapes or non-ASCII characters, kept
    // between values so that its buffer is reused.
    std::u16string m_text;
    std::u16string m_word;
    // Elements and members of the open containers, innermost last: one
    // stack for the whole parse, so that each container is allocated once,
    // at its final size.
    std::vector<RJsonValue> m_items;
    std::vector<RJsonValue::TableEntry> m_members;
};
