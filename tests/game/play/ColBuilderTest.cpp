#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/play/ColMaps.h"

using qx::test::Col;

TEST(ColBuilder, CheckerFlagsWhatTheFileCannotSay)
{
    EXPECT_TRUE(qx::test::twoSectionMap().check().empty());

    Col map = qx::test::twoSectionMap();
    // Turned counter-clockwise; a lone point; a shape whose end meets the
    // start of a shape in another section.
    map.sections[1].shapes[0].points = {{3, 4}, {6, 4}, {6, 5}, {3, 5}};
    map.sections[1].shapes.push_back({{{1, 1}}, 0, 0xFFFFFFFFu});
    map.sections[1].shapes.push_back({{{20, 0}, {20, -1}, {-10, 0}}, 0, 0xFFFFFFFFu});
    const std::vector<std::string> problems = map.check();
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], "section 1 shape 0 runs counter-clockwise");
    EXPECT_EQ(problems[1], "section 1 shape 1 has fewer than two points");
    EXPECT_EQ(problems[2], "section 1 shape 2 ends where section 0 shape 0 starts: links never cross sections");
}
