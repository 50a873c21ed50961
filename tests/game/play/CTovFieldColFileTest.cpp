/*
 * Feeds built collision files, good and damaged, to the field collision parser and checks that it
 * takes a file as a whole or refuses it and leaves the map empty. Files are written from a map
 * description, some with one chosen damage, and parsed from a block of exactly their size. Links
 * between shapes are the exception: a bad one is dropped and the rest of the file is kept.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/play/collision/CTovFieldCol.h"
#include "tests/game/play/ColMaps.h"

namespace {

using qx::test::Col;

// The bytes in a heap block of exactly their size, so that AddressSanitizer
// catches any read past the end.
bool parseExact(CTovFieldCol& col, const std::vector<uint8_t>& bytes, size_t size)
{
    // The block is freed on return, so whatever a test asks of col afterwards has to come from
    // data the map holds itself.
    std::vector<uint8_t> exact(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    exact.shrink_to_fit();
    return col.parse(exact.data(), exact.size());
}

// Asks the lookups as well as the counts, since each has to answer null on an empty map and not
// reach for a section 0.
void expectEmpty(const CTovFieldCol& col)
{
    EXPECT_EQ(col.sectionCount(), 0u);
    EXPECT_EQ(col.descCount(), 0u);
    EXPECT_EQ(col.getFieldBounds(), nullptr);
    EXPECT_EQ(col.getShape(0, 0), nullptr);
    EXPECT_EQ(col.findObject(-1, -1, 0), nullptr);
    TovColObjectCursor cursor;
    EXPECT_EQ(col.nextObject(cursor), nullptr);
}

} // namespace

TEST(CTovFieldColFile, NoSectionsParsesEmptyWithoutBounds)
{
    const std::vector<uint8_t> file = Col().write();
    CTovFieldCol col;
    EXPECT_TRUE(parseExact(col, file, file.size()));
    expectEmpty(col);
    // With no sections there is nothing to hand out, which gives -1, and committing motion has to
    // cope with that too.
    EXPECT_EQ(col.takeSpareSections(1), -1);
    col.commitSectionMotion();
}

TEST(CTovFieldColFile, DamagedFilesAreRefusedAndLeaveTheMapEmpty)
{
    const Col map = qx::test::twoSectionMap();
    const std::vector<uint8_t> good = map.write();
    using Damage = Col::Damage;
    for (Damage damage : {Damage::Truncated, Damage::SectionCountPastEnd, Damage::ShapeTablePastEnd,
                          Damage::ShapePastEnd, Damage::PointCountPastEnd, Damage::AreaPastEnd,
                          Damage::LineCountPastEnd, Damage::ObjectCountPastEnd}) {
        const std::vector<uint8_t> bad = map.write(damage);
        CTovFieldCol col;
        // The good file goes in first, so an empty map afterwards shows that a refused file also
        // clears what was loaded before.
        ASSERT_TRUE(parseExact(col, good, good.size()));
        EXPECT_FALSE(parseExact(col, bad, bad.size())) << static_cast<int>(damage);
        expectEmpty(col);
    }

    CTovFieldCol col;
    // A null pointer is refused even when the size claims 100 bytes.
    EXPECT_FALSE(col.parse(nullptr, 100));
    expectEmpty(col);
    // Every cut of a good file is refused, and none reads past its end.
    for (size_t size = 0; size < good.size(); ++size)
        ASSERT_FALSE(parseExact(col, good, size)) << size;
}

TEST(CTovFieldColFile, ShapesOfFewerThanTwoPointsAreRefused)
{
    for (size_t points : {size_t(0), size_t(1)}) {
        Col map = qx::test::twoSectionMap();
        map.sections[1].shapes[0].points.resize(points);
        const std::vector<uint8_t> file = map.write();
        CTovFieldCol col;
        EXPECT_FALSE(parseExact(col, file, file.size())) << points;
        expectEmpty(col);
    }
    Col two = qx::test::twoSectionMap();
    // Two points, a single line, are the smallest shape that is accepted.
    two.sections[1].shapes[0].points.resize(2);
    const std::vector<uint8_t> file = two.write();
    CTovFieldCol col;
    EXPECT_TRUE(parseExact(col, file, file.size()));
}

TEST(CTovFieldColFile, LinksToMissingShapesOrPointsAreNoLinks)
{
    const Col map = qx::test::twoSectionMap();
    for (Col::Damage damage : {Col::Damage::LinkToMissingShape, Col::Damage::LinkToMissingPoint}) {
        const std::vector<uint8_t> file = map.write(damage);
        CTovFieldCol col;
        // Unlike the damage above, a bad link does not make the parser refuse the file.
        ASSERT_TRUE(parseExact(col, file, file.size())) << static_cast<int>(damage);
        const TovColPoint* point = col.getPoint(0, 0, 0);
        ASSERT_NE(point, nullptr);
        // The damaged point ends up with -1, no link, in both directions.
        EXPECT_EQ(point->nextShape, -1);
        EXPECT_EQ(point->prevShape, -1);
        // The good link elsewhere stays.
        EXPECT_EQ(col.getPoint(0, 0, 4)->nextShape, 1);
    }
}
