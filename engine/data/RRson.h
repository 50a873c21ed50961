#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/RByteReader.h"
#include "engine/core/RMemBlock.h"
#include "engine/core/RTextEncoding.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"
#include "engine/data/RRsonLayout.h"

// Reader of binary rson. A document is never turned into a tree: the root
// comes back as a packed RJsonValue and every access decodes one element.
// Positions are byte offsets from the start of the document block, and every
// offset, count and length is checked against the block before it is used:
// an element that does not fit reads as Null, and nothing is read past the
// block.
class RRson {
public:
    static constexpr uint32_t kHeaderSize = 16;
    // The values of one-byte (size class 0) ints and reals, by the kind
    // byte's low 3 bits.
    static constexpr int32_t kSmallInts[8] = {0, 1, -1, 2, -2, 3, -3, 4};
    static constexpr float kSmallReals[8] = {0.0f, 1.0f, -1.0f, 2.0f, -2.0f, 0.1f, 0.2f, 0.5f};

    // The root of a document, or Null when the magic is not "RSON"/"RBIN",
    // the block is smaller than the stated size, or the root element does
    // not lie inside it.
    static RJsonValue parseDocument(const rs_ptr<RMemBlock>& block);

    // Decodes the element at pos (the rules of RJsonValue::fromPacked) at
    // nesting level (1 for a root). An array or table deeper than
    // RJsonValue::kMaxDepth is malformed and reads as Null.
    static RJsonValue decodeElement(const RByteReader& doc, uint32_t pos, const rs_ptr<RMemBlock>& block,
                                    uint32_t level);

    // The count of a string, binary, array or table element and the position
    // after its count header; false when the header does not fit. Size
    // class 0 gives count 0 with body == pos + 1.
    static bool readCount(const RByteReader& doc, uint32_t pos, uint32_t& count, uint32_t& body);

    // The layout of the array or table body at pos; false (and an empty
    // layout) when the element has no elements or its body does not fit.
    static bool arrayLayout(const RByteReader& doc, uint32_t pos, RRsonArrayLayout& out);
    static bool tableLayout(const RByteReader& doc, uint32_t pos, RRsonTableLayout& out);

    // Element index of a packed array at level; Null for a null offset or
    // anything out of range.
    static RJsonValue arrayElement(const RByteReader& doc, uint32_t pos, uint32_t index,
                                   const rs_ptr<RMemBlock>& block, uint32_t level);
    static RJsonValue arrayItem(const RByteReader& doc, uint32_t pos, const RRsonArrayLayout& layout, uint32_t index,
                                const rs_ptr<RMemBlock>& block, uint32_t level);

    // Position of member index's value, or 0 for a null member and for an
    // offset that leaves the document.
    static uint32_t memberOffset(const RByteReader& doc, uint32_t pos, uint32_t index);
    static uint32_t memberValue(const RByteReader& doc, uint32_t pos, const RRsonTableLayout& layout,
                                uint32_t index);
    // The key of member index as UTF-16 into key, whose storage is reused;
    // empty when it is not a readable string.
    static void memberKey(RTextEncoding encoding, const RByteReader& doc, uint32_t pos,
                          const RRsonTableLayout& layout, uint32_t index, std::u16string& key);

    // The index of the member with that key, or -1.
    static int32_t findKey(RTextEncoding encoding, const RByteReader& doc, uint32_t pos, std::u16string_view key);

    // The key in the document encoding (UTF-16LE bytes as they are); empty
    // for an encoding outside 0 to 4.
    static std::string encodeKey(RTextEncoding encoding, std::u16string_view key);
    // Text of a string element as UTF-16; a failed conversion gives "".
    static std::u16string readString(RTextEncoding encoding, const uint8_t* bytes, uint32_t count);
    // Header byte 12 of the document. Inline, as every key and string read
    // asks.
    static RTextEncoding stringEncoding(const rs_ptr<RMemBlock>& block)
    {
        if (!block || block->size() < 13)
            return RTextEncoding::UTF8;
        return static_cast<RTextEncoding>(block->data()[12]);
    }
    // The width of one terminator unit of a string in that encoding.
    static uint32_t terminatorSize(RTextEncoding encoding)
    {
        switch (encoding) {
        case RTextEncoding::UTF16LE:
        case RTextEncoding::UTF16BE:
            return 2;
        case RTextEncoding::UTF32LE:
        case RTextEncoding::UTF32BE:
            return 4;
        default:
            return 1;
        }
    }
};
