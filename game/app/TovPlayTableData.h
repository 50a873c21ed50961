/*
 * Holds constant tables that are linked by their numbers rather than by pointers. The ingredients
 * of an item row name other rows of the same table, and the picture ranges supply rows that table
 * does not list. Quest ids lead to save flags by a fixed offset: id 142 gives flag 182. Quest rows
 * such as 7 or 22 are a separate numbering from those ids, which start at 142. The buff icons are
 * found by position, so an entry added in the middle would renumber those after it.
 */
#pragma once

#include <array>
#include <cstdint>

// The one data source of the play tables: the item rows that carry gains,
// recipes or shop values, the picture-only rows by range, the quest-id
// list, the buff icons and the guide keys. TovPlayTables.cpp builds the
// tables from these and the naming rules the rows follow.
namespace TovPlayTableData {

// The rows below are filled by position, so the order of these fields is part of the data.
// Swapping two neighbours of one type, such as edible and cookable, would still compile and
// silently exchange their values.
struct ItemDataRow {
    // The item's number, which is not its place in the array: the numbers have gaps, so the entry
    // after row 12 is row 21.
    int32_t row;
    // Spelt out for each row because the number in the name cannot be derived from the row: row 2
    // uses item_03_kinokopan and row 6 uses item_13_milk. Row 3 has no picture.
    const char16_t* icon;
    // The rows here use 0, 1, 2 and 4; kind 3 occurs only in the picture ranges. Rows 21 to 46 are
    // of kind 2, and each of them has a recipe.
    uint8_t kind;
    // Within kind 2 the category follows the dish named by the picture: 3 pizza, 4 burger, 5
    // dessert, 6 soup, 7 grilled.
    uint8_t category;
    // The values lie between 0 and 100. A gain does not make an item edible: row 50 has a first
    // gain of 10 and row 90 has 100 in all five, yet both have edible 0.
    std::array<int16_t, 5> gains;
    uint8_t edible;
    // Set on exactly the rows that have ingredients. It does not follow from the kind: row 48 is
    // of kind 1, like the raw ingredients, but is made from row 6.
    uint8_t cookable;
    // Pairs led by the row of the item needed, with 1 as the second number in each used pair.
    // Unused pairs are 0, 0 and stand at the end. Rows 24, 37, 40 and 90 use all five pairs, so a
    // loop must stop at the array's end as well as at a 0.
    std::array<std::array<uint8_t, 2>, 5> ingredients;
    // Several items may share a kind, as rows 21 and 32 share kind 1. The kind is not the icon
    // number: kBuffIconNumbers gives 11 for both kind 11 and kind 13.
    int16_t buffKind;
    // 0 in each row of the present data.
    int16_t buffKeepsTimer0;
    // 0 on the dishes in rows 21 to 46 and on rows 3 and 10. The highest value is 5000, on row 12;
    // the type holds up to 32767.
    int16_t shopValue;
    // Set on rows 9, 11, 12 and 90 only. It is independent of the value: row 1 has a shop value of
    // 160 and a flag of 0.
    int16_t shopFlag;
};

// Row 21 shows how to read an entry: kind 2, category 3, five gains from 70 to 10, edible and
// cookable, made from rows 2, 1, 5 and 8 with the fifth pair unused, buff kind 1 and no shop
// value. An ingredient may itself have a recipe: row 33 needs row 48, which is made from row 6.
inline constexpr ItemDataRow kItemDataRows[] = {
    {1, u"item_01_tomato", 1, 1, {5, 10, 1, 30, 10}, 1, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 160, 0},
    {2, u"item_03_kinokopan", 1, 1, {18, 22, 4, 0, 0}, 1, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 180, 0},
    {3, u"", 0, 0, {12, 12, 20, 0, 0}, 1, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 0, 0},
    {4, u"item_04_pannomi", 1, 1, {16, 26, 3, 0, 0}, 1, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 160, 0},
    {5, u"item_05_cheesenomi", 1, 1, {6, 10, 20, 0, 0}, 1, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 320, 0},
    {6, u"item_13_milk", 1, 1, {8, 8, 16, 50, 25}, 1, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 240, 0},
    {7, u"item_07_egg", 1, 2, {4, 4, 6, 0, 0}, 1, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 120, 0},
    {8, u"item_08_herb", 1, 1, {1, 1, 1, 0, 0}, 1, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 160, 0},
    {9, u"item_12_water", 1, 1, {2, 2, 0, 100, 100}, 1, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 17, 0, 160, 1},
    {10, u"item_10_waternuts", 0, 0, {10, 10, 10, 100, 50}, 1, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 0, 0},
    {11, u"item_11_eda", 1, 1, {1, 0, 0, 0, 0}, 0, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 360, 1},
    {12, u"item_12_fenrie", 0, 0, {0, 0, 0, 0, 0}, 0, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 5000, 1},
    {21, u"item_21_pizza_margherita", 2, 3, {70, 30, 60, 0, 10}, 1, 1, {{{2, 1}, {1, 1}, {5, 1}, {8, 1}, {0, 0}}}, 1, 0, 0, 0},
    {22, u"item_22_pizza_pork", 2, 3, {85, 40, 60, 0, 10}, 1, 1, {{{2, 1}, {1, 1}, {5, 1}, {50, 1}, {0, 0}}}, 2, 0, 0, 0},
    {23, u"item_23_pizza_boscaiola", 2, 3, {80, 35, 60, 0, 10}, 1, 1, {{{2, 1}, {54, 1}, {55, 1}, {5, 1}, {0, 0}}}, 3, 0, 0, 0},
    {24, u"item_24_pizza_pescatora", 2, 3, {80, 35, 62, 10, 10}, 1, 1, {{{2, 1}, {5, 1}, {53, 1}, {56, 1}, {58, 1}}}, 4, 0, 0, 0},
    {25, u"item_25_pizza_teriyaki", 2, 3, {85, 40, 60, 0, 10}, 1, 1, {{{2, 1}, {5, 1}, {51, 1}, {55, 1}, {0, 0}}}, 6, 0, 0, 0},
    {27, u"item_27_burger", 2, 4, {60, 50, 70, 0, 10}, 1, 1, {{{4, 1}, {1, 1}, {50, 1}, {52, 1}, {0, 0}}}, 13, 0, 0, 0},
    {28, u"item_28_burger_chicken", 2, 4, {55, 45, 70, 0, 10}, 1, 1, {{{4, 1}, {1, 1}, {51, 1}, {0, 0}, {0, 0}}}, 6, 0, 0, 0},
    {29, u"item_29_burger_fish", 2, 4, {50, 40, 70, 0, 10}, 1, 1, {{{4, 1}, {1, 1}, {56, 1}, {0, 0}, {0, 0}}}, 5, 0, 0, 0},
    {30, u"item_30_burger_frenchtoast", 2, 4, {40, 35, 65, 5, 10}, 1, 1, {{{4, 1}, {7, 1}, {0, 0}, {0, 0}, {0, 0}}}, 15, 0, 0, 0},
    {32, u"item_32_dessert_pudding", 2, 5, {30, 10, 30, 5, 20}, 1, 1, {{{6, 1}, {7, 1}, {0, 0}, {0, 0}, {0, 0}}}, 1, 0, 0, 0},
    {33, u"item_33_dessert_pancake", 2, 5, {50, 75, 40, 0, 20}, 1, 1, {{{2, 1}, {6, 1}, {7, 1}, {48, 1}, {0, 0}}}, 0, 0, 0, 0},
    {35, u"item_35_soup_seafood", 2, 6, {50, 70, 60, 50, 30}, 1, 1, {{{54, 1}, {57, 1}, {1, 1}, {8, 1}, {0, 0}}}, 4, 0, 0, 0},
    {36, u"item_36_soup_pork", 2, 6, {60, 80, 70, 50, 30}, 1, 1, {{{50, 1}, {55, 1}, {8, 1}, {0, 0}, {0, 0}}}, 13, 0, 0, 0},
    {37, u"item_37_soup_mushroom", 2, 6, {45, 65, 30, 50, 30}, 1, 1, {{{54, 1}, {55, 1}, {7, 1}, {8, 1}, {48, 1}}}, 3, 0, 0, 0},
    {38, u"item_38_soup_chicken", 2, 6, {50, 70, 55, 50, 30}, 1, 1, {{{51, 1}, {55, 1}, {7, 1}, {48, 1}, {0, 0}}}, 6, 0, 0, 0},
    {39, u"item_39_soup_kuzuniku", 2, 6, {40, 60, 30, 50, 30}, 1, 1, {{{52, 1}, {53, 1}, {7, 1}, {8, 1}, {0, 0}}}, 15, 0, 0, 0},
    {40, u"item_40_soup_sp", 2, 6, {100, 80, 100, 50, 30}, 1, 1, {{{54, 1}, {58, 1}, {1, 1}, {6, 1}, {8, 1}}}, 5, 0, 0, 0},
    {41, u"item_41_grilled_pork", 2, 7, {60, 92, 20, 0, 10}, 1, 1, {{{50, 1}, {8, 1}, {48, 1}, {0, 0}, {0, 0}}}, 10, 0, 0, 0},
    {42, u"item_42_grilled_chicken", 2, 7, {55, 90, 20, 0, 10}, 1, 1, {{{51, 1}, {8, 1}, {48, 1}, {0, 0}, {0, 0}}}, 14, 0, 0, 0},
    {43, u"item_43_grilled_mushroom", 2, 7, {15, 10, 10, 0, 10}, 1, 1, {{{54, 1}, {48, 1}, {0, 0}, {0, 0}, {0, 0}}}, 3, 0, 0, 0},
    {44, u"item_44_grilled_hotate", 2, 7, {30, 20, 20, 0, 10}, 1, 1, {{{53, 1}, {48, 1}, {0, 0}, {0, 0}, {0, 0}}}, 9, 0, 0, 0},
    {45, u"item_45_grilled_squid", 2, 7, {45, 35, 25, 0, 10}, 1, 1, {{{58, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 9, 0, 0, 0},
    {46, u"item_46_grilled_fish", 2, 7, {40, 40, 30, 0, 10}, 1, 1, {{{57, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 5, 0, 0, 0},
    {48, u"item_48_butter", 1, 2, {5, 5, 10, 0, 0}, 1, 1, {{{6, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 480, 0},
    {50, u"item_50_pork", 1, 2, {10, 0, 0, 0, 0}, 0, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 360, 0},
    {51, u"item_51_chicken", 1, 2, {8, 0, 0, 0, 0}, 0, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 240, 0},
    {52, u"item_52_kuzuniku", 1, 2, {5, 0, 0, 0, 0}, 0, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 220, 0},
    {53, u"item_53_hotate", 1, 2, {10, 8, 0, 0, 5}, 1, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 300, 0},
    {54, u"item_54_grilled_squid", 1, 2, {5, 7, 0, 0, 0}, 1, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 180, 0},
    {55, u"item_55_nuts", 1, 2, {5, 5, 5, 0, 0}, 1, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 120, 0},
    {56, u"item_56_grilled_fish_M", 1, 2, {25, 20, 2, 0, 10}, 1, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 300, 0},
    {57, u"item_57_grilled_fish_S", 1, 2, {20, 15, 4, 0, 10}, 1, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 260, 0},
    {58, u"item_58_grilled_squid", 1, 2, {30, 25, 2, 0, 10}, 1, 0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0, 0, 800, 0},
    {90, u"item_90_campset", 4, 9, {100, 100, 100, 100, 100}, 0, 1, {{{4, 1}, {5, 1}, {7, 1}, {9, 1}, {11, 1}}}, 0, 0, 980, 1},
};

// Rows first..last sharing kind, category and one picture (empty: none).
struct ItemPictureRange {
    int32_t first;
    // Inclusive, so 62 to 76 covers 15 rows, and a single row has first equal to last.
    int32_t last;
    uint8_t kind;
    // 11, 10 or 0 in the ranges below. Category 10 belongs to rows 128 to 151 alone, 24 rows with
    // one recipe picture.
    uint8_t category;
    // Different rows may share a picture, and its number need not match: rows 100 and 105 both use
    // item_100_uiro.
    const char16_t* icon;
};

// Grouped by kind and category and not sorted by row, so a search cannot rely on ascending
// numbers. No row lies in two ranges or also in kItemDataRows; keep it so when adding one, or a
// row would have two sources for its picture.
inline constexpr ItemPictureRange kItemPictureRanges[] = {
    {62, 76, 3, 11, u"item_62_boken"}, {88, 88, 3, 11, u"item_88_oldkey"},
    {89, 89, 3, 11, u"item_89_catmark"}, {93, 93, 3, 11, u"item_93_chips"},
    {94, 94, 3, 11, u"item_94_chips"}, {95, 95, 3, 11, u"item_95_chips"},
    {96, 96, 3, 11, u"item_96_map"}, {105, 105, 3, 11, u"item_100_uiro"},
    {106, 106, 3, 11, u"item_106_fenrie_01"}, {107, 107, 3, 11, u"item_107_fenrie_02"},
    {108, 108, 3, 11, u"item_108_fenrie_03"}, {109, 109, 3, 11, u"item_109_fenrie_04"},
    {110, 110, 3, 11, u"item_110_fenrie_05"}, {111, 111, 3, 11, u"item_111_fenrie_06"},
    {118, 118, 3, 11, u"item_118_seiren_01"}, {119, 119, 3, 11, u"item_119_pendant_01"},
    {120, 120, 3, 11, u"item_120_pendant_02"}, {121, 121, 3, 11, u"item_121_seiren_02"},
    {122, 122, 3, 11, u"item_122_fisherman_01"}, {125, 125, 3, 11, u"item_125_envelope_02"},
    {153, 153, 3, 11, u"item_153_in"},
    {86, 86, 0, 11, u"item_86_in_02"}, {87, 87, 0, 11, u"item_87_in_01"},
    {97, 97, 0, 11, u"item_97_map"}, {98, 98, 0, 11, u"item_98_map"},
    {99, 99, 0, 11, u"item_99_map"}, {100, 100, 0, 11, u"item_100_uiro"},
    {101, 101, 0, 11, u"item_54_grilled_squid"}, {103, 103, 0, 11, u"item_103_etc"},
    {113, 113, 0, 11, u"item_00_etc"}, {114, 114, 0, 11, u"item_114_dogw"},
    {116, 116, 0, 11, u"item_116_pigw"}, {117, 117, 0, 11, u"item_117_spanner"},
    {123, 123, 0, 11, u"item_123_fisherman_02"}, {124, 124, 0, 11, u"item_124_envelope_01"},
    {126, 126, 0, 11, u"item_00_etc"},
    {128, 151, 0, 10, u"item_128_recipe"},
    {77, 77, 0, 0, u"item_77_bucket"}, {78, 78, 0, 0, u"item_78_mirror"},
    {79, 79, 0, 0, u"item_79_sandal"}, {91, 91, 0, 0, u"item_91_chips"},
    {92, 92, 0, 0, u"item_92_chips"}, {102, 102, 0, 0, u"item_102_keen_01"},
    {104, 104, 0, 0, u"item_104_keen_03"}, {112, 112, 0, 0, u"item_112_fenrie_07"},
    {115, 115, 0, 0, u"item_115_pigw"}, {154, 154, 0, 0, u"item_154_in"},
};

// The quest ids in list order; each id + 40 is the system save data's flag
// of that quest's time attack.
inline constexpr std::array<int32_t, 78> kQuestIds = {
    142, 143, 144, 192, 145, 198, 146, 147, 149, 150, 190, 151, 152, 153, 154, 155,
    232, 238, 156, 157, 239, 158, 159, 160, 161, 233, 162, 240, 163, 164, 165, 167,
    168, 169, 235, 242, 170, 236, 171, 172, 173, 174, 237, 241, 175, 197, 176, 177,
    178, 179, 180, 181, 182, 183, 234, 184, 185, 186, 187, 188, 191, 189, 267, 268,
    282, 274, 269, 279, 281, 275, 270, 283, 276, 271, 277, 272, 273, 278,
};

// Icon file number per buff kind 0..16.
inline constexpr std::array<int32_t, 17> kBuffIconNumbers = {
    1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 11, 14, 7, 15,
};

// An entry's position is its only number, so new keys belong at the end. Positions 0 and 1 have no
// key, and 16 and 23 carry the same one, so a key does not lead back to a single position. The
// keys have the GROUP:KEY form of the UI text table. If the array size were raised without adding
// a key, the new last entry would be a null pointer, not an empty string.
inline constexpr std::array<const char16_t*, 24> kGuideKeys = {
    u"", u"", u"BTNGUIDE:CLOSE", u"BTNGUIDE:CONFIRM", u"BTNGUIDE:SELECT_DIALOG",
    u"BTNGUIDE:YESNO_DIALOG", u"BTNGUIDE:DEFAULT", u"BTNGUIDE:DEFAULT2",
    u"BTNGUIDE:DEFAULT_ALL", u"BTNGUIDE:ITEM_LR_CONFIRM", u"BTNGUIDE:ITEM_LR_BACK",
    u"BTNGUIDE:ITEM_LRX_CONFIRM", u"BTNGUIDE:ITEM_LRX_BACK", u"BTNGUIDE:OPTION_SOUND",
    u"BTNGUIDE:OPTION_BUTTON", u"BTNGUIDE:OPTION_BUTTON_CHANGE", u"BTNGUIDE:TIMEATTACK",
    u"BTNGUIDE:TIMEATTACK_LEADERBOARD", u"BTNGUIDE:DEFAULT_LEADERBOARD",
    u"BTNGUIDE:SELECT_BACK", u"BTNGUIDE:OPTION_PC_BUTTON_CHANGE",
    u"BTNGUIDE:OPTION_PC_CONFIRM_BUTTON", u"BTNGUIDE:OPTION_PC_MAINMENU",
    u"BTNGUIDE:TIMEATTACK",
};

// Quest rows whose gauges start at 6000 3000 0 3000 0 instead of all 6000.
inline constexpr std::array<int32_t, 4> kHalfGaugeQuests = {7, 26, 37, 42};

// Quest rows with a defeat goal: row, enemy id to capture (target pair 0).
inline constexpr std::array<std::array<int16_t, 2>, 3> kDefeatQuests = {{{22, 62}, {47, 261}, {48, 250}}};

}
