/*
 * Implements a tagged value whose larger kinds either point at a counted store, on the heap or in
 * an arena, or view one encoded element inside a binary document. Owned containers are read from
 * their vectors, while packed ones pass an offset and the backing block to RRson, which decodes
 * the wanted element one nesting level deeper. Copying an owned value adds a share and releasing
 * it drops one; the last drop frees the store. Owned tables are searched by bisection, so whatever
 * adds members has to leave them sorted with unique keys.
 */
#include "engine/data/RJsonValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "engine/core/RStringUtil.h"
#include "engine/data/RRson.h"

// The payload union holds plain pointers, so the counted reference to the block sits in this
// holder; deleting the holder with its last share lets go of the block.
struct RJsonValue::BinaryStore {
    int32_t shares = 1;
    rs_ptr<RMemBlock> block;
};

// The arena is kept beside the items because freeStore has to know where the store itself came
// from; null means the heap.
struct RJsonValue::ArrayStore {
    explicit ArrayStore(RJsonArena* a) : arena(a), items(RJsonArenaAllocator<RJsonValue>(a)) {}
    int32_t shares = 1;
    RJsonArena* arena;
    Items items;
};

// Members in ascending order of their keys' UTF-16 units.
struct RJsonValue::TableStore {
    explicit TableStore(RJsonArena* a) : arena(a), members(RJsonArenaAllocator<TableEntry>(a)) {}
    int32_t shares = 1;
    RJsonArena* arena;
    Members members;
};

