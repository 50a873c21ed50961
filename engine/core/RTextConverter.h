#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/RMemBlock.h"
#include "engine/core/RTextEncoding.h"
#include "engine/core/rs_ptr.h"

// Converts text between the byte encodings of RTextEncoding and the engine's
// UTF-16 strings. Text never makes a conversion fail: a character that cannot
// be decoded or encoded becomes '?', and an incomplete character at the end
// of the input becomes one '?'. Only an encoding outside UTF8..SHIFT_JIS
// fails. Nothing is read past the given length.
class RTextConverter {
public:
    // One encoded character, as encodeUtf8/encodeUtf16/encodeShiftJis write it.
    using Encoded = std::array<uint8_t, 4>;

    // Exactly the converted bytes (no mark, no terminator) in a heap-0 block,
    // or null for an unknown encoding.
    static rs_ptr<RMemBlock> convert(RTextEncoding source, const void* bytes, size_t length,
                                     RTextEncoding target);

    // UTF-16 text to bytes of the target encoding; false for an unknown encoding.
    static bool toStdString(std::string& out, const char16_t* chars, size_t count,
                            RTextEncoding target);
    // Bytes of the source encoding to UTF-16; false for an unknown encoding.
    static bool toWString(std::u16string& out, const void* bytes, size_t length,
                          RTextEncoding source);

    // Settles the encoding from a byte-order mark and returns the number of
    // mark bytes to skip. DETECT picks UTF-16LE (FF FE), UTF-16BE (FE FF) or
    // UTF-8 (EF BB BF, or no mark); UTF8/UTF16LE/UTF16BE skip only their own
    // mark; any other value becomes UTF8 with nothing skipped.
    static size_t detectBom(RTextEncoding& encoding, const void* bytes, size_t length);
    // The byte-order mark of an encoding; empty for Shift_JIS and others.
    static std::span<const uint8_t> bomBytes(RTextEncoding encoding);

    // One character into out; each returns the byte count written.
    static size_t encodeUtf8(char32_t codePoint, Encoded& out);
    static size_t encodeUtf16(char32_t codePoint, bool bigEndian, Encoded& out);
    static size_t encodeShiftJis(char32_t codePoint, Encoded& out);
};
