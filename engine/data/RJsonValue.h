#pragma once
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonArena.h"
#include "engine/data/RRsonLayout.h"

class RJsonParser;
class RJsonWriter;
class RRson;

// The one in-memory form of every JSON document. A value is passed by value:
// copies share their storage (arrays and tables stay mutable through every
// copy), and values taken from a binary document are packed views into its
// bytes that decode one element per access. Share counts are plain integers:
// a value and its copies belong to one thread at a time.
class RJsonValue {
public:
    enum Type : uint32_t {
        Null = 0,
        Bool = 1,
        Int = 2,
        Real = 3,
        String = 4,
        Binary = 5,
        Array = 6,
        Table = 7,
    };

    // Tag word: kind in bits 0-3, packed flag, element count of a packed
    // array or table from bit 5 on.
    static constexpr uint32_t kTypeMask = 0x0F;
    static constexpr uint32_t kPackedFlag = 0x10;
    static constexpr uint32_t kCountShift = 5;
    static constexpr uint32_t kMaxPackedCount = (1u << 27) - 1;
    // Containers nest at most this deep, in text and in binary documents and
    // for the writer, so that no document can exhaust the stack.
    static constexpr uint32_t kMaxDepth = 512;

    class ArrayIterator;
    class TableIterator;

    RJsonValue() = default;
    explicit RJsonValue(bool value) : m_tag(Bool) { m_u.b = value; }
    explicit RJsonValue(int32_t value) : m_tag(Int) { m_u.i = value; }
    explicit RJsonValue(float value) : m_tag(Real) { m_u.r = value; }
    // A Real: reals are 32-bit, the argument is narrowed.
    explicit RJsonValue(double value) : m_tag(Real) { m_u.r = static_cast<float>(value); }
    explicit RJsonValue(std::u16string_view text);
    explicit RJsonValue(const char16_t* text);
    RJsonValue(const RJsonValue& other);
    RJsonValue(RJsonValue&& other) noexcept
        : m_tag(other.m_tag), m_level(other.m_level), m_u(other.m_u), m_backing(std::move(other.m_backing))
    {
        other.m_tag = Null;
        other.m_u.ptr = nullptr;
    }
    RJsonValue& operator=(const RJsonValue& other);
    // The source may live inside the storage that the release frees, so its
    // fields are taken first.
    RJsonValue& operator=(RJsonValue&& other) noexcept
    {
        if (this != &other) {
            const uint32_t tag = other.m_tag;
            const uint32_t level = other.m_level;
            const Payload payload = other.m_u;
            rs_ptr<RMemBlock> backing = std::move(other.m_backing);
            other.m_tag = Null;
            other.m_u.ptr = nullptr;
            if ((m_tag & kTypeMask) >= String)
                release();
            m_tag = tag;
            m_level = level;
            m_u = payload;
            m_backing = std::move(backing);
        }
        return *this;
    }
    // Nulls, bools, ints and reals hold nothing to release.
    ~RJsonValue()
    {
        if ((m_tag & kTypeMask) >= String)
            release();
    }

    void clear();
    // The setters expect a Null value; they do not release an earlier payload.
    void setString(const char16_t* chars, int32_t length);
    void setBinary(rs_ptr<RMemBlock> block);
    void setArray();
    void setTable();

    // A value over one encoded element of a binary document (decoding rules
    // in RRson), as the outermost level; an element outside the document
    // gives Null.
    static RJsonValue fromPacked(const uint8_t* element, const rs_ptr<RMemBlock>& document);

    // Append to an owned array / insert or replace in an owned table; a
    // packed container, or a value of another kind, is left unchanged.
    void push(const RJsonValue& value);
    void push(RJsonValue&& value);
    void set(std::u16string_view key, const RJsonValue& value);
    // Inserts or replaces many members in an owned table as set would one
    // after another (a repeated key keeps its last value), sorting once;
    // the values are moved from.
    struct Member;
    void setMembers(std::span<Member> members);

