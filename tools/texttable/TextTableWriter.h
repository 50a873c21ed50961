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

    // The columns of the languages of the text files, named as they are:
    // "ja", "ko", "zh-TW", "en".
    static constexpr std::array<const char*, 4> kLanguages = {"ja", "ko", "zh-TW", "en"};
    static constexpr std::array<size_t, 4> kLanguageColumns = {1, 2, 3, 5};
    // Puts the texts of a language's file (a JSON table of key and text)
    // into the column of the rows of those keys (the first row of a
    // repeated key); false with the reason for a text file that does not
    // parse, a text that is not a string and a key without a row.
    static bool applyTexts(std::vector<Row>& rows, size_t column, const std::vector<uint8_t>& file,
                           std::string& error);
};
