#include "arcade/PyneRequestBody.h"

#include <optional>

#include "engine/core/RTextConverter.h"
#include "engine/data/RJsonWriter.h"

namespace arcade::pynebody {

namespace {

constexpr int32_t kRankingCount = 10;

std::string toText(const RJsonValue& root)
{
    const std::u16string text = RJsonWriter::writeDocument(root, false, u"", std::nullopt, false);
    std::string out;
    if (text.empty() || !RTextConverter::toStdString(out, text.data(), text.size(), RTextEncoding::UTF8))
        return {};
    return out;
}

RJsonValue userTable(int32_t userId)
{
    RJsonValue user;
    user.setTable();
    user.set(u"user_id", RJsonValue(userId));
    return user;
}

RJsonValue rootWithUser(const RJsonValue& user)
{
    RJsonValue root;
    root.setTable();
    root.set(u"user", user);
    return root;
}

} // namespace

std::string userLoad(int32_t userId, const RJsonValue& keys)
{
    RJsonValue list;
    list.setArray();
    for (int32_t i = 0; i < keys.count(); ++i)
        list.push(RJsonValue(keys.at(i).toString()));
    RJsonValue savedata;
    savedata.setTable();
    savedata.set(u"keys", list);
    RJsonValue user = userTable(userId);
    user.set(u"savedata", savedata);
    return toText(rootWithUser(user));
}

std::string userSave(int32_t userId, const std::u16string& name, const RJsonValue& saveData,
                     const RJsonValue& rankings)
{
    bool found = false;
    const RJsonValue inner = saveData.find(u"savedata", found);
    RJsonValue user = userTable(userId);
    user.set(u"name", RJsonValue(name));
    user.set(u"savedata", found ? inner : saveData);
    RJsonValue root = rootWithUser(user);
    if (rankings.count() > 0)
        root.set(u"rankings", rankings);
    return toText(root);
}

std::string userOnly(int32_t userId)
{
    return toText(rootWithUser(userTable(userId)));
}

std::string rankingList(std::span<const int32_t> rankingIds)
{
    RJsonValue list;
    list.setArray();
    for (const int32_t id : rankingIds) {
        RJsonValue entry;
        entry.setTable();
        entry.set(u"ranking_id", RJsonValue(id));
        entry.set(u"type", RJsonValue(int32_t{0}));
        entry.set(u"count", RJsonValue(kRankingCount));
        list.push(std::move(entry));
    }
    RJsonValue root;
    root.setTable();
    root.set(u"rankings", list);
    return toText(root);
}

} // namespace arcade::pynebody