    Type type() const { return static_cast<Type>(m_tag & kTypeMask); }
    bool isPacked() const { return (m_tag & kPackedFlag) != 0; }
    // False for Null and the Bool false, true for everything else.
    explicit operator bool() const { return type() != Null && !(type() == Bool && !m_u.b); }

    RJsonValue get(std::u16string_view key) const;
    RJsonValue find(std::u16string_view key, bool& found) const;
    // Null when the value is not an array or the index is out of range.
    RJsonValue at(int32_t index) const;
    // Elements of an array, members of a table, 0 for other kinds.
    int32_t count() const;

    // NUL-terminated units of a String (an empty text for other kinds).
    const char16_t* stringData() const;
    int32_t stringLength() const;
    std::u16string_view stringView() const;
    // The bytes of a Binary: the held block, or a slice of a packed
    // document; null for other kinds and for a packed binary without payload.
    rs_ptr<RMemBlock> binary() const;

    ArrayIterator arrayBegin() const;
    TableIterator tableBegin() const;
    TableIterator tableEnd() const;

    bool toBool() const;
    int32_t toInt() const;
    float toReal() const;
    std::u16string toString() const;

private:
    friend class RJsonParser;
    friend class RJsonWriter;
    friend class RRson;

    struct StringStore;
    struct BinaryStore;
    struct ArrayStore;
    struct TableStore;
    struct TableEntry;
    class Key;

    union Payload {
        bool b;
        int32_t i;
        float r;
        StringStore* s;
        BinaryStore* bin;
        ArrayStore* a;
        TableStore* t;
        const uint8_t* packed;
        void* ptr;
    };

    using Items = std::vector<RJsonValue, RJsonArenaAllocator<RJsonValue>>;
    using Members = std::vector<TableEntry, RJsonArenaAllocator<TableEntry>>;

    // The text of a real as toString gives it, in ASCII; returns its length.
    static constexpr size_t kRealTextSize = 32;
    static size_t realText(float value, char (&buf)[kRealTextSize]);
    // An Int or Real into a Null value, for the text reader.
    void setNumber(int32_t value)
    {
        m_tag = Int;
        m_u.i = value;
    }
    void setNumber(float value)
    {
        m_tag = Real;
        m_u.r = value;
    }
    // Makes a String of length units (NUL after them) for the caller to
    // fill, in the arena when one is given.
    char16_t* makeString(int32_t length, RJsonArena* arena = nullptr);
    static StringStore* newString(int32_t length, RJsonArena* arena);
    static void shareString(StringStore* store);
    static void releaseString(StringStore* store);
    // The storage of an owned array or table.
    const Items& ownedItems() const;
    const Members& ownedMembers() const;
    bool ownsStorage() const { return !isPacked() && type() >= String && m_u.ptr != nullptr; }
    void share() const;
    void release();
    // level: the nesting level of a packed array or table, 1 for a root.
    static RJsonValue makePacked(Type type, uint32_t count, const uint8_t* element,
                                 const rs_ptr<RMemBlock>& document, uint32_t level);
    // Adopted by the text reader, in its arena: an array of finished
    // elements, and a table of members sorted by key, each key once.
    void adoptArray(RJsonValue* items, size_t count, RJsonArena* arena);
    void adoptTable(TableEntry* members, size_t count, RJsonArena* arena);
    // Sorts a table's members by key, stably, and keeps the last of each
    // run of equal keys; returns how many are kept at the front.
    static size_t sortMembers(TableEntry* members, size_t count);

    uint32_t m_tag = 0;
    // The nesting level of a packed array or table (0 for other values); it
    // sits in the word the tag leaves free.
    uint32_t m_level = 0;
    Payload m_u{};
    rs_ptr<RMemBlock> m_backing;
};

struct RJsonValue::Member {
    std::u16string_view key;
    RJsonValue value;
};

// String storage is one piece: the header, the units and a NUL unit.
// Storage in an arena (parsed text) returns to it, other storage to the heap.
struct RJsonValue::StringStore {
    int32_t shares;
    int32_t length;
    RJsonArena* arena;
    char16_t* units() { return reinterpret_cast<char16_t*>(this + 1); }
};

