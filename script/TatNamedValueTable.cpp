/*
 * Builds the list of named script values once, on first use, and looks names up in it. The rows
 * are joined from three parts in a set order: 41 fixed ones, 31 numbered camp names and 5 last
 * ones. A row's position serves as the value's index, so a row added or moved shifts the indexes
 * after it.
 */
#include "script/TatNamedValueTable.h"

#include <string>

#include "engine/core/RStringUtil.h"

namespace {

// The order matters: NowLocale has to stay in row 25 and IF_CLEARCOUNT_RESULT in row 39 to match
// the constants in the header. The count check below does not notice two swapped rows.
constexpr std::array<TatNamedValueRow, 41> kFixedRows = {{
    {u"POS_LEFT", -60},
    {u"POS_CENTER", 320},
    {u"POS_RIGHT", 700},
    {u"POS_LEFT_OUT", -640},
    {u"POS_RIGHT_OUT", 1280},
    {u"POS_CENTER_LEFT", 160},
    {u"POS_CENTER_RIGHT", 480},
    {u"POS_LEFT_IN", -80},
    {u"POS_RIGHT_IN", 720},
    {u"POS_LEFT2", -190},
    {u"POS_CENTER2", 190},
    {u"POS_RIGHT2", 570},
    {u"POS_LEFT2_OUT", -770},
    {u"POS_RIGHT2_OUT", 1280},
    {u"POS_CENTER2_LEFT", 30},
    {u"POS_CENTER2_RIGHT", 350},
    {u"RESULT_PAY_A", 1000},
    {u"RESULT_PAY_B", 2000},
    {u"RESULT_PAY_C", 3000},
    {u"RESULT_PAY_D", 5000},
    {u"RESULT_PAY_E", 9000},
    {u"POS_BG", 0},
    {u"BLEND_ALPHA", 1},
    {u"BLEND_ADD", 2},
    {u"BLEND_SUB", 3},
    {u"NowLocale", 0},
    {u"LocaleEN", 0},
    {u"LocaleJA", 1},
    {u"LocaleZH_TW", 2},
    {u"LocaleKR", 3},
    {u"NowRegion", 0},
    {u"RegionJP", 0},
    {u"RegionEN", 1},
    {u"NowTarget", 3},
    {u"TargetSWITCH", 0},
    {u"TargetPS4", 1},
    {u"TargetSTEAM", 2},
    {u"TargetOPX3", 3},
    {u"IF_RAND", 0},
    {u"IF_CLEARCOUNT_RESULT", 0},
    {u"CAMP_00_STATUS", 1},
}};
constexpr int32_t kCampCount = 31;
constexpr std::array<TatNamedValueRow, 5> kLastRows = {{
    {u"FieldTblOut_0010_STATUS", 0},
    {u"FieldTblOut_0011_STATUS", 0},
    {u"FieldTblOut_0101_STATUS", 0},
    {u"FieldTblOut_0102_STATUS", 0},
    {u"ExecResultEventId", 0},
}};
static_assert(kFixedRows.size() + kCampCount + kLastRows.size() == tatnamedvalues::kCount);

// The camp names are made once and live as long as the process.
std::array<TatNamedValueRow, tatnamedvalues::kCount> buildTable()
{
    // The rows keep bare pointers into these strings, so a string must neither die nor change once
    // its pointer is taken.
    static std::array<std::u16string, kCampCount> campNames;
    std::array<TatNamedValueRow, tatnamedvalues::kCount> rows{};
    size_t at = 0;
    for (const TatNamedValueRow& row : kFixedRows)
        rows[at++] = row;
    for (int32_t camp = 1; camp <= kCampCount; ++camp) {
        std::u16string& name = campNames[size_t(camp - 1)];
        name = RStringUtil::format(u"CAMP_%02d_STATUS", camp);
        // CAMP_01_STATUS lands in row 41 and CAMP_31_STATUS in row 71.
        rows[at++] = {name.c_str(), 0};
    }
    for (const TatNamedValueRow& row : kLastRows)
        rows[at++] = row;
    return rows;
}

}

const std::array<TatNamedValueRow, tatnamedvalues::kCount>& tatnamedvalues::table()
{
    static const auto rows = buildTable();
    return rows;
}

// Goes through the rows in order and leaves index untouched when no name matches.
bool findNamedValue(std::u16string_view text, int32_t& index)
{
    const auto& rows = tatnamedvalues::table();
    for (int32_t i = 0; i < tatnamedvalues::kCount; ++i) {
        if (text == rows[size_t(i)].name) {
            index = i;
            return true;
        }
    }
    return false;
}
