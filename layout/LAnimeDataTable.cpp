/*
 * Imports the KEY=VALUE text table into the rows and names that LAnimeData queries when it has no
 * JSON root. One pass over the text collects settings in a single working frame; the next
 * FRAME_NUMBER, the next PATTERN_NAME or the end of the text stores it in the newest row. Unknown
 * keys are skipped.
 */
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/core/RPathUtil.h"
#include "layout/LAnimeData.h"

namespace {

// Copies the value because strtol needs a terminated string. Text without a leading number gives
// 0, "-5" gives 0 and "70000" gives 65535.
uint16_t tableNumber(std::string_view value)
{
    const std::string text(value);
    const long number = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<uint16_t>(std::clamp<long>(number, 0, 0xFFFF));
}

// Maps each byte to one character. The unsigned step stops sign extension: byte 0xE9 becomes
// 0x00E9, not 0xFFE9.
std::u16string widen(std::string_view name)
{
    std::u16string wide;
    for (const char c : name)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return wide;
}

} // namespace

bool LAnimeData::importTable(const rs_ptr<RMemBlock>& block)
{
    // One byte past the file ends the text, so a last line without a line
    // break keeps its last character.
    const std::string text(reinterpret_cast<const char*>(block->data()), static_cast<size_t>(block->size()));
    // Never reset between frames, so a frame inherits each setting it does not give from the one
    // before.
    LAnimeFrame values;
    bool pending = false;
    const auto closeFrame = [&] {
        // A frame before the first pattern has no animation to go to.
        if (pending && !m_rows.empty())
            m_rows.back().push_back(values);
        pending = false;
    };
    size_t at = 0;
    while (at < text.size()) {
        const char first = text[at];
        if (first == '\n' || first == '\r') {
            ++at;
            continue;
        }
        if (first == ';') {
            // Without a line break the search returns npos, which the minimum turns into the end
            // of the text.
            at = std::min(text.size(), text.find_first_of("\r\n", at));
            continue;
        }
        while (at < text.size() && text[at] == '\t')
            ++at;
        const size_t equals = text.find('=', at);
        // No '=' in the rest of the text fails the whole import, and load() then clears the rows
        // read so far.
        if (equals == std::string::npos)
            return false;
        const std::string_view key(text.data() + at, equals - at);
        size_t end = text.find_first_of("\r\n", equals + 1);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view value(text.data() + equals + 1, end - equals - 1);
        at = end;
        if (key == "PATTERN_NAME") {
            // The pending frame belongs to the previous pattern, so it is stored before the new
            // row opens.
            closeFrame();
            m_patternNames.push_back(widen(value));
            m_rows.emplace_back();
        } else if (key == "FRAME_NUMBER") {
            closeFrame();
            pending = true;
        } else if (key == "FILENAME") {
            const std::u16string name = RPathUtil::fileName(widen(value));
            const auto found = std::find(m_textureNames.begin(), m_textureNames.end(), name);
            // Worked out before push_back, which may invalidate the iterator. For a new name the
            // distance equals the list's size, the very index it is about to get.
            values.texture = static_cast<uint16_t>(found - m_textureNames.begin());
            if (found == m_textureNames.end())
                m_textureNames.push_back(name);
        } else if (key == "SRC_X") {
            values.x = tableNumber(value);
        } else if (key == "SRC_Y") {
            values.y = tableNumber(value);
        } else if (key == "WIDTH") {
            values.width = tableNumber(value);
        } else if (key == "HEIGHT") {
            values.height = tableNumber(value);
        } else if (key == "DELAY") {
            // Divided by 60 with a floor of 1: 180 gives 3, while 30 gives 0 and is raised to 1.
            values.delay = std::max<uint16_t>(1, static_cast<uint16_t>(tableNumber(value) / 60));
        }
    }
    closeFrame();
    return true;
}
