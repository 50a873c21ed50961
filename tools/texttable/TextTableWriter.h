#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The UI and story text tables, written as one binary rson document:
//   { "@fileType": "qxgame/text-table", "@version": 1,
//     "ui": [ row... ], "story": [ row... ] }
// A row is an array of seven strings (key, Japanese, Korean, Traditional
// Chinese, unused, English, translator's note); a missing cell is null.
// Each table ends with its "_END_OF_DATA_" row.
class TextTableWriter {
public:
    static constexpr int32_t kUiRows = 1382;
    static constexpr int32_t kStoryRows = 2173;

    using Row = std::array<std::optional<std::u16string>, 7>;

    // The rows of the game, end rows included, with synthetic texts.
    static std::vector<Row> uiRows();
    static std::vector<Row> storyRows();

    static std::vector<uint8_t> write(const std::vector<Row>& ui, const std::vector<Row>& story);
};
