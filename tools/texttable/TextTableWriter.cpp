/*
 * Builds the rows of two text tables, replaces single texts from a JSON file, and serialises both
 * tables into one RSON file. A row is a fixed set of optional cells: cell 0 is the key, cells 1,
 * 2, 3 and 5 hold languages, and a cell without a value differs from an empty text. uiRows and
 * storyRows make complete lists with synthetic texts and an end row, applyTexts may then overwrite
 * one column, and write turns the lists into bytes.
 */
#include "tools/texttable/TextTableWriter.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/core/RStringUtil.h"
#include "engine/data/RJsonParser.h"
#include "platform/sys/SysUtf.h"
#include "tools/rson/RRsonBuilder.h"

namespace {

// "PREFIX" followed by first..last in digits places.
void addRange(std::vector<std::string>& names, const char* prefix, int first, int last, int digits)
{
    // Both ends are included, and a last below first adds nothing.
    for (int i = first; i <= last; ++i) {
        char name[64];
        // The width is a minimum filled with zeros: three digits turn 1 into 001 and leave 100 as
        // it is.
        std::snprintf(name, sizeof name, "%s%0*d", prefix, digits, i);
        names.emplace_back(name);
    }
}

// A row's key is the group name, the separator and one of the names joined together, for example
// "COMMON_ITEM:Yes". BUTTON_SETTING uses two colons, as in "BUTTON_SETTING::ITEM_JUMP".
struct Group {
    const char* name;
    const char* separator;
    std::vector<std::string> names;
};

// Gives 145 names: one for no quest, 100 quests, 14 time attacks counted from 000 and 30
// challenges. The name group and the description group both use this list, so their keys match one
// to one.
std::vector<std::string> questNames()
{
    std::vector<std::string> names{"QUEST_NONE"};
    addRange(names, "QUEST_", 1, 100, 3);
    addRange(names, "TIMEATTACK_", 0, 13, 3);
    addRange(names, "CHALLENGE_", 1, 30, 3);
    return names;
}

// Returns a new list, so that a range can stand directly in the group initialisers below.
std::vector<std::string> range(const char* prefix, int first, int last, int digits)
{
    std::vector<std::string> names;
    addRange(names, prefix, first, last, digits);
    return names;
}

std::vector<Group> uiGroups()
{
    std::vector<std::string> camp{"INFO_TITLE", "ITEM_RETURN_SAVEPOINT", "ITEM_RESTART_QUEST", "ITEM_RETURN_TOPMENU",
                                  "ITEM_BACK", "DIALOG_RETURN_SAVEPOINT", "DIALOG_RESTART_QUEST",
                                  "DIALOG_RETURN_TOPMENU"};
    // Adds ITEM_RESTART_QUEST_01 to _03 between the fixed names; the list is built ahead because
    // one initialiser cannot mix names and a range.
    addRange(camp, "ITEM_RESTART_QUEST_", 1, 3, 2);
    camp.emplace_back("GUIDE_SELECT_RESTART_CHARA");
    // The order here becomes the row order of the table. The names are lookup keys, so even an odd
    // spelling such as "Laugeage" is part of the key, and changing it changes which lookups
    // succeed. INFO_COLLECTIONRATE stands twice in LIBRARY_LIST, which gives the table a repeated
    // key that addRow marks.
    return {
        {"COMMON_ITEM", ":", {"Yes", "No", "Confirm", "Back", "Default", "Apply"}},
        {"COMMON_GUIDE", ":", {"Return", "Default", "Apply"}},
        {"COMMON_MSG", ":", {"Question_ReturnMainMenu"}},
        {"COMMON_PARAM", ":", {"On", "Off", "Enable", "Disable", "All", "NullItem"}},
        {"COMMON_INFO", ":", {"MONEY"}},
        {"OPTIONS", ":", {"TITLE", "ITEM_VolumeGuide", "ITEM_ButtonGuide", "ITEM_DisplaySettings", "ITEM_EtcGuide",
                          "GUIDE_SoundSetting", "GUIDE_ButtonSetting", "GUIDE_LanguageSetting", "GUIDE_KeyAssign",
                          "GUIDE_DefaultKey", "ITEM_QuestInfo", "GUIDE_QuestInfoSetting", "ITEM_UpkeyToGoal",
                          "ITEM_UpkeyToGoal_PS4", "GUIDE_UpkeyToGoalSetting", "SETTING_UpkeyToGoalOnly",
                          "SETTING_UpkeyToGoalAndMore"}},
        {"SOUND_SETTINGS", ":", {"ITEM_Volume_Bgm", "ITEM_Volume_Se", "ITEM_Volume_Movie", "GUIDE_Volume_Bgm",
                                 "GUIDE_Volume_Se", "GUIDE_Volume_Movie"}},
        {"BUTTON_SETTING", "::", {"ITEM_JUMP", "ITEM_LURE", "ITEM_GOALCAMP", "ITEM_LURE_UL", "ITEM_LURE_UR",
                                  "ITEM_LURE_DL", "ITEM_LURE_DR", "ITEM_DEFAULT", "CKEY_DEVICENAME", "CKEY_JUMP",
                                  "CKEY_LURE", "CKEY_GOALCAMP", "CKEY_SPECIAL", "CKEY_LURE_UL", "CKEY_LURE_UR",
                                  "CKEY_LURE_DL", "CKEY_LURE_DR", "CKEY_UP", "CKEY_DOWN", "CKEY_LEFT", "CKEY_RIGHT",
                                  "CKEY_MAP_UP", "CKEY_MAP_DOWN", "CKEY_MAP_LEFT", "CKEY_MAP_RIGHT", "CKEY_START",
                                  "CKEY_SELECT", "CKEY_UICONFIRMBTN", "CKEY_UICANCEL", "CKEY_RESET", "CKEY_BACK",
                                  "GUIDE_DEVICENAME", "GUIDE_RESET", "GUIDE_BACK", "GUIDE_DEFAULT", "DIALOG_RESET",
                                  "DIALOG_SettingError", "ITEM_SPECIAL"}},
        {"LANGUAGE_SETTINGS", ":", {"ITEM_Laugeage", "GUIDE_Laugeage"}},
        {"LAUGEAGE_PARAM", ":", {"EN", "JA", "ZH_TW", "ZH_CN", "KR", "ETC"}},
        {"TOP_MENU", ":", {"TITLE", "ITEM_Quest", "ITEM_Item", "ITEM_Library", "ITEM_TimeAttack", "ITEM_Options",
                           "ITEM_Challenge", "ITEM_Shop", "ITEM_Reserve3", "ITEM_Reserve4", "ITEM_Exit", "GUIDE_Quest",
                           "GUIDE_Item", "GUIDE_Library", "GUIDE_TimeAttack", "GUIDE_Options", "GUIDE_Challenge",
                           "GUIDE_Shop", "GUIDE_Reserve3", "GUIDE_Reserve4", "GUIDE_Exit", "DIALOG_Exit"}},
        {"PAUSE_MENU", ":", {"TITLE", "ITEM_Item", "ITEM_Library", "ITEM_Restart", "ITEM_ReturnPoint", "ITEM_Options",
                             "ITEM_MainMenu", "GUIDE_Item", "GUIDE_Library", "GUIDE_Restart", "GUIDE_ReturnPoint",
                             "GUIDE_Options", "GUIDE_MainMenu"}},
        {"BUTTONSETTING", ":", {"GUIDE_Pad", "GUIDE_Setting", "GUIDE_Default", "GUIDE_Apply", "GUIDE_Return"}},
        {"SAVEDATA_MSG", ":", {"SAVE_OK:S1", "INITIALIZING:S1", "CREATING:S1", "CREATE_OK:S1", "SAVE_FAILD:S1",
                               "BROKEN_DATA:S2", "OTHER_USER_DATA:S2", "LOAD_FAILD:S2", "DELETE_FAILD"}},
        {"QUEST_MENU", ":", {"INFO_QuestName", "INFO_BestTime", "INFO_ClearCount", "INFO_QuestInfo"}},
        {"ITEM_LIST", ":", {"INFO_ItemName", "INFO_ItemCount", "INFO_Recipe", "INFO_Quantity", "TAB_ALL", "TAB_FOOD",
                            "TAB_CUISINE", "TAB_ETC", "TAB_QUEST", "DIALOG_EAT", "DIALOG_DRINK", "DIALOG_COCK",
                            "DIALOG_MAKE", "DIALOG_CLOSE", "CONFIRM_EAT", "CONFIRM_DRINK", "CONFIRM_COCK",
                            "CONFIRM_MAKE", "GUIDE_EAT", "GUIDE_DRINK", "GUIDE_BUFF", "GUIDE_BUFF_STOP", "GUIDE_COCK",
                            "GUIDE_NOTCOCK", "TAG_EAT", "TAG_DRINK", "TAG_MAKE"}},
        {"LIBRARY_LIST", ":", {"TAB_CREAT", "TAB_PLANT", "TAB_FOOD", "TAB_CUISINE", "TAB_TREASURE",
                               "INFO_COLLECTIONRATE", "INFO_COLLECTIONRATE"}},
        {"BTNGUIDE", ":", {"CLOSE", "CONFIRM", "SELECT_DIALOG", "YESNO_DIALOG", "DEFAULT", "DEFAULT2", "DEFAULT_ALL",
                           "ITEM_LR_CONFIRM", "ITEM_LR_BACK", "ITEM_LRX_CONFIRM", "ITEM_LRX_BACK", "OPTION_SOUND",
                           "OPTION_BUTTON", "OPTION_BUTTON_CHANGE", "TIMEATTACK", "TIMEATTACK_LEADERBOARD",
                           "DEFAULT_LEADERBOARD", "SELECT_BACK", "OPTION_PC_BUTTON_CHANGE",
                           "OPTION_PC_CONFIRM_BUTTON", "OPTION_PC_MAINMENU"}},
        {"GUIDE", ":", {"CLOSE", "CONFIRM", "SELECT", "DECIDE", "BACK", "CHANGE", "CHANGE_TAB", "CHANGE_DETAIL",
                        "CHANGE_ASSIGN", "ASSIGN", "CHANGE_CHARA"}},
        {"RESULT", ":", {"INFO_PLAYCOUNT", "INFO_CLEARCOUNT", "INFO_GIVEUPCOUNT", "INFO_BONUSMONEY"}},
        {"CAMP", ":", camp},
        {"SAVECAMP", ":", {"DIALOG_USECAMPSET", "DIALOG_USEMONEY", "DIALOG_CONFIRM"}},
        {"SHOP_LIST", ":", {"ITEM_Price", "ITEM_Count", "DIALOG_Buy", "DIALOG_Total", "DIALOG_CLOSE",
                            "DIALOG_CONFIRM", "DIALOG_INFO", "DIALOG_ERROR"}},
        {"GAMEDIALOG", ":", {"CAMP_CAMPSET_INFO", "CAMP_MONEY_INFO", "CAMP_SAVE_CONFIRM", "CAMP_SAVE_INFO"}},
        {"ITEM_INFO", ":", {"Buff_Name", "Buff_HalfDamage", "Buff_NotBounceOff", "Buff_NoPiyo",
                            "Buff_OxygenGauge_1_2", "Buff_NormalyUnderwater", "Buff_JumpUpPower",
                            "Buff_WalkingSpeedUp", "Buff_ClimbSpeedUp2", "Buff_2StepJump", "Buff_TrappingSpeed",
                            "Buff_RopeLength", "Buff_LureSpeed", "Buff_RopeLureDouble", "Buff_RopeLureHalf",
                            "Buff_SpeedUpAll", "Buff_RideEnemy", "Buff_StopAll"}},
        {"TITLE_MESSAGE", ":", {"ANYBUTTON"}},
        {"EVENT_MESSAGE", ":", {"EVENTSKIP"}},
        {"ONLINE", ":", {"MESSAGE_NetworkError", "MESSAGE_LeaderBoardError", "MESSAGE_SelfRanking",
                         "MESSAGE_NoRanking", "MESSAGE_ITEM_RankNo", "MESSAGE_ITEM_PlayerName",
                         "MESSAGE_ITEM_ClearTime", "MESSAGE_NoRankingList"}},
        {"DISPLAY_SETTINGS", ":", {"ITEM_Vsync", "ITEM_ScreenSetting"}},
        {"SCREEN_SETTINGS_PARAM", ":", {"Window", "FullScreen"}},
        {"ONLINE_ROOM", ":", {"INFO_ConnectToPSN"}},
        {"NPC_WORDS", ":", range("TEXT", 0, 99, 3)},
        {"ENEMY_NAME", ":", range("ENEMY_", 0, 199, 4)},
        {"ENEMY_DESC", ":", range("ENEMY_", 0, 199, 4)},
        {"ITEM_NAME", ":", range("ITEM_", 0, 160, 4)},
        {"ITEM_DESC", ":", range("ITEM_", 0, 160, 4)},
        {"QUEST_NAME", ":", questNames()},
        {"QUEST_DESC", ":", questNames()},
    };
}

// Synthetic texts: each language marks the key, so that a test sees which
// column a lookup took.
TextTableWriter::Row textRow(const std::u16string& key)
{
    // Cells 4 and 6 are left without a value.
    TextTableWriter::Row row;
    row[0] = key;
    row[1] = u"日:" + key;
    row[2] = u"韓:" + key;
    row[3] = u"繁:" + key;
    row[5] = u"EN:" + key;
    return row;
}

// A repeated key's row says so, so that a lookup can be seen to take the
// first.
void addRow(std::vector<TextTableWriter::Row>& rows, const std::u16string& key)
{
    TextTableWriter::Row row = textRow(key);
    // The search runs over all rows so far, so each call costs more as the list grows. storyRows
    // appends its numbered tags without it, as they cannot repeat.
    for (const TextTableWriter::Row& earlier : rows)
        if (earlier[0] == key) {
            // Only cell 5 tells a repeated row from the first; the other languages read the same
            // in both.
            row[5] = u"EN:again " + key;
            break;
        }
    rows.push_back(std::move(row));
}

TextTableWriter::Row endRow()
{
    // Only the key cell is set. The row must be added after all others, as both row builders do.
    TextTableWriter::Row row;
    row[0] = u"_END_OF_DATA_";
    return row;
}

uint32_t writeTable(RRsonBuilder& builder, const std::vector<TextTableWriter::Row>& rows)
{
    // Works from the inside out: the cells' strings are written first, then the row's array of
    // their positions, and last the array of rows, whose position is returned. Each array needs
    // its members' positions, so the order cannot be turned round.
    std::vector<uint32_t> rowPositions;
    rowPositions.reserve(rows.size());
    for (const TextTableWriter::Row& row : rows) {
        std::vector<uint32_t> cells;
        // A missing cell becomes position 0 and writes no string, while an empty text is written
        // as a real string. Readers can thus tell the two apart.
        for (const std::optional<std::u16string>& cell : row)
            cells.push_back(cell ? builder.string(*cell) : 0);
        rowPositions.push_back(builder.offsetArray(cells));
    }
    return builder.offsetArray(rowPositions);
}

} // namespace

