/*
 * Checks how a message text counts units and lines, where its end mark sits and how a name line
 * joins the words.
 */
#include "script/AdvMessageText.h"

#include <gtest/gtest.h>

#include <string>

TEST(AdvMessageTextTest, EndMarkLinesAndTheUnitLimit)
{
    struct Case {
        const char* name;
        std::u16string text;
        int32_t length;
        int32_t lines;
    };
    const Case cases[] = {
        {"one line", u"abc", 3, 1},
        {"final line feed is the end mark", u"abc\n", 3, 1},
        {"two lines", u"ab\ncd", 5, 2},
        {"empty", u"", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdvMessageText text;
        text.append(c.text);
        EXPECT_EQ(text.length(), c.length);
        EXPECT_EQ(text.lineCount(), c.lines);
        // The mark sits just behind the counted units, at index 3 for "abc".
        EXPECT_EQ(text.at(c.length), AdvMessageText::kEndMark);
    }

    AdvMessageText text;
    // The last of the 1,024 places is kept for the mark.
    text.append(std::u16string(1500, u'x'));
    EXPECT_EQ(text.length(), AdvMessageText::kMaxUnits) << "units past 1,023 are dropped";
    EXPECT_EQ(text.at(AdvMessageText::kMaxUnits), AdvMessageText::kEndMark);
}

TEST(AdvMessageTextTest, SpeakerNameLineThenText)
{
    AdvMessageText text;
    text.append(u"Name");
    // The mark at index 4 becomes a line feed and the next append goes on behind it.
    text.endMarkToLineFeed();
    text.append(u"Hello");
    EXPECT_EQ(std::u16string(text.units()), u"Name\nHello");
    EXPECT_EQ(text.lineCount(), 2);
}
