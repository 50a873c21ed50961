/*
 * Checks that tatanime finds a row by its exact name and returns the two data numbers stored
 * there, and how it answers for empty rows and for row 99.
 */
#include <gtest/gtest.h>

#include "script/TatAnimeTable.h"

TEST(TatAnimeTable, NamesFindTheirRowsExactly)
{
    struct Case {
        const char16_t* name;
        int32_t row;
        int32_t animeData;
        int32_t ssData;
    };
    for (const Case& c : {Case{u"SSDATA_FOOD", 1, 13, 7}, {u"SSDATA_ADV_BLACKLIGHT", 14, 43, 37},
                          {u"SSDATA_TUTO01", 15, 18, 12}, {u"SSDATA_TUTO15", 29, 32, 26},
                          {u"SSDATA_TUTO", 30, 18, 12}}) {
        ASSERT_EQ(tatanime::findRow(c.name), c.row) << c.row;
        EXPECT_EQ(tatanime::row(c.row).animeData, c.animeData);
        EXPECT_EQ(tatanime::row(c.row).ssData, c.ssData);
        EXPECT_FALSE(tatanime::isEmptyRow(c.row));
    }
    // The match is case-sensitive and does not trim, so lower case or a trailing space gives -1
    // instead of row 1.
    EXPECT_EQ(tatanime::findRow(u"SSDATA_food"), -1);
    EXPECT_EQ(tatanime::findRow(u"SSDATA_FOOD "), -1);
    EXPECT_TRUE(tatanime::isEmptyRow(0));
    EXPECT_TRUE(tatanime::isEmptyRow(31));
    EXPECT_EQ(tatanime::row(99).name, u"NO_SSDATA_NO_SSDATA");
}
