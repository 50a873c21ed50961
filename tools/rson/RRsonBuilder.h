#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RByteWriter.h"
#include "engine/core/RTextEncoding.h"

// Appends binary rson elements one after another and returns the position
// of each. A container refers to elements written before it, so a document
// is built children first and its root last. Every form the reader accepts
// can be written: each size class (minClass raises the class an element
// would get by its value), typed and offset arrays of every width, tables
// with 16- or 32-bit value and key offsets, and raw bytes for anything else.
class RRsonBuilder {
public:
    enum class Typed : uint8_t { Float32 = 1, Int32 = 2, UInt16 = 3, UInt8 = 4 };

    struct Member {
        std::u16string key;
        uint32_t value = 0;  // 0: a null member
    };

    explicit RRsonBuilder(RTextEncoding encoding = RTextEncoding::UTF16LE);

    RTextEncoding encoding() const { return m_encoding; }
    uint32_t position() const { return static_cast<uint32_t>(m_out.size()); }

    uint32_t raw(std::span<const uint8_t> bytes);
    uint32_t null();
    uint32_t boolean(bool value);
    uint32_t integer(int32_t value, int minClass = 0);
    // Class 0 for the eight constants, else class 3 (classes 1 and 2 carry
    // no value; write them with raw).
    uint32_t real(float value, int minClass = 0);
    uint32_t string(std::u16string_view text, int minClass = 0);
    uint32_t binary(std::span<const uint8_t> bytes, int minClass = 0);
    uint32_t intArray(std::span<const int32_t> items, Typed form, int minClass = 0);
    uint32_t floatArray(std::span<const float> items, int minClass = 0);
    // children are element positions, 0 for a null element; width 0 picks
    // the smallest of 2, 3 and 4 bytes that holds every offset. A requested
    // width too narrow for an offset is widened (and noted), so that no
    // offset is ever cut.
    uint32_t offsetArray(std::span<const uint32_t> children, int width = 0, int minClass = 0);
    // Writes the keys, then the table with its members in CRC-16 order
    // (members of equal hash in the given order). Widths: 0 smallest, 2 or
    // 4, widened like the array's.
    uint32_t table(const std::vector<Member>& members, int valueWidth = 0, int keyWidth = 0, int minClass = 0);

    // The document: header (magic "RSON" or "RBIN", total size, root, the
    // string encoding) and the elements.
    std::vector<uint8_t> finish(uint32_t root, std::string_view magic = "RSON");

    // The key bytes as the document stores them and its CRC-16.
    std::string encodeText(std::u16string_view text) const;

    // One line for each requested offset width that had to be widened.
    const std::vector<std::string>& notes() const { return m_notes; }

private:
    // Kind byte and count header; class 0 only for an empty element.
    void countHeader(uint8_t kind, uint32_t count, int minClass);
    // The width for an offset field, noting a requested one that was widened.
    int fittedWidth(const char* field, uint32_t max, int requested, bool allow24);

    RTextEncoding m_encoding;
    RByteWriter m_out;
    std::vector<std::string> m_notes;
};