// Overwrites one column with the texts of a JSON table that maps row keys to strings. The column
// must be a valid cell index, and 0 would replace the keys themselves. Members are applied one by
// one, so after a false result the rows may already hold the texts that came before the bad
// member.
bool TextTableWriter::applyTexts(std::vector<Row>& rows, size_t column, const std::vector<uint8_t>& file,
                                  std::string& error)
{
    std::u16string detail;
    const RJsonValue texts = RJsonParser::parse(file.data(), file.size(), &detail);
    // An empty detail here means that the file parsed but its root is not a table, hence the
    // message of its own.
    if (!detail.empty() || texts.type() != RJsonValue::Table) {
        error = detail.empty() ? std::string("not a table of key and text") : qx::sys::utf16ToUtf8(detail);
        return false;
    }
    for (auto member = texts.tableBegin(); member != texts.tableEnd(); ++member) {
        const std::u16string key(member.key());
        // Takes the first row with the key, so for a repeated key the later rows keep their marked
        // texts.
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r[0] == key; });
        // An unknown key and a value that is not a string both stop the work, and the message
        // names the key and which of the two it was.
        if (row == rows.end() || member.value().type() != RJsonValue::String) {
            error = qx::sys::utf16ToUtf8(key) + (row == rows.end() ? ": no row of this key" : ": not a text");
            return false;
        }
        (*row)[column] = member.value().toString();
    }
    return true;
}

