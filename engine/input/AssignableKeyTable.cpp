/*
 * Holds the fixed list of physical buttons that settings may bind and finds an entry by its
 * physical index. Both functions hand out views into the same constant table, so callers own
 * nothing and the results stay valid for the whole run.
 */
#include "engine/input/AssignableKeyTable.h"

#include <algorithm>
#include <array>

namespace qx::input {

namespace {

// The order is that of the list, pad first and then keyboard, and not that of the indices, so a
// lookup has to search rather than subscript. Indices and id names are unique, but display names
// are not: "A" is shown for both PAD_A and KB_A, so a stored binding must not rely on them. Keep
// the size equal to the number of rows: too many rows do not compile, while too few leave zeroed
// entries at the end that a search for index 0 would find.
constexpr std::array<AssignableKey, 91> kKeys = {{
    {173, u"PAD_A", u"A"},
    {174, u"PAD_B", u"B"},
    {175, u"PAD_X", u"X"},
    {176, u"PAD_Y", u"Y"},
    {177, u"PAD_LB", u"LB"},
    {178, u"PAD_RB", u"RB"},
    {179, u"PAD_BACK", u"BACK"},
    {180, u"PAD_START", u"START"},
    {181, u"PAD_LSB", u"LS BUTTON"},
    {182, u"PAD_RSB", u"RS BUTTON"},
    {183, u"PAD_EX1", u"EX1 BUTTON"},
    {184, u"PAD_EX2", u"EX2 BUTTON"},
    {185, u"PAD_EX3", u"EX3 BUTTON"},
    {186, u"PAD_EX4", u"EX4 BUTTON"},
    {187, u"PAD_EX5", u"EX5 BUTTON"},
    {188, u"PAD_EX6", u"EX6 BUTTON"},
    {170, u"PAD_LT", u"LT"},
    {169, u"PAD_RT", u"RT"},
    {165, u"PAD_RSUP", u"RS UP"},
    {166, u"PAD_RSDOWN", u"RS DOWN"},
    {167, u"PAD_RSLEFT", u"RS LEFT"},
    {168, u"PAD_RSRIGHT", u"RS RIGHT"},
    {172, u"PAD_LT2", u"LT2"},
    {171, u"PAD_RT2", u"RT2"},
    {19, u"KB_SPACE", u"SPACE"},
    {4, u"KB_CTRL", u"Control"},
    {1, u"KB_SHIFT", u"Shift"},
    {21, u"KB_TAB", u"TAB"},
    {77, u"KB_0", u"0"},
    {78, u"KB_1", u"1"},
    {79, u"KB_2", u"2"},
    {80, u"KB_3", u"3"},
    {81, u"KB_4", u"4"},
    {82, u"KB_5", u"5"},
    {83, u"KB_6", u"6"},
    {84, u"KB_7", u"7"},
    {85, u"KB_8", u"8"},
    {86, u"KB_9", u"9"},
    {87, u"KB_A", u"A"},
    {88, u"KB_B", u"B"},
    {89, u"KB_C", u"C"},
    {90, u"KB_D", u"D"},
    {91, u"KB_E", u"E"},
    {92, u"KB_F", u"F"},
    {93, u"KB_G", u"G"},
    {94, u"KB_H", u"H"},
    {95, u"KB_I", u"I"},
    {96, u"KB_J", u"J"},
    {97, u"KB_K", u"K"},
    {98, u"KB_L", u"L"},
    {99, u"KB_M", u"M"},
    {100, u"KB_N", u"N"},
    {101, u"KB_O", u"O"},
    {102, u"KB_P", u"P"},
    {103, u"KB_Q", u"Q"},
    {104, u"KB_R", u"R"},
    {105, u"KB_S", u"S"},
    {106, u"KB_T", u"T"},
    {107, u"KB_U", u"U"},
    {108, u"KB_V", u"V"},
    {109, u"KB_W", u"W"},
    {110, u"KB_X", u"X"},
    {111, u"KB_Y", u"Y"},
    {112, u"KB_Z", u"Z"},
    {113, u"KB_SIGN01", u","},
    {114, u"KB_SIGN02", u"."},
    {115, u"KB_SIGN03", u"-"},
    {116, u"KB_SIGN04", u"="},
    {117, u"KB_SIGN05", u";"},
    {118, u"KB_SIGN06", u"／"},
    {119, u"KB_SIGN07", u"`"},
    {120, u"KB_SIGN08", u"["},
    {121, u"KB_SIGN09", u"＼"},
    {122, u"KB_SIGN10", u"]"},
    {123, u"KB_SIGN11", u"'"},
    {125, u"NP_0", u"NUMPAD 0"},
    {126, u"NP_1", u"NUMPAD 1"},
    {127, u"NP_2", u"NUMPAD 2"},
    {128, u"NP_3", u"NUMPAD 3"},
    {129, u"NP_4", u"NUMPAD 4"},
    {130, u"NP_5", u"NUMPAD 5"},
    {131, u"NP_6", u"NUMPAD 6"},
    {132, u"NP_7", u"NUMPAD 7"},
    {133, u"NP_8", u"NUMPAD 8"},
    {134, u"NP_9", u"NUMPAD 9"},
    {135, u"NP_PLUS", u"NUMPAD +"},
    {136, u"NP_HYPHEN", u"NUMPAD -"},
    {137, u"NP_ASTERISK", u"NUMPAD *"},
    {138, u"NP_SLASH", u"NUMPAD /"},
    {139, u"NP_DOT", u"NUMPAD ."},
    {140, u"NP_COMMA", u"NUMPAD ,"},
}};

}

std::span<const AssignableKey> assignableKeys()
{
    return kKeys;
}

// A linear search over the 91 entries. An index in a gap, such as 124 between KB_SIGN11 and NP_0,
// gives null, so check the result before use.
const AssignableKey* findAssignableKey(int32_t index)
{
    auto it = std::find_if(kKeys.begin(), kKeys.end(), [index](const AssignableKey& k) { return k.index == index; });
    return it == kKeys.end() ? nullptr : &*it;
}

} // namespace qx::input