inline const char16_t* RJsonValue::stringData() const { return type() == String ? m_u.s->units() : u""; }

inline int32_t RJsonValue::stringLength() const { return type() == String ? m_u.s->length : 0; }

inline std::u16string_view RJsonValue::stringView() const
{
    if (type() != String)
        return {};
    return {m_u.s->units(), static_cast<size_t>(m_u.s->length)};
}

// The key of an owned table's member: short keys (most of them) in place,
// longer ones in shared string storage.
class RJsonValue::Key {
public:
    static constexpr size_t kInline = 11;

    Key() : m_length(0) {}
    Key(std::u16string_view text, RJsonArena* arena) : m_length(0)
    {
        std::copy(text.begin(), text.end(), fill(text.size(), arena));
    }
    Key(const Key& other) : m_length(other.m_length)
    {
        std::memcpy(&m_text, &other.m_text, sizeof m_text);
        if (stored())
            shareString(m_text.store);
    }
    Key(Key&& other) noexcept : m_length(other.m_length)
    {
        std::memcpy(&m_text, &other.m_text, sizeof m_text);
        other.m_length = 0;
    }
    Key& operator=(Key other) noexcept
    {
        std::swap(m_text, other.m_text);
        std::swap(m_length, other.m_length);
        return *this;
    }
    ~Key()
    {
        if (stored())
            releaseString(m_text.store);
    }

    // Makes an empty key length units long and returns them to be filled.
    char16_t* fill(size_t length, RJsonArena* arena)
    {
        if (length <= kInline) {
            m_length = static_cast<uint16_t>(length);
            return m_text.units;
        }
        m_text.store = newString(static_cast<int32_t>(length), arena);
        m_length = kStored;
        return m_text.store->units();
    }
    std::u16string_view view() const
    {
        if (stored())
            return {m_text.store->units(), static_cast<size_t>(m_text.store->length)};
        return {m_text.units, m_length};
    }

private:
    static constexpr uint16_t kStored = 0xFFFF;
    bool stored() const { return m_length == kStored; }

    union Text {
        char16_t units[kInline];
        StringStore* store;
    } m_text;
    uint16_t m_length;
};

struct RJsonValue::TableEntry {
    Key key;
    RJsonValue value;
    std::u16string_view keyView() const { return key.view(); }
};

// Steps through an array, owned or packed; callers step it count() times.
class RJsonValue::ArrayIterator {
public:
    RJsonValue value() const;
    RJsonValue operator*() const { return value(); }
    ArrayIterator& operator++();
    ArrayIterator operator++(int);
    bool operator==(const ArrayIterator& other) const { return m_index == other.m_index && m_item == other.m_item; }

private:
    friend class RJsonValue;
    uint32_t m_tag = 0;
    uint32_t m_level = 0;
    const RJsonValue* m_item = nullptr;
    rs_ptr<RMemBlock> m_backing;
    const uint8_t* m_packed = nullptr;
    int32_t m_index = 0;
    RRsonArrayLayout m_layout;
};

// Visits a table's members in its order: sorted keys for an owned table,
// the hash index for a packed one.
class RJsonValue::TableIterator {
public:
    const std::u16string& key() const;
    int32_t keyLength() const;
    RJsonValue value() const;
    TableIterator& operator++();
    TableIterator operator++(int);
    bool operator==(const TableIterator& other) const { return m_index == other.m_index && m_entry == other.m_entry; }

private:
    friend class RJsonValue;
    uint32_t m_tag = 0;
    uint32_t m_level = 0;
    const TableEntry* m_entry = nullptr;
    rs_ptr<RMemBlock> m_backing;
    const uint8_t* m_packed = nullptr;
    int32_t m_index = 0;
    RRsonTableLayout m_layout;
    mutable std::u16string m_key;
    mutable bool m_keyCached = false;
};