std::vector<TextTableWriter::Row> TextTableWriter::uiRows()
{
    std::vector<Row> rows;
    rows.push_back(textRow(u"GAME_TITLE"));
    // The only cell 6 that is filled in either table.
    rows.back()[6] = u"Translator's note: the title stays in its original form.";
    for (const Group& group : uiGroups())
        for (const std::string& name : group.names)
            addRow(rows, RStringUtil::toWideStr(std::string(group.name) + group.separator + name));
    // Runs after all rows exist, because it takes away or replaces texts that textRow has set. One
    // key loses all four languages, one loses only cells 2 and 3, and one gets four empty texts,
    // so both missing and empty cells occur.
    for (Row& row : rows) {
        // A few translations are missing, one text is really empty.
        if (row[0] == u"OPTIONS:ITEM_UpkeyToGoal_PS4")
            row[1] = row[2] = row[3] = row[5] = std::nullopt;
        else if (row[0] == u"ONLINE_ROOM:INFO_ConnectToPSN")
            row[2] = row[3] = std::nullopt;
        else if (row[0] == u"COMMON_PARAM:NullItem")
            row[1] = row[2] = row[3] = row[5] = u"";
    }
    rows.push_back(endRow());
    return rows;
}

std::vector<TextTableWriter::Row> TextTableWriter::storyRows()
{
    std::vector<Row> rows;
    // Gives name01 to name52, ahead of the messages.
    for (int i = 1; i <= 52; ++i) {
        char tag[16];
        std::snprintf(tag, sizeof tag, "name%02d", i);
        rows.push_back(textRow(RStringUtil::toWideStr(tag)));
    }
    // 2119 message tags, the last "msg213801".
    constexpr int kMessages = 2119;
    for (int i = 0; i < kMessages; ++i) {
        char tag[16];
        // Counts up in steps of 100 towards the last tag: the first number is 213801 - 2118 * 100
        // = 2001, written as "msg002001".
        std::snprintf(tag, sizeof tag, "msg%06d", 213801 - (kMessages - 1 - i) * 100);
        rows.push_back(textRow(RStringUtil::toWideStr(tag)));
    }
    // The same key twice on purpose: the second call finds the first row and gives "EN:again -" in
    // cell 5.
    addRow(rows, u"-");
    addRow(rows, u"-");
    rows.push_back(endRow());
    return rows;
}

// Both tables are written before the root, which stores their positions, and finish takes the
// position of the root. The ui table comes first in the file because it is built first.
std::vector<uint8_t> TextTableWriter::write(const std::vector<Row>& ui, const std::vector<Row>& story)
{
    RRsonBuilder builder;
    const uint32_t uiTable = writeTable(builder, ui);
    const uint32_t storyTable = writeTable(builder, story);
    const uint32_t root = builder.table({{u"@fileType", builder.string(u"qxgame/text-table")},
                                         {u"@version", builder.integer(1)},
                                         {u"ui", uiTable},
                                         {u"story", storyTable}});
    return builder.finish(root);
}
