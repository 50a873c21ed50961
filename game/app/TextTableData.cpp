#include "game/app/TextTableData.h"

#include <utility>

#include "engine/data/RJsonValue.h"
#include "engine/data/RRson.h"

namespace {

constexpr std::u16string_view kFileType = u"qxgame/text-table";
constexpr int32_t kVersionLimit = 2;
constexpr std::u16string_view kEndKey = u"_END_OF_DATA_";

const char16_t kSharedEmpty[] = u"";

} // namespace

const char16_t* const TextTableData::kMissing = kSharedEmpty;

TextTableData::TextTableData(const rs_ptr<RMemBlock>& document)
{
    const RJsonValue root = RRson::parseDocument(document);
    const RJsonValue fileType = root.get(u"@fileType");
    if (fileType.type() != RJsonValue::String || fileType.toString() != kFileType
        || root.get(u"@version").toInt() >= kVersionLimit)
        return;
    // Every element takes at least a byte of the document, so no count
    // beyond its size is believed.
    // Rows may share their strings, so a small document could name far more
    // text than it holds: the tables keep no more text units than the
    // document has bytes.
    int64_t unitBudget = document->size();
    readTable(root.get(u"ui"), unitBudget, m_ui);
    readTable(root.get(u"story"), unitBudget, m_story);
    buildIndex(m_ui, m_uiIndex);
    buildIndex(m_story, m_storyIndex);
}

void TextTableData::buildIndex(const std::vector<TextTableEntry>& rows, Index& index)
{
    index.reserve(rows.size());
    // emplace keeps the first row of a repeated key.
    for (const TextTableEntry& row : rows)
        index.emplace(row.columns[0], &row);
}

const TextTableEntry* TextTableData::find(const Index& index, std::u16string_view key)
{
    const auto found = index.find(key);
    return found != index.end() ? found->second : nullptr;
}

void TextTableData::readTable(const RJsonValue& rows, int64_t& unitBudget, std::vector<TextTableEntry>& out)
{
    if (rows.type() != RJsonValue::Array)
        return;
    const int32_t count = rows.count();
    for (int32_t i = 0; i < count; ++i) {
        const RJsonValue row = rows.at(i);
        TextTableEntry entry{};
        for (size_t column = 0; column < entry.columns.size(); ++column) {
            const RJsonValue cell = row.at(static_cast<int32_t>(column));
            entry.columns[column] = kMissing;
            if (cell.type() != RJsonValue::String)
                continue;
            std::u16string text = cell.toString();
            unitBudget -= static_cast<int64_t>(text.size()) + 1;
            if (unitBudget < 0)
                return;
            entry.columns[column] = m_texts.emplace_back(std::move(text)).c_str();
        }
        if (entry.columns[0] == kEndKey)
            return;
        out.push_back(entry);
    }
}
