/*
 * Reads, moves and releases parsed collision maps and checks what the accessors hand back. The
 * fixture parses a fresh two-section map for each test that uses it, so changed flags, poses and
 * object records do not leak into the next. Everything goes through a section's state: a disabled
 * section, or a spare without a descriptor, shows no shapes or objects, and a moving one takes its
 * new pose only at commitSectionMotion. Dynamic boxes are kept apart from the file, so they
 * survive another parse and go with release.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/play/collision/CTovFieldCol.h"
#include "tests/game/play/ColMaps.h"

namespace {

using qx::test::Col;

// The bytes are a member declared before col, so they live for the whole test, can be parsed a
// second time and are destroyed after the object that read them.
class CTovFieldColMap : public testing::Test {
protected:
    void SetUp() override
    {
        file = qx::test::twoSectionMap().write();
        ASSERT_TRUE(col.parse(file.data(), file.size()));
    }

    std::vector<uint8_t> file;
    CTovFieldCol col;
};

CTovEnemy* fakeOwner(int& slot) { return reinterpret_cast<CTovEnemy*>(&slot); }

} // namespace

TEST_F(CTovFieldColMap, SectionsShapesAndSpeedsReadBack)
{
    EXPECT_EQ(col.descCount(), 2u);
    EXPECT_EQ(col.sectionCount(), 2u);
    EXPECT_EQ(col.sparesUsed(), 0u);
    ASSERT_NE(col.getFieldBounds(), nullptr);
    EXPECT_EQ(col.getFieldBounds()->left, -30.0f);
    EXPECT_EQ(col.getFieldBounds()->top, 20.0f);

    // The high byte of the code picks the speed, counted from 1: 0x0300 reads slot 2, the one the
    // commit test sets through pendingSpeeds[2]. A zero high byte or a missing section gives 0.
    EXPECT_EQ(col.getSurfaceValue(1, 0x0300), 1.5f);
    EXPECT_EQ(col.getSurfaceValue(1, 0x0100), 0.25f);
    EXPECT_EQ(col.getSurfaceValue(1, 0x00ff), 0.0f);
    EXPECT_EQ(col.getSurfaceValue(2, 0x0300), 0.0f);

    const TovColShape* block = col.getShape(0, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->pointCount, 5);
    EXPECT_EQ(block->minX, -10.0f);
    EXPECT_EQ(block->maxY, 1.0f);
    EXPECT_EQ(TovColShape::getPointWrapped(block, -1), &block->points[4]);
    // Indices wrap both ways over the five points: 7 gives 2, and -6 gives 4. A bare % would leave
    // -1 for -6.
    EXPECT_EQ(TovColShape::getPointWrapped(block, 7), &block->points[2]);
    EXPECT_EQ(TovColShape::getPointWrapped(block, -6), &block->points[4]);
    EXPECT_EQ(TovColShape::getPointWrapped(nullptr, 0), nullptr);

    // The block's last point is where the square starts: linked both ways.
    EXPECT_EQ(block->points[4].nextShape, 1);
    EXPECT_EQ(block->points[4].nextPoint, 0);
    const TovColPoint* start = col.getPoint(0, 1, 0);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->prevShape, 0);
    EXPECT_EQ(start->prevPoint, 4);
    EXPECT_EQ(block->points[0].nextShape, -1);

    struct Miss {
        uint32_t section;
        int32_t shape;
        int32_t point;
    };
    // Each entry breaks one index: a section or shape past the end, a negative shape, a point
    // equal to the count of 5, and a negative point.
    for (const Miss& m : {Miss{2, 0, 0}, Miss{0, 2, 0}, Miss{0, -1, 0}, Miss{0, 0, 5}, Miss{0, 0, -1}})
        EXPECT_EQ(col.getPoint(m.section, m.shape, m.point), nullptr) << m.section << " " << m.shape << " " << m.point;
}

TEST_F(CTovFieldColMap, ObjectsInSectionOrderAndDisabledSectionsHidden)
{
    // The last argument counts matches from 0 across the sections in order, and -1 in either of
    // the first two accepts any value. The two matches in section 0 come first, so number 2 is the
    // first object of section 1.
    const TovColObject* third = col.findObject(3, -1, 2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third, col.getObject(1, 0));
    EXPECT_EQ(col.findObject(-1, 5, 0), col.getObject(0, 0));
    EXPECT_EQ(col.findObject(3, 2, 0), col.getObject(0, 2));
    EXPECT_EQ(col.findObject(4, 7, 0), col.getObject(1, 1));
    EXPECT_EQ(col.findObject(3, -1, 3), nullptr);

    const auto scan = [&] {
        std::vector<const TovColObject*> seen;
        // A new cursor starts before the first object, and null ends the scan.
        TovColObjectCursor cursor;
        while (const TovColObject* object = col.nextObject(cursor))
            seen.push_back(object);
        return seen;
    };
    EXPECT_EQ(scan().size(), 5u);

    // Doors clear bits of their records in play.
    col.getObject(0, 1)->param &= ~0x10;
    EXPECT_EQ(col.getObject(0, 1)->param, 5);

    ASSERT_TRUE(col.setSectionEnabled(0, false));
    EXPECT_EQ(col.getObject(0, 0), nullptr);
    EXPECT_EQ(col.getShape(0, 0), nullptr);
    // Hidden objects do not count either: match 0 is now the one that was match 2.
    EXPECT_EQ(col.findObject(3, -1, 0), col.getObject(1, 0));
    EXPECT_EQ(scan(), (std::vector<const TovColObject*>{col.getObject(1, 0), col.getObject(1, 1)}));
    EXPECT_FALSE(col.setSectionEnabled(2, true));
    ASSERT_TRUE(col.setSectionEnabled(0, true));
    EXPECT_NE(col.getObject(0, 0), nullptr);
}

TEST(CTovFieldColBounds, ShapesAndLinesWidenTheBounds)
{
    Col map;
    // The same section is extended and copied in again each time, so the sections hold one line,
    // two lines, two lines with a shape, and nothing.
    Col::Section ladders;
    ladders.lines.push_back({2.0f, 5.0f, 3.0f, 0});
    map.sections.push_back(ladders);
    ladders.lines.push_back({4.0f, 5.0f, 1.0f, 0});
    map.sections.push_back(ladders);
    ladders.shapes.push_back({{{0, 9}, {1, 9}, {1, 1}}, 0, 0xFFFFFFFFu});
    map.sections.push_back(ladders);
    map.sections.push_back(Col::Section());
    const std::vector<uint8_t> file = map.write();
    CTovFieldCol col;
    ASSERT_TRUE(col.parse(file.data(), file.size()));

    struct Case {
        uint32_t section;
        bool found;
        float x0, y0, x1, y1;
    };
    // A line spans from its top down by its length, so the first covers y 2 to 5 at x 2. The
    // second widens x to 4, and the triangle then stretches the box to x 0 and to y 1 and 9.
    const Case cases[] = {
        {0, true, 2, 2, 2, 5},
        {1, true, 2, 2, 4, 5},
        {2, true, 0, 1, 4, 9},
        {3, false, 0, 0, 0, 0},
        {4, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Filled with 9 beforehand, to show that a call without a result writes zeros and does not
        // leave the old values.
        float x0 = 9, y0 = 9, x1 = 9, y1 = 9;
        EXPECT_EQ(col.getSectionBounds(x0, y0, x1, y1, c.section), c.found) << c.section;
        EXPECT_EQ((std::vector<float>{x0, y0, x1, y1}), (std::vector<float>{c.x0, c.y0, c.x1, c.y1})) << c.section;
    }
    col.setSectionEnabled(0, false);
    float x0, y0, x1, y1;
    EXPECT_FALSE(col.getSectionBounds(x0, y0, x1, y1, 0));
}

TEST_F(CTovFieldColMap, SparesStayInvisibleUntilGivenADescriptor)
{
    const int32_t spare = col.takeSpareSections(1);
    ASSERT_EQ(spare, 2);
    EXPECT_EQ(col.sectionCount(), 3u);
    TovColSectionState* state = col.getSectionState(2);
    ASSERT_NE(state, nullptr);
    // Bit 0x8000 marks a spare without a descriptor, and the low bits are its number: section 64,
    // after two real sections, is spare 62.
    EXPECT_EQ(state->descIndex, 0x8000);
    // Enabling is not enough: with no descriptor behind it the section still has nothing to show.
    state->flags = TovColSectionState::kEnabled;
    EXPECT_EQ(col.getShape(2, 0), nullptr);
    EXPECT_EQ(col.getObject(2, 0), nullptr);
    EXPECT_EQ(col.findObject(4, -1, 1), nullptr);

    state->descIndex = 1;
    // The spare shares the records of section 1, down to the same pointers, so each object there
    // is now found twice.
    EXPECT_EQ(col.getShape(2, 0), col.getShape(1, 0));
    EXPECT_EQ(col.findObject(4, -1, 1), col.getObject(1, 1));

    // With one spare already taken this makes 63 of 64. Asking for 2 more then fails and takes
    // none, as the single one after it still gets index 65.
    EXPECT_EQ(col.takeSpareSections(62), 3);
    EXPECT_EQ(col.getSectionState(64)->descIndex, 0x8000 | 62);
    EXPECT_EQ(col.takeSpareSections(2), -1);
    EXPECT_EQ(col.takeSpareSections(1), 65);
    EXPECT_EQ(col.sparesUsed(), 64u);
    EXPECT_EQ(col.takeSpareSections(1), -1);
    EXPECT_EQ(col.sectionCount(), 66u);
    EXPECT_EQ(col.getSectionState(66), nullptr);
}

TEST_F(CTovFieldColMap, CommitMovesTheSectionOnePose)
{
    TovColSectionState* state = col.getSectionState(1);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(col.getMovingSection(1), nullptr);
    // Sine 0.6 and cosine 0.8 make a true rotation, and nothing moves until the commit.
    state->pending = {0.6f, 0.8f, 3.0f, -2.0f};
    state->pendingSpeeds[2] = 4.0f;
    state->flags |= TovColSectionState::kMoving;
    col.commitSectionMotion();
    ASSERT_EQ(col.getMovingSection(1), state);

    EXPECT_EQ(state->current.s, 0.6f);
    EXPECT_EQ(state->current.ty, -2.0f);
    EXPECT_EQ(state->previous.s, 0.0f);
    EXPECT_EQ(state->previous.c, 1.0f);
    EXPECT_EQ(state->previous.tx, 0.0f);
    EXPECT_EQ(col.getSurfaceValue(1, 0x0300), 4.0f);
    for (const auto& [x, y] : {std::pair{1.0f, 0.0f}, {0.0f, 1.0f}, {5.0f, -7.0f}}) {
        float wx, wy, bx, by;
        state->current.apply(x, y, wx, wy);
        state->currentInverse.apply(wx, wy, bx, by);
        EXPECT_NEAR(bx, x, 1e-6f);
        EXPECT_NEAR(by, y, 1e-6f);

        float dx = 0, dy = 0;
        // The previous pose is the resting one here, so the motion of a point is simply its new
        // place less its old one.
        ASSERT_TRUE(TovColSectionState::getFrameMotion(state, x, y, dx, dy));
        EXPECT_FLOAT_EQ(dx, wx - x);
        EXPECT_FLOAT_EQ(dy, wy - y);
    }
    float dx, dy;
    EXPECT_FALSE(TovColSectionState::getFrameMotion(nullptr, 0, 0, dx, dy));

    TovColLine scratch;
    const TovColLine* line = col.getLine(scratch, 1, 0);
    ASSERT_EQ(line, &scratch);
    // The line at x 4 with its top at 8 lands at x 11 and top 2. Only the top point is carried
    // along; length and code stay as they are in the file.
    EXPECT_FLOAT_EQ(line->x, 0.8f * 4 + 0.6f * 8 + 3);
    EXPECT_FLOAT_EQ(line->topY, 0.8f * 8 - 0.6f * 4 - 2);
    EXPECT_EQ(line->length, 3.0f);
    EXPECT_EQ(line->code, 0x2000);

    float x, y;
    ASSERT_TRUE(col.getShapePointWorld(x, y, {1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(x, 0.8f * 6 + 0.6f * 5 + 3);
    EXPECT_FLOAT_EQ(y, 0.8f * 5 - 0.6f * 6 - 2);
    EXPECT_FALSE(col.getShapePointWorld(x, y, {1, 0, 0, 4}));

    // A second commit: the pose of the first becomes the previous one.
    col.commitSectionMotion();
    EXPECT_EQ(state->previous.s, 0.6f);
    EXPECT_EQ(state->previousInverse.tx, state->currentInverse.tx);
    ASSERT_TRUE(TovColSectionState::getFrameMotion(state, 1, 1, dx, dy));
    EXPECT_EQ(dx, 0.0f);
    EXPECT_EQ(dy, 0.0f);
}

TEST_F(CTovFieldColMap, StaticSectionsAnswerWithTheirOwnRecords)
{
    TovColLine scratch;
    // A section that does not move needs no conversion, so the map's own record comes back and
    // scratch is not used. A caller must go on with the returned pointer.
    EXPECT_NE(col.getLine(scratch, 1, 0), &scratch);
    EXPECT_EQ(col.getLine(scratch, 1, 0)->x, 4.0f);
    EXPECT_EQ(col.getLine(scratch, 1, 1), nullptr);
    EXPECT_EQ(col.getLine(scratch, 0, 0), nullptr);
    float x, y;
    ASSERT_TRUE(col.getShapePointWorld(x, y, {0, 0, 1, 2}));
    EXPECT_EQ(x, -12.0f);
    EXPECT_EQ(y, 3.0f);
}

TEST_F(CTovFieldColMap, OneDynamicBoxPerOwner)
{
    int a = 0, b = 0;
    EXPECT_TRUE(col.setDynamicBox(1, 2, 3, 4, fakeOwner(a)));
    EXPECT_TRUE(col.setDynamicBox(5, 6, 7, 8, fakeOwner(b)));
    // The second call for an owner overwrites its entry in place, so the count stays 2 and it
    // keeps index 0.
    EXPECT_TRUE(col.setDynamicBox(9, 10, 11, 12, fakeOwner(a)));
    ASSERT_EQ(col.dynamicBoxes().size(), 2u);
    const TovColDynamicBox& box = col.dynamicBoxes()[0];
    EXPECT_EQ(box.owner, fakeOwner(a));
    EXPECT_EQ((std::vector<float>{box.x, box.y, box.halfHeight, box.halfWidth}),
              (std::vector<float>{9, 10, 11, 12}));

    // Boxes outlive a new file; a null owner's entry goes on the next walk.
    ASSERT_TRUE(col.parse(file.data(), file.size()));
    col.setDynamicBox(0, 0, 1, 1, nullptr);
    EXPECT_EQ(col.dynamicBoxes().size(), 3u);
    // The walk stops at b's entry and does not reach the null one behind it, so 2 remain. The next
    // call finds no b, walks to the end and drops the null entry on the way, so it returns false
    // and still leaves one box fewer.
    EXPECT_TRUE(col.removeDynamicBox(fakeOwner(b)));
    EXPECT_EQ(col.dynamicBoxes().size(), 2u);
    EXPECT_FALSE(col.removeDynamicBox(fakeOwner(b)));
    EXPECT_EQ(col.dynamicBoxes().size(), 1u);

    col.release();
    EXPECT_TRUE(col.dynamicBoxes().empty());
    EXPECT_EQ(col.sectionCount(), 0u);
    EXPECT_EQ(col.getShape(0, 0), nullptr);
}
