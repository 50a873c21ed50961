/*
 * Builds each request body as UTF-16 text by concatenation and converts it to UTF-8 as the last
 * step. The three user bodies start from one shared head whose objects are still open, so each
 * builder adds its own closing braces. An empty string is the failure signal, whether the JSON
 * writer or the final conversion gave up.
 */
#include "arcade/PyneRequestBody.h"

#include <optional>

#include "engine/core/RStringUtil.h"
#include "engine/core/RTextConverter.h"
#include "engine/data/RJsonWriter.h"

namespace arcade::pynebody {

namespace {

constexpr int32_t kRankingCount = 10;

// The server reads the members in the order written here, so the envelope
// is put together by hand; every text goes through the JSON escaper and
// every nested value through the JSON writer.
std::u16string number(int32_t value)
{
    return RStringUtil::format(u"%d", value);
}

std::u16string quoted(std::u16string_view text)
{
    return u"\"" + RStringUtil::escapeJson(text.data(), text.size()) + u"\"";
}

// Leaves two objects open, the root and the user: for id 7 the text ends right after the 7, and
// the caller must close both.
std::u16string userHead(int32_t userId)
{
    return u"{\"user\":{\"user_id\":" + number(userId);
}

std::string toText(const std::u16string& text)
{
    std::string out;
    if (!RTextConverter::toStdString(out, text.data(), text.size(), RTextEncoding::UTF8))
        return {};
    return out;
}

// Empty when the value cannot be written.
std::u16string jsonText(const RJsonValue& value)
{
    return RJsonWriter::writeDocument(value, false, u"", std::nullopt, false);
}

} // namespace

std::string userLoad(int32_t userId, const RJsonValue& keys)
{
    std::u16string body = userHead(userId) + u",\"savedata\":{\"keys\":[";
    for (int32_t i = 0; i < keys.count(); ++i) {
        if (i > 0)
            body += u",";
        body += quoted(keys.at(i).toString());
    }
    return toText(body + u"]}}}");
}

std::string userSave(int32_t userId, const std::u16string& name, const RJsonValue& saveData,
                     const RJsonValue& rankings)
{
    bool found = false;
    // Unwraps a table that already has this member; written whole, it would nest one savedata
    // inside another.
    const RJsonValue inner = saveData.find(u"savedata", found);
    const std::u16string saveText = jsonText(found ? inner : saveData);
    // Going on with an empty text would leave the member without a value and break the JSON.
    if (saveText.empty())
        return {};
    std::u16string body = userHead(userId) + u",\"name\":" + quoted(name) + u",\"savedata\":" + saveText + u"}";
    // The user object is already closed here, so the rankings land beside it in the root.
    if (rankings.count() > 0) {
        const std::u16string rankingText = jsonText(rankings);
        if (rankingText.empty())
            return {};
        body += u",\"rankings\":" + rankingText;
    }
    return toText(body + u"}");
}

std::string userOnly(int32_t userId)
{
    return toText(userHead(userId) + u"}}");
}

std::string rankingList(std::span<const int32_t> rankingIds)
{
    std::u16string body = u"{\"rankings\":[";
    // An empty span gives an empty array; two ids give two objects with one comma between them.
    for (size_t i = 0; i < rankingIds.size(); ++i) {
        if (i > 0)
            body += u",";
        body += u"{\"ranking_id\":" + number(rankingIds[i]) + u", \"type\":0, \"count\":" + number(kRankingCount) +
                u"}";
    }
    return toText(body + u"]}");
}

} // namespace arcade::pynebody
