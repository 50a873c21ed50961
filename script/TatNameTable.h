#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// A name table of 101 buckets: the function names and the global names of
// the machine. New entries go to the head of their bucket; names compare
// whole and case-sensitively.
class TatNameTable {
public:
    static constexpr uint32_t kBuckets = 101;

    struct Entry {
        int32_t value;
        std::u16string name;
        Entry* prev;
        Entry* next;
    };

    TatNameTable() = default;
    ~TatNameTable() { clear(); }
    TatNameTable(const TatNameTable&) = delete;
    TatNameTable& operator=(const TatNameTable&) = delete;

    // h = c xor (h * 2) over the units, in 32-bit arithmetic.
    static uint32_t hash(std::u16string_view name);

    Entry* find(std::u16string_view name) const;
    Entry* insert(std::u16string_view name, int32_t value);
    void clear();
    uint32_t count() const { return m_count; }

private:
    static uint32_t bucketOf(std::u16string_view name) { return hash(name) % kBuckets; }

    uint32_t m_count = 0;
    std::array<Entry*, kBuckets> m_heads{};
};
