/*
 * A chained hash table that owns its entries; pointers from find and insert stay good until clear.
 */
#include "script/TatNameTable.h"

uint32_t TatNameTable::hash(std::u16string_view name)
{
    // For "ab": 97, then 98 xor 194 = 160, which falls in bucket 59.
    uint32_t h = 0;
    for (const char16_t c : name)
        h = static_cast<uint32_t>(c) ^ (h * 2);
    return h;
}

TatNameTable::Entry* TatNameTable::find(std::u16string_view name) const
{
    for (Entry* entry = m_heads[bucketOf(name)]; entry; entry = entry->next) {
        if (entry->name == name)
            return entry;
    }
    return nullptr;
}

// A name already present is not replaced: the newer entry goes in front, so find returns that one.
TatNameTable::Entry* TatNameTable::insert(std::u16string_view name, int32_t value)
{
    Entry*& head = m_heads[bucketOf(name)];
    Entry* entry = new Entry{value, std::u16string(name), nullptr, head};
    if (head)
        head->prev = entry;
    head = entry;
    ++m_count;
    return entry;
}

void TatNameTable::clear()
{
    for (Entry*& head : m_heads) {
        while (head) {
            Entry* next = head->next;
            delete head;
            head = next;
        }
    }
    m_count = 0;
}
