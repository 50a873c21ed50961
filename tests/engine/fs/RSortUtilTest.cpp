/*
 * Sorts small arrays with RSortUtil::mergeSort and checks both the order and its stability, taking
 * std::stable_sort as the measure. The caller supplies the element size, a C-style comparison and
 * a scratch buffer as long as the data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/fs/RSortUtil.h"

namespace {

struct Record {
    int32_t key;
    // Start position of the record; the comparison ignores it, so it shows whether equal keys kept
    // their order.
    int32_t order;
};

int32_t compareInts(const void* a, const void* b)
{
    const int32_t x = *static_cast<const int32_t*>(a);
    const int32_t y = *static_cast<const int32_t*>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

int32_t compareKeys(const void* a, const void* b)
{
    // The difference cannot overflow because the keys here run from 0 to 4.
    return static_cast<const Record*>(a)->key - static_cast<const Record*>(b)->key;
}

}

TEST(RSortUtil, SortsIntegers)
{
    std::vector<int32_t> values{3, 1, 2};
    std::vector<int32_t> scratch(values.size());
    RSortUtil::mergeSort(values.size(), sizeof(int32_t), compareInts, values.data(), scratch.data());
    EXPECT_EQ(values, (std::vector<int32_t>{1, 2, 3}));

    int32_t one = 5;
    // A single element needs no merging, so a null scratch buffer is accepted.
    RSortUtil::mergeSort(1, sizeof one, compareInts, &one, nullptr);
    EXPECT_EQ(one, 5);
}

TEST(RSortUtil, IsStableForEveryLength)
{
    std::mt19937 random(7);
    for (size_t count = 0; count < 70; ++count) {
        std::vector<Record> records(count);
        // Five possible keys for up to 69 records make duplicates frequent, and the fixed seed
        // repeats the same data on each run.
        for (size_t i = 0; i < count; ++i)
            records[i] = {static_cast<int32_t>(random() % 5), static_cast<int32_t>(i)};
        std::vector<Record> expected = records;
        std::stable_sort(expected.begin(), expected.end(), [](const Record& a, const Record& b) { return a.key < b.key; });
        std::vector<Record> scratch(count);
        RSortUtil::mergeSort(count, sizeof(Record), compareKeys, records.data(), scratch.data());
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(records[i].key, expected[i].key) << count;
            EXPECT_EQ(records[i].order, expected[i].order) << count;
        }
    }
}
