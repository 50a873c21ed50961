// UI text look-ups through the table against a bare hash index that keeps
// the same first-match rows, in ns per look-up over keys spread across the
// table (the table answers with a new string, as the layers take it).
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/app/TextTable.h"

namespace {

std::vector<std::u16string> spreadKeys()
{
    std::vector<std::u16string> keys;
    const auto rows = TextTable::tables().uiRows();
    for (size_t i = 0; i < rows.size(); i += 7)
        keys.emplace_back(rows[i].columns[0]);
    return keys;
}

void BM_UiText_engine(benchmark::State& state)
{
    const std::vector<std::u16string> keys = spreadKeys();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextTable::uiText(TextTable::tables(), keys[next], 0));
        next = (next + 1) % keys.size();
    }
}

void BM_UiText_reference(benchmark::State& state)
{
    const std::vector<std::u16string> keys = spreadKeys();
    std::unordered_map<std::u16string_view, const TextTableEntry*> index;
    for (const TextTableEntry& row : TextTable::tables().uiRows())
        index.emplace(row.columns[0], &row);  // the first row of a key stays
    size_t next = 0;
    for (auto _ : state) {
        const auto found = index.find(keys[next]);
        std::u16string text = found != index.end() ? found->second->columns[5] : u"";
        benchmark::DoNotOptimize(text);
        next = (next + 1) % keys.size();
    }
}

} // namespace

BENCHMARK(BM_UiText_engine)->Name("ui_text/engine");
BENCHMARK(BM_UiText_reference)->Name("ui_text/reference");
