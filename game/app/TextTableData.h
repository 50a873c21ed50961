#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"

// One row of a text table: key or tag, Japanese, Korean, Traditional
// Chinese, an unused column, English and the translator's note.
struct TextTableEntry {
    std::array<const char16_t*, 7> columns;
};

// The UI and story tables read from a text table document
// ("qxgame/text-table"). A missing cell is the one shared empty string,
// told apart from a real "" by its address. A document that is not a text
// table gives two empty tables; each table stops at its "_END_OF_DATA_" row.
class TextTableData {
public:
    static const char16_t* const kMissing;

    explicit TextTableData(const rs_ptr<RMemBlock>& document);
    TextTableData(const TextTableData&) = delete;
    TextTableData& operator=(const TextTableData&) = delete;

    // The rows before the end row.
    std::span<const TextTableEntry> uiRows() const { return m_ui; }
    std::span<const TextTableEntry> storyRows() const { return m_story; }

    // The first row of the key or tag, as a scan from the top finds it; null
    // when there is none.
    const TextTableEntry* findUi(std::u16string_view key) const { return find(m_uiIndex, key); }
    const TextTableEntry* findStory(std::u16string_view tag) const { return find(m_storyIndex, tag); }

private:
    using Index = std::unordered_map<std::u16string_view, const TextTableEntry*>;

    void readTable(const class RJsonValue& rows, int64_t& unitBudget, std::vector<TextTableEntry>& out);
    static void buildIndex(const std::vector<TextTableEntry>& rows, Index& index);
    static const TextTableEntry* find(const Index& index, std::u16string_view key);

    std::deque<std::u16string> m_texts;  // a deque keeps each text in place
    std::vector<TextTableEntry> m_ui;
    std::vector<TextTableEntry> m_story;
    // UI texts are looked up every frame by key: a scan of 1,382 rows each
    // time costs a hundred times a hash look-up.
    Index m_uiIndex;
    Index m_storyIndex;
};