namespace {

// Stands in for a null pointer in the constructor from text, since a string_view must not be built
// from one.
const char16_t kEmptyText[1] = {0};

std::u16string addressText(const char* kind, const void* address)
{
    char buf[64];
    // Short addresses are padded to eight digits: kind "table" at 0x1A2B gives "(table:
    // 0x00001A2B)".
    const int n = std::snprintf(buf, sizeof buf, "(%s: 0x%08llX)", kind,
                                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
    // snprintf returns the length it wanted, or a negative number on failure; the clamp keeps the
    // copy within the 63 characters that buf can hold.
    return std::u16string(buf, buf + std::clamp(n, 0, static_cast<int>(sizeof buf) - 1));
}

// "%g" of a real of 1 to 999999, from its bits: six significant digits
// rounded half to even, trailing zeros of the fraction dropped. False for
// other values and for a rounding that carries into a seventh digit.
bool plainRealText(float value, char* buf, size_t& length)
{
    const float magnitude = std::fabs(value);
    // A negated range test, so that NaN, which fails both comparisons, is turned away too.
    if (!(magnitude >= 1.0f && magnitude < 1000000.0f))
        return false;
    uint32_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    // magnitude = mantissa / 2^shift, with shift from 4 to 23 in this range.
    const uint64_t mantissa = (bits & 0x7FFFFF) | 0x800000;
    // 150 is the exponent bias 127 plus 23 fraction bits: 1.0 has exponent field 127 and so shift
    // 23, 999999 has field 146 and so shift 4.
    const int shift = 150 - static_cast<int>(bits >> 23);
    int integerDigits = 1;
    for (uint64_t whole = mantissa >> shift; whole >= 10; whole /= 10)
        ++integerDigits;
    // Multiplying until the whole part has six digits leaves the rounding remainder in the low
    // shift bits. For 2.5 the mantissa is 0xA00000 and the shift 22; five factors of ten give
    // digits 250000 and rest 0. The product stays below 2^24 * 10^5, well inside 64 bits.
    uint64_t scaled = mantissa;
    for (int i = integerDigits; i < 6; ++i)
        scaled *= 10;
    uint64_t digits = scaled >> shift;
    const uint64_t rest = scaled & ((uint64_t(1) << shift) - 1);
    const uint64_t half = uint64_t(1) << (shift - 1);
    // A tie goes to the even digit: 100000.5 stays 100000, while 100001.5 becomes 100002.
    if (rest > half || (rest == half && (digits & 1)))
        ++digits;
    // 999999.5 is a tie on an odd digit and carries to 1000000, which "%g" writes as 1e+06;
    // realText then falls back to to_chars.
    if (digits >= 1000000)
        return false;
    char text[6];
    for (int i = 5; i >= 0; --i, digits /= 10)
        text[i] = static_cast<char>('0' + digits % 10);
    int fractionEnd = 6;
    // Stopping at integerDigits protects the zeros of the whole part: 100000 keeps all six digits,
    // while 150000 with one integer digit is cut to 1.5.
    while (fractionEnd > integerDigits && text[fractionEnd - 1] == '0')
        --fractionEnd;
    char* out = buf;
    if (value < 0)
        *out++ = '-';
    out = std::copy(text, text + integerDigits, out);
    if (fractionEnd > integerDigits) {
        *out++ = '.';
        out = std::copy(text + integerDigits, text + fractionEnd, out);
    }
    length = static_cast<size_t>(out - buf);
    return true;
}

// Needs members sorted by key. The result may be the end or a member with a greater key, so
// callers compare the key before using it.
template <typename Entries>
auto lowerBound(Entries& members, std::u16string_view key)
{
    return std::lower_bound(members.begin(), members.end(), key,
                            [](const auto& e, std::u16string_view k) { return e.keyView() < k; });
}

// A store made in the arena when there is one, else on the heap; the
// arena counts it as living.
template <typename Store>
Store* makeStore(RJsonArena* arena)
{
    if (!arena)
        return new Store(nullptr);
    arena->hold();
    return new (arena->allocate(sizeof(Store))) Store(arena);
}

template <typename Store>
void freeStore(Store* store)
{
    // Read before the store is destroyed, as drop() below still needs it.
    RJsonArena* arena = store->arena;
    if (!arena) {
        delete store;
        return;
    }
    if (arena->freeWithRoot())
        return;
    // The memory is the arena's, so the destructor is run by hand. It releases the elements first,
    // which keeps this store counted as living until its contents are gone.
    store->~Store();
    arena->drop();
}

// Called before a share is added or a container is changed; heap storage has a null arena and
// skips it.
void touchArena(RJsonArena* arena)
{
    if (arena)
        arena->touch();
}

// The document reader over a packed value's backing block.
RByteReader documentOf(const rs_ptr<RMemBlock>& block)
{
    return block ? RByteReader(block->data(), static_cast<size_t>(block->size())) : RByteReader();
}

// Needs a block that holds the element, as a difference of pointers has a meaning only within one
// buffer.
uint32_t positionOf(const rs_ptr<RMemBlock>& block, const uint8_t* element)
{
    return static_cast<uint32_t>(element - block->data());
}

} // namespace

RJsonValue::RJsonValue(std::u16string_view text) { setString(text.data(), static_cast<int32_t>(text.size())); }
RJsonValue::RJsonValue(const char16_t* text) : RJsonValue(std::u16string_view(text ? text : kEmptyText)) {}

RJsonValue::RJsonValue(const RJsonValue& other)
    : m_tag(other.m_tag), m_level(other.m_level), m_u(other.m_u), m_backing(other.m_backing)
{
    // Runs once the fields are copied, so it raises the count of the store that both values now
    // point at.
    share();
}

RJsonValue& RJsonValue::operator=(const RJsonValue& other)
{
    // The temporary takes its share before the old payload is released. Assigning an array's own
    // element to the value that holds the array therefore keeps that element alive.
    if (this != &other)
        *this = RJsonValue(other);
    return *this;
}

void RJsonValue::share() const
{
    // A packed value keeps its document alive through m_backing, which has been copied already, so
    // there is no share count to raise.
    if (!ownsStorage())
        return;
    switch (type()) {
    case String:
        shareString(m_u.s);
        break;
    case Binary:
        ++m_u.bin->shares;
        break;
    case Array:
        touchArena(m_u.a->arena);
        ++m_u.a->shares;
        break;
    case Table:
        touchArena(m_u.t->arena);
        ++m_u.t->shares;
        break;
    default:
        break;
    }
}

void RJsonValue::release()
{
    m_backing.reset();
    if (ownsStorage()) {
        switch (type()) {
        case String:
            releaseString(m_u.s);
            break;
        case Binary:
            if (--m_u.bin->shares == 0)
                delete m_u.bin;
            break;
        case Array:
            if (--m_u.a->shares == 0)
                freeStore(m_u.a);
            break;
        case Table:
            if (--m_u.t->shares == 0)
                freeStore(m_u.t);
            break;
        default:
            break;
        }
    }
    // Leaving a Null with an empty payload means that the destructor, running after clear(), finds
    // nothing more to free.
    m_tag = Null;
    m_level = 0;
    m_u.ptr = nullptr;
}

void RJsonValue::clear() { release(); }

void RJsonValue::setString(const char16_t* chars, int32_t length)
{
    char16_t* units = makeString(length);
    // An empty string_view may carry a null pointer, so nothing is read for length 0; a negative
    // length is likewise treated as empty by newString.
    if (length > 0)
        std::copy(chars, chars + length, units);
}

RJsonValue::StringStore* RJsonValue::newString(int32_t length, RJsonArena* arena)
{
    if (length < 0)
        length = 0;
    // The extra unit is for the NUL: a length of 3 takes the header plus 8 bytes.
    const size_t bytes = sizeof(StringStore) + (static_cast<size_t>(length) + 1) * sizeof(char16_t);
    void* raw = nullptr;
    if (arena) {
        arena->hold();
        raw = arena->allocate(bytes);
    } else {
        raw = ::operator new(bytes);
    }
    // The store starts with one share, which belongs to the caller and must be given back through
    // releaseString.
    StringStore* s = new (raw) StringStore{1, length, arena};
    s->units()[length] = 0;
    return s;
}

void RJsonValue::shareString(StringStore* store)
{
    touchArena(store->arena);
    ++store->shares;
}

void RJsonValue::releaseString(StringStore* store)
{
    if (--store->shares != 0)
        return;
    // The header has nothing to destroy, so an arena string just reports its end, and a heap
    // string goes back through the operator delete that matches the raw operator new in newString.
    if (store->arena)
        store->arena->drop();
    else
        ::operator delete(store);
}

char16_t* RJsonValue::makeString(int32_t length, RJsonArena* arena)
{
    StringStore* s = newString(length, arena);
    m_tag = String;
    m_u.s = s;
    return s->units();
}

void RJsonValue::setBinary(rs_ptr<RMemBlock> block)
{
    // A null block gets a holder as well: the value is then a Binary whose binary() returns null.
    BinaryStore* b = new BinaryStore;
    b->block = std::move(block);
    m_tag = Binary;
    m_u.bin = b;
}

void RJsonValue::setArray()
{
    m_tag = Array;
    // A null arena puts the store on the heap; adoptArray and adoptTable are the ones that pass an
    // arena on.
    m_u.a = makeStore<ArrayStore>(nullptr);
}

void RJsonValue::setTable()
{
    m_tag = Table;
    m_u.t = makeStore<TableStore>(nullptr);
}

RJsonValue RJsonValue::makePacked(Type type, uint32_t count, const uint8_t* element, const rs_ptr<RMemBlock>& document,
                                  uint32_t level)
{
    RJsonValue v;
    // The count sits above the kind and the packed flag: an Array of 3 elements gets 3 << 5 | 0x10
    // | 6 = 0x76. A count over kMaxPackedCount would lose its top bits here, and count() would
    // report the wrong number.
    v.m_tag = (count << kCountShift) | kPackedFlag | type;
    v.m_level = level;
    v.m_u.packed = element;
    v.m_backing = document;
    return v;
}

RJsonValue RJsonValue::fromPacked(const uint8_t* element, const rs_ptr<RMemBlock>& document)
{
    if (!document || !element)
        return {};
    const uint8_t* data = document->data();
    const size_t size = static_cast<size_t>(document->size());
    // The element must start inside the block, because positions are later computed as offsets
    // from its first byte.
    if (element < data || element >= data + size)
        return {};
    return RRson::decodeElement(RByteReader(data, size), static_cast<uint32_t>(element - data), document, 1);
}

void RJsonValue::adoptArray(RJsonValue* items, size_t count, RJsonArena* arena)
{
    m_tag = Array;
    m_u.a = makeStore<ArrayStore>(arena);
    // The elements are moved, not shared, which leaves the caller's array full of Nulls and no
    // counts to adjust.
    m_u.a->items.assign(std::make_move_iterator(items), std::make_move_iterator(items + count));
}

void RJsonValue::adoptTable(TableEntry* members, size_t count, RJsonArena* arena)
{
    m_tag = Table;
    m_u.t = makeStore<TableStore>(arena);
    // Nothing is sorted or checked here; members out of order would make lowerBound miss keys that
    // are present.
    m_u.t->members.assign(std::make_move_iterator(members), std::make_move_iterator(members + count));
}

// Neither the kind nor the packed flag is checked: callers must know that this is an owned Array,
// or another payload would be read as a store.
const RJsonValue::Items& RJsonValue::ownedItems() const { return m_u.a->items; }

const RJsonValue::Members& RJsonValue::ownedMembers() const { return m_u.t->members; }

void RJsonValue::push(const RJsonValue& value)
{
    if (type() == Array && !isPacked()) {
        touchArena(m_u.a->arena);
        m_u.a->items.push_back(value);
    }
}

void RJsonValue::push(RJsonValue&& value)
{
    if (type() == Array && !isPacked()) {
        touchArena(m_u.a->arena);
        m_u.a->items.push_back(std::move(value));
    }
}

void RJsonValue::set(std::u16string_view key, const RJsonValue& value)
{
    if (type() != Table || isPacked())
        return;
    touchArena(m_u.t->arena);
    auto& members = m_u.t->members;
    auto it = lowerBound(members, key);
    // The bound is the first key not below the wanted one, so inserting there keeps the order:
    // with a and c present, b goes before c, while a second c replaces the value in place. A new
    // key too long to be held inline gets heap storage, even when the table lives in an arena.
    if (it != members.end() && it->keyView() == key)
        it->value = value;
    else
        members.insert(it, TableEntry{Key(key, nullptr), value});
}

void RJsonValue::setMembers(std::span<Member> added)
{
    if (type() != Table || isPacked())
        return;
    touchArena(m_u.t->arena);
    // After the present members, which are sorted and unique, so that a
    // stable sort keeping the last of each key lets the new values win.
    auto& members = m_u.t->members;
    members.reserve(members.size() + added.size());
    for (Member& m : added)
        members.push_back(TableEntry{Key(m.key, nullptr), std::move(m.value)});
    // With a=1 present, adding b=2 and a=3 sorts to a=1, a=3, b=2 and keeps a=3, b=2. The resize
    // then cuts off the leftover third entry.
    members.resize(sortMembers(members.data(), members.size()));
}

// Sorts the members of a table by key, stably, and keeps the last of each
// run of equal keys; returns how many are kept at the front. Documents
// written by the engine, and tables built in key order, come sorted
// already, and most tables are small enough for an insertion sort that
// allocates nothing.
size_t RJsonValue::sortMembers(TableEntry* m, size_t n)
{
    // Most neighbours differ in their first unit, which then decides.
    bool ascending = true;
    for (size_t i = 1; i < n && ascending; ++i) {
        const std::u16string_view a = m[i - 1].keyView();
        const std::u16string_view b = m[i].keyView();
        // The comparison is strict, so equal neighbours count as not ascending; otherwise the
        // early return would let duplicates through.
        ascending = (!a.empty() && !b.empty() && a[0] != b[0]) ? a[0] < b[0] : a < b;
    }
    if (ascending)
        return n;
    auto less = [](const TableEntry& a, const TableEntry& b) {
        return a.keyView() < b.keyView();
    };
    if (n <= 16) {
        for (size_t i = 1; i < n; ++i) {
            // Strict less leaves equal keys in the order they arrived, which the pass below relies
            // on to find the newest value last in its run.
            if (!less(m[i], m[i - 1]))
                continue;
            TableEntry e = std::move(m[i]);
            size_t j = i;
            for (; j > 0 && less(e, m[j - 1]); --j)
                m[j] = std::move(m[j - 1]);
            m[j] = std::move(e);
        }
    } else {
        std::stable_sort(m, m + n, less);
    }
    size_t out = 0;
    for (size_t i = 0; i < n; ++i) {
        // An entry followed by an equal key is skipped, so the last of the run survives. Since out
        // does not pass i, the entry at i + 1 has not been moved from when it is compared.
        if (i + 1 < n && m[i + 1].keyView() == m[i].keyView())
            continue;
        if (out != i)
            m[out] = std::move(m[i]);
        ++out;
    }
    return out;
}

RJsonValue RJsonValue::get(std::u16string_view key) const
{
    bool found = false;
    // A missing key and a member that holds Null look the same here; find tells them apart through
    // its flag.
    return find(key, found);
}

RJsonValue RJsonValue::find(std::u16string_view key, bool& found) const
{
    found = false;
    if (type() != Table)
        return {};
    if (!isPacked()) {
        const auto& members = m_u.t->members;
        auto it = lowerBound(members, key);
        if (it == members.end() || it->keyView() != key)
            return {};
        found = true;
        return it->value;
    }
    const RByteReader doc = documentOf(m_backing);
    const uint32_t pos = positionOf(m_backing, m_u.packed);
    // A packed table is not in key order, so the search goes through RRson, with the document's
    // own string encoding; a negative index means the key is absent.
    const int32_t index = RRson::findKey(RRson::stringEncoding(m_backing), doc, pos, key);
    if (index < 0)
        return {};
    found = true;
    const uint32_t value = RRson::memberOffset(doc, pos, static_cast<uint32_t>(index));
    // An offset of 0 gives Null while found stays true, as the key itself was there.
    return value ? RRson::decodeElement(doc, value, m_backing, m_level + 1) : RJsonValue();
}

RJsonValue RJsonValue::at(int32_t index) const
{
    // The negative test has to come before the casts below, which would turn -1 into a huge
    // unsigned index.
    if (type() != Array || index < 0 || index >= count())
        return {};
    if (!isPacked())
        return m_u.a->items[static_cast<size_t>(index)];
    return RRson::arrayElement(documentOf(m_backing), positionOf(m_backing, m_u.packed), static_cast<uint32_t>(index),
                               m_backing, m_level + 1);
}

int32_t RJsonValue::count() const
{
    // A packed Binary reports 0, just as an owned one does. The 27 count bits fit an int32_t
    // without touching its sign.
    if (isPacked())
        return type() == Binary ? 0 : static_cast<int32_t>(m_tag >> kCountShift);
    if (type() == Array)
        return static_cast<int32_t>(m_u.a->items.size());
    if (type() == Table)
        return static_cast<int32_t>(m_u.t->members.size());
    return 0;
}

rs_ptr<RMemBlock> RJsonValue::binary() const
{
    if (type() != Binary)
        return {};
    if (!isPacked())
        return m_u.bin->block;
    const RByteReader doc = documentOf(m_backing);
    const uint32_t pos = positionOf(m_backing, m_u.packed);
    uint32_t count = 0;
    uint32_t body = 0;
    // body is checked against the size first, so the unsigned subtraction cannot wrap. In a
    // document of 100 bytes with body at 90, a count of 10 passes and 11 gives null.
    if (!RRson::readCount(doc, pos, count, body) || count == 0 || body > doc.size() || count > doc.size() - body)
        return {};
    return m_backing->makeRef(static_cast<int32_t>(body), static_cast<int32_t>(count));
}

RJsonValue::ArrayIterator RJsonValue::arrayBegin() const
{
    ArrayIterator it;
    it.m_tag = m_tag;
    if (type() != Array)
        return it;
    if (isPacked()) {
        it.m_level = m_level;
        it.m_backing = m_backing;
        it.m_packed = m_u.packed;
        // The layout is worked out once and handed to arrayItem at each step.
        RRson::arrayLayout(documentOf(m_backing), positionOf(m_backing, m_u.packed), it.m_layout);
    } else {
        // An owned iterator borrows the vector's memory and takes no share: a push that
        // reallocates, or the end of the last share, leaves it dangling. A packed one holds its
        // document.
        it.m_item = m_u.a->items.data();
    }
    return it;
}

RJsonValue::TableIterator RJsonValue::tableBegin() const
{
    TableIterator it;
    it.m_tag = m_tag;
    if (type() != Table)
        return it;
    if (isPacked()) {
        it.m_level = m_level;
        it.m_backing = m_backing;
        it.m_packed = m_u.packed;
        RRson::tableLayout(documentOf(m_backing), positionOf(m_backing, m_u.packed), it.m_layout);
    } else {
        it.m_entry = m_u.t->members.data();
    }
    return it;
}

RJsonValue::TableIterator RJsonValue::tableEnd() const
{
    // The end is compared with, never read, so it holds no backing.
    TableIterator it;
    it.m_tag = m_tag;
    // For a value that is no table both begin and end stay at their defaults and compare equal, so
    // a loop over it runs zero times.
    if (type() != Table)
        return it;
    // Equality compares index and entry pointer, but stepping moves just one of them; the other
    // has to keep its default here as in tableBegin.
    if (isPacked())
        it.m_index = count();
    else
        it.m_entry = m_u.t->members.data() + m_u.t->members.size();
    return it;
}

RJsonValue RJsonValue::ArrayIterator::value() const
{
    if (m_item)
        return *m_item;
    // Neither pointer is set when the iterator was made from a value that is no array; it reads as
    // Null.
    if (!m_packed)
        return {};
    if (m_index < 0)
        return {};
    return RRson::arrayItem(documentOf(m_backing), positionOf(m_backing, m_packed), m_layout,
                            static_cast<uint32_t>(m_index), m_backing, m_level + 1);
}

RJsonValue::ArrayIterator& RJsonValue::ArrayIterator::operator++()
{
    if (m_item)
        ++m_item;
    else
        ++m_index;
    return *this;
}

RJsonValue::ArrayIterator RJsonValue::ArrayIterator::operator++(int)
{
    ArrayIterator old = *this;
    ++*this;
    return old;
}

// The text is built on the first call and kept until the iterator steps. The returned reference is
// to that one buffer, so copy the key if it must outlive the step.
const std::u16string& RJsonValue::TableIterator::key() const
{
    if (!m_keyCached) {
        if (m_entry)
            m_key.assign(m_entry->keyView());
        else if (m_packed)
            RRson::memberKey(RRson::stringEncoding(m_backing), documentOf(m_backing), positionOf(m_backing, m_packed),
                             m_layout, static_cast<uint32_t>(m_index), m_key);
        else
            m_key.clear();
        m_keyCached = true;
    }
    return m_key;
}

int32_t RJsonValue::TableIterator::keyLength() const
{
    // An owned member answers from its stored key without filling m_key; a packed one has to
    // decode the key first.
    return m_entry ? static_cast<int32_t>(m_entry->keyView().size()) : static_cast<int32_t>(key().size());
}

RJsonValue RJsonValue::TableIterator::value() const
{
    if (m_entry)
        return m_entry->value;
    if (!m_packed)
        return {};
    const RByteReader doc = documentOf(m_backing);
    const uint32_t value =
        RRson::memberValue(doc, positionOf(m_backing, m_packed), m_layout, static_cast<uint32_t>(m_index));
    return value ? RRson::decodeElement(doc, value, m_backing, m_level + 1) : RJsonValue();
}

RJsonValue::TableIterator& RJsonValue::TableIterator::operator++()
{
    if (m_entry)
        ++m_entry;
    else
        ++m_index;
    // m_key keeps its storage and length for the next key.
    m_keyCached = false;
    return *this;
}

RJsonValue::TableIterator RJsonValue::TableIterator::operator++(int)
{
    // The copy takes the cached key text and a reference to the document along, so the prefix form
    // is cheaper in loops.
    TableIterator old = *this;
    ++*this;
    return old;
}

size_t RJsonValue::realText(float value, char (&buf)[kRealTextSize])
{
    // Zeros, subnormals, infinities and NaN are not normal and all come out as 0.0; negative zero
    // loses its sign here.
    if (!std::isnormal(value))
        value = 0.0f;
    // "%g" of the value widened to double, in the C locale: to_chars gives
    // the same digits from the float itself, without printf's cost.
    size_t length = 0;
    // The limit passed to to_chars leaves two characters free for the ".0" that may follow.
    char* end = plainRealText(value, buf, length)
        ? buf + length
        : std::to_chars(buf, buf + kRealTextSize - 2, value, std::chars_format::general, 6).ptr;
    // Without a point or exponent the text would look like an integer: 5 becomes 5.0, while 1e+06
    // stays as it is.
    if (std::find_if(buf, end, [](char c) { return c == '.' || c == 'e'; }) == end) {
        *end++ = '.';
        *end++ = '0';
    }
    return static_cast<size_t>(end - buf);
}

bool RJsonValue::toBool() const
{
    switch (type()) {
    case Bool:
        return m_u.b;
    case Int:
        return m_u.i != 0;
    case Real:
        return m_u.r != 0.0f || std::isnan(m_u.r);
    case String:
        // Length alone decides, so the texts "0" and "false" are true.
        return m_u.s->length > 0;
    // Binary, Array and Table end here as false whatever they hold, whereas the explicit bool
    // conversion calls them true.
    default:
        return false;
    }
}

int32_t RJsonValue::toInt() const
{
    switch (type()) {
    case Bool:
        return m_u.b ? 1 : 0;
    case Int:
        return m_u.i;
    case Real: {
        const float r = m_u.r;
        // -2^31 fits an int32_t and 2^31 does not, hence the uneven bounds. The negated test
        // catches NaN as well; casting any of these would be undefined.
        if (!(r >= -2147483648.0f && r < 2147483648.0f))
            return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(r);
    }
    case String:
        // Unlike RJsonUtil::readInt, this does not tell the caller whether the text held a number.
        return RStringUtil::parseNumber(m_u.s->units(), static_cast<size_t>(m_u.s->length)).intValue;
    default:
        return 0;
    }
}

float RJsonValue::toReal() const
{
    switch (type()) {
    case Bool:
        return m_u.b ? 1.0f : 0.0f;
    case Int:
        // Beyond 2^24 not every integer has a float of its own: 16777217 gives 16777216.
        return static_cast<float>(m_u.i);
    case Real:
        return m_u.r;
    case String:
        return RStringUtil::parseNumber(m_u.s->units(), static_cast<size_t>(m_u.s->length)).realValue;
    default:
        return 0.0f;
    }
}

std::u16string RJsonValue::toString() const
{
    switch (type()) {
    case Null:
        return u"null";
    case Bool:
        return m_u.b ? u"true" : u"false";
    case Int: {
        // The longest text, "-2147483648", has 11 characters, and to_chars adds no NUL.
        char text[12];
        return std::u16string(text, std::to_chars(text, text + sizeof text, m_u.i).ptr);
    }
    case Real: {
        char text[kRealTextSize];
        const size_t n = realText(m_u.r, text);
        return std::u16string(text, text + n);
    }
    case String:
        // Built from the stored length, so a NUL inside the text does not cut it short.
        return std::u16string(m_u.s->units(), static_cast<size_t>(m_u.s->length));
    case Binary: {
        const void* address = nullptr;
        // A packed Binary shows the address of its encoded element, an owned one that of its
        // block's bytes, or 0 without a block.
        if (isPacked()) {
            address = m_u.packed;
        } else if (m_u.bin->block) {
            address = m_u.bin->block->data();
        }
        return addressText("binary", address);
    }
    case Array:
        // The address of an owned array is that of its shared store, so copies of one array print
        // alike; the contents are not written out.
        return addressText("array", isPacked() ? static_cast<const void*>(m_u.packed) : m_u.a);
    case Table:
        return addressText("table", isPacked() ? static_cast<const void*>(m_u.packed) : m_u.t);
    }
    return {};
}
