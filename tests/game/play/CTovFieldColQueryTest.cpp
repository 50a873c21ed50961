/*
 * Puts fixed questions to small hand-made maps and checks the answers against numbers worked out
 * by hand. mapOf wraps shapes in a one-section Col, Map writes that to bytes and parses them, and
 * segment builds the ray, which becomes an outline or disc query once its box is set. The answer
 * arrives in a TovColHit, whose fraction is the share of the motion done before the contact and
 * turns negative when the start is already inside. As segment returns a fresh ray, the box has to
 * be set again after each call. Later tests cover markers, nearest edges, walks along linked
 * outlines and the body outline fitted to the ground.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/play/collision/CTovFieldCol.h"
#include "tests/game/play/ColMaps.h"

namespace {

using qx::test::Col;

// Clockwise square from (0, 0) to (4, 4); edge 0 is the top.
Col::Shape square(float x0 = 0, float y0 = 0, float x1 = 4, float y1 = 4, uint16_t code = 0x0001)
{
    // Edge i runs from point i to the next one, so 0 is the top, 1 the right side, 2 the bottom
    // and 3 the left. Bit i of the mask makes edge i solid; here every bit is set.
    return {{{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}, code, 0xFFFFFFFFu};
}

Col mapOf(std::vector<Col::Shape> shapes)
{
    Col col;
    // The left and right bounds of -30 and 30 are the field walls that the sweep test below runs
    // into.
    col.bounds = {-30.0f, -10.0f, 30.0f, 20.0f};
    // The section is there even when shapes is empty, so callers can add objects and lines to
    // sections[0].
    col.sections.push_back({});
    col.sections[0].shapes = std::move(shapes);
    return col;
}

// Keeps a parsed map together with the bytes it came from, and hands out the CTovFieldCol through
// -> and *.
class Map {
public:
    // EXPECT rather than ASSERT, because a fatal assertion returns from the function, which a
    // constructor does not allow.
    explicit Map(const Col& col) : m_file(col.write()) { EXPECT_TRUE(m_col.parse(m_file.data(), m_file.size())); }
    CTovFieldCol* operator->() { return &m_col; }
    CTovFieldCol& operator*() { return m_col; }

private:
    // Declared before m_col, so the bytes are written before the parse and destroyed after the
    // object that read them.
    std::vector<uint8_t> m_file;
    CTovFieldCol m_col;
};

TovColRay segment(float sx, float sy, float ex, float ey, uint8_t flags = 0, float startTime = 0.0f)
{
    TovColRay ray;
    ray.startX = sx;
    ray.startY = sy;
    ray.endX = ex;
    ray.endY = ey;
    ray.flags = flags;
    ray.startTime = startTime;
    return ray;
}

// Sets extents but no vertices, which is the form in which sweepBoxEx gets a disc.
TovColPolygon disc(float r)
{
    TovColPolygon p;
    p.minX = p.minY = -r;
    p.maxX = p.maxY = r;
    return p;
}

// Only the address counts as the owner's identity; nothing here uses it as a real CTovEnemy.
CTovEnemy* fakeOwner(int& slot) { return reinterpret_cast<CTovEnemy*>(&slot); }

} // namespace

TEST(CTovFieldColQuery, SegmentsIntoAndFromInsideASquare)
{
    Map map(mapOf({square()}));
    struct Case {
        const char* name;
        TovColRay ray;
        bool hit;
        float fraction, normalX, normalY, pointX, pointY;
        int16_t shape;
        uint16_t edge;
    };
    // The path from y 6 to 2 meets the top at 4 halfway, and the one from x 8 to 3 meets x 4 after
    // 4 of 5 units, 0.8. A start inside gives -1 minus its depth, so 0.1 deep is -1.1 whatever the
    // start time. A miss leaves 2. From the corner edges 0 and 1 tie, and the later one is
    // reported.
    const Case cases[] = {
        {"from above onto the top", segment(2, 6, 2, 2), true, 0.5f, 0, 1, 2, 4, 0, 0},
        {"from the right", segment(8, 1, 3, 1), true, 0.8f, 1, 0, 4, 1, 0, 1},
        {"0.1 inside the top", segment(2, 3.9f, 2, 3.5f), true, -1.1f, 0, 1, 2, 4, 0, 0},
        {"0.1 inside, start time .5", segment(2, 3.9f, 2, 3.5f, 0, 0.5f), true, -1.1f, 0, 1, 2, 4, 0, 0},
        {"0.1 inside the left side", segment(0.1f, 2, 0.2f, 2), true, -1.1f, -1, 0, 0, 2, 0, 3},
        {"past the square", segment(5, 6, 5, -2), false, 2, 0, 0, 0, 0, 0, 0},
        {"from a corner, without flag 1", segment(4, 4, 2, 2), true, 0.0f, 1, 0, 4, 4, 0, 1},
        {"from a corner, flag 1 skips both edges", segment(4, 4, 2, 2, TovColRay::kSkipEndPointEdges), false, 2, 0,
         0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TovColHit hit;
        ASSERT_EQ(map->raycast(hit, c.ray), c.hit) << c.name;
        EXPECT_NEAR(hit.fraction, c.fraction, 1e-5f) << c.name;
        if (!c.hit)
            continue;
        EXPECT_NEAR(hit.normalX, c.normalX, 1e-6f) << c.name;
        EXPECT_NEAR(hit.normalY, c.normalY, 1e-6f) << c.name;
        EXPECT_NEAR(hit.pointX, c.pointX, 1e-5f) << c.name;
        EXPECT_NEAR(hit.pointY, c.pointY, 1e-5f) << c.name;
        EXPECT_EQ(hit.contact.shape, c.shape) << c.name;
        EXPECT_EQ(hit.contact.point, c.edge) << c.name;
        EXPECT_EQ(hit.code, 0x0001) << c.name;
        // Maps the fraction onto the time left after the start. For -1.1 from 0.5 that is 0.5 -
        // 0.55 = -0.05, and timeClamped brings it back to 0.5.
        const float time = c.ray.startTime + hit.fraction * (1.0f - c.ray.startTime);
        EXPECT_FLOAT_EQ(hit.time, time) << c.name;
        EXPECT_FLOAT_EQ(hit.timeClamped, std::max(time, c.ray.startTime)) << c.name;
    }
}

TEST(CTovFieldColQuery, TiesOpenEdgesAndSkippedShapes)
{
    // Two tops at the same height: the later shape's edge wins.
    Map twin(mapOf({square(), square(1, 0, 3, 4, 0x0002)}));
    TovColHit hit;
    ASSERT_TRUE(twin->raycast(hit, segment(2, 6, 2, 2)));
    EXPECT_EQ(hit.contact.shape, 1);
    EXPECT_EQ(hit.code, 0x0002);
    TovColRay skip = segment(2, 6, 2, 2);
    // The shape to skip is named by the pointer that getShape returns for this same map. Without
    // shape 1 the tie is gone and shape 0 answers.
    skip.skipShape = twin->getShape(0, 1);
    ASSERT_TRUE(twin->raycast(hit, skip));
    EXPECT_EQ(hit.contact.shape, 0);

    // An open top lets the segment through; flag 4 means nothing here.
    Col::Shape open = square();
    // Clears bit 0, the top. The segment ends at y 2 inside the square, so it meets no other edge
    // either.
    open.edgeMask = ~1u;
    Map opened(mapOf({open}));
    EXPECT_FALSE(opened->raycast(hit, segment(2, 6, 2, 2)));
    EXPECT_FALSE(opened->raycast(hit, segment(2, 6, 2, 2, TovColRay::kMarkedShapesOnly)));
    Map plain(mapOf({square()}));
    EXPECT_TRUE(plain->raycast(hit, segment(2, 6, 2, 2, TovColRay::kMarkedShapesOnly)));
    // Without a solid edge 0 the start inside is never reported.
    EXPECT_FALSE(opened->raycast(hit, segment(2, 3.9f, 2, 3.5f)));

    // A crossing never replaces a start-inside answer: inside the first
    // square, then across the second.
    Map two(mapOf({square(), square(5, 0, 9, 4)}));
    // The start is 0.1 inside the first square's right side. The second square's left side, at 1.1
    // of 3.1 units, would be a crossing at about 0.35, yet the negative answer stays.
    ASSERT_TRUE(two->raycast(hit, segment(3.9f, 2, 7, 2)));
    EXPECT_EQ(hit.contact.shape, 0);
    EXPECT_NEAR(hit.fraction, -1.1f, 1e-5f);
}

TEST(CTovFieldColQuery, OutlineSweepsWallsAndStillMotion)
{
    Map map(mapOf({square()}));
    const TovColPolygon box = qx::test::heroineBody();
    TovColHit hit;
    TovColRay ray = segment(2, 6, 2, 3);
    ray.box = &box;
    ASSERT_TRUE(map->sweepBox(hit, ray));
    // The feet (0.665 below) meet the top at y 4.
    EXPECT_NEAR(hit.fraction, (6.0f - 0.665f - 4.0f) / 3.0f, 1e-5f);
    EXPECT_NEAR(hit.posY, 4.665f, 1e-5f);
    EXPECT_EQ(hit.normalY, 1.0f);

    // No motion: only a start inside answers.
    ray = segment(2, 6, 2, 6);
    ray.box = &box;
    EXPECT_FALSE(map->sweepBox(hit, ray));
    // The feet are at 3.835, which is 0.165 inside the top. The position handed back is the one
    // pushed out to 4.665, not the start.
    ray = segment(2, 4.5f, 2, 4.5f);
    ray.box = &box;
    ASSERT_TRUE(map->sweepBox(hit, ray));
    EXPECT_LT(hit.fraction, 0.0f);
    EXPECT_NEAR(hit.normalY, 1.0f, 1e-6f);
    EXPECT_NEAR(hit.posY, 4.665f, 1e-5f);

    // 0.2 past the left wall.
    ray = segment(-30.0f - 0.2f + 0.3325f, 5, -29, 5, TovColRay::kFieldWalls);
    ray.box = &box;
    ASSERT_TRUE(map->sweepBox(hit, ray));
    EXPECT_NEAR(hit.fraction, -0.2f, 1e-5f);
    EXPECT_EQ(hit.normalX, 1.0f);
    EXPECT_EQ(hit.normalY, 0.0f);
    EXPECT_NEAR(hit.posX, -30.0f + 0.3325f, 1e-5f);
    EXPECT_EQ(hit.posY, 5.0f);
    // Reaching the right wall on the way.
    ray = segment(28, 5, 31, 5, TovColRay::kFieldWalls);
    ray.box = &box;
    ASSERT_TRUE(map->sweepBox(hit, ray));
    EXPECT_NEAR(hit.fraction, (30.0f - 28.3325f) / 3.0f, 1e-5f);
    EXPECT_EQ(hit.normalX, -1.0f);
    // A map without sections has no walls.
    Map empty{Col()};
    EXPECT_FALSE(empty->sweepBox(hit, ray));
}

TEST(CTovFieldColQuery, MovingSectionsBlendTheStartByItsTime)
{
    Col col = mapOf({});
    col.sections.push_back({});
    col.sections[1].shapes.push_back(square(3, 4, 6, 5));
    Map map(col);
    TovColSectionState* state = map->getSectionState(1);
    // The pose is sine, cosine and shift, so this is a pure lift by 2. After the commit the
    // previous pose is still the resting one and the current pose stands 2 higher.
    state->pending = {0.0f, 1.0f, 0.0f, 2.0f};
    state->flags |= TovColSectionState::kMoving;
    map->commitSectionMotion();

    struct Case {
        float startTime;
        float localStartY;
    };
    // A start at time 0 is seen under the previous pose, at y 10; at time 0.5 half of the lift
    // counts, so it is at 9. The end, 0, is at -2 under the current pose. The top at 5 is then met
    // after 5 of 12 or 4 of 11 units.
    for (const Case c : {Case{0.0f, 10.0f}, Case{0.5f, 9.0f}}) {
        TovColHit hit;
        ASSERT_TRUE(map->raycast(hit, segment(4.5f, 10, 4.5f, 0, 0, c.startTime))) << c.startTime;
        // Section space: from the blended start to the end under the
        // current pose (y - 2).
        const float fraction = (c.localStartY - 5.0f) / (c.localStartY + 2.0f);
        EXPECT_NEAR(hit.fraction, fraction, 1e-5f) << c.startTime;
        const float contactTime = c.startTime + fraction * (1.0f - c.startTime);
        // The contact returns to world space under the pose at its own time. For the start at 0.5
        // that time is 0.5 + 0.3636 * 0.5 = 0.682, and the top then stands at about 6.36.
        EXPECT_NEAR(hit.pointY, 5.0f + 2.0f * contactTime, 1e-5f) << c.startTime;
        EXPECT_EQ(hit.contact.section, 1);
    }
}

TEST(CTovFieldColQuery, DiscsMeetFacesAndCorners)
{
    Map map(mapOf({square()}));
    const TovColPolygon round = disc(0.5f);
    struct Case {
        const char* name;
        TovColRay ray;
        float fraction, normalX, normalY, posX, posY, pointX, pointY;
    };
    const float h = std::sqrt(0.5f);
    // The way from (5, 5) to where the disc touches the corner: the distance sqrt(2) less the
    // radius. Over a path of sqrt(8) this gives a fraction of about 0.323.
    const float entry = std::sqrt(2.0f) - 0.5f;
    // The distance from (4.2, 4.2) to the corner, about 0.283. The disc overlaps it by 0.217, and
    // the fraction is minus that depth, with the position pushed out along the line from the
    // corner.
    const float away = std::sqrt(0.08f);
    const Case cases[] = {
        {"onto the top face", segment(2, 6, 2, 3), 0.5f, 0, 1, 2, 4.5f, 2, 4},
        {"onto the corner", segment(5, 5, 3, 3), entry / std::sqrt(8.0f), h, h, 4 + 0.5f * h, 4 + 0.5f * h, 4, 4},
        {"starting over the corner", segment(4.2f, 4.2f, 3.9f, 4.2f), -(0.5f - away), h, h, 4 + 0.5f * h,
         4 + 0.5f * h, 4, 4},
    };
    for (const Case& c : cases) {
        TovColRay ray = c.ray;
        ray.box = &round;
        TovColHit hit;
        ASSERT_TRUE(map->sweepBoxEx(hit, ray)) << c.name;
        EXPECT_NEAR(hit.fraction, c.fraction, 1e-5f) << c.name;
        EXPECT_NEAR(hit.normalX, c.normalX, 1e-5f) << c.name;
        EXPECT_NEAR(hit.normalY, c.normalY, 1e-5f) << c.name;
        EXPECT_NEAR(hit.posX, c.posX, 1e-5f) << c.name;
        EXPECT_NEAR(hit.posY, c.posY, 1e-5f) << c.name;
        EXPECT_NEAR(hit.pointX, c.pointX, 1e-5f) << c.name;
        EXPECT_NEAR(hit.pointY, c.pointY, 1e-5f) << c.name;
    }
}

TEST(CTovFieldColQuery, OverlapCountsProperCrossingsOnly)
{
    Col::Shape open = square();
    open.edgeMask = 0;
    Map map(mapOf({open}));
    const TovColPolygon box = qx::test::heroineBody();
    struct Case {
        float x, y;
        bool overlaps;
    };
    // Touching the right side, across it (open edges count), wholly inside.
    for (const Case c : {Case{4.3325f, 2, false}, Case{4.2f, 2, true}, Case{2, 2, false}}) {
        TovColRay ray = segment(c.x, c.y, c.x, c.y);
        ray.box = &box;
        EXPECT_EQ(map->overlapBox(ray), c.overlaps) << c.x;
        EXPECT_EQ(map->testBox(ray), c.overlaps) << c.x;
    }
    Map solid(mapOf({square()}));
    TovColRay inside = segment(2, 2, 2, 2);
    inside.box = &box;
    // With solid edges the two queries part: overlapBox looks for crossing edges and finds none,
    // while testBox also answers for an outline wholly inside.
    EXPECT_FALSE(solid->overlapBox(inside));
    EXPECT_TRUE(solid->testBox(inside));
}

TEST(CTovFieldColQuery, MovingBoxesLandAndLeave)
{
    Map map(mapOf({}));
    int standing = 0, hooked = 0;
    // The test reads the int behind the owner pointer each time it is asked, so what counts is the
    // value at the sweep: 0 keeps a box, anything else or a null owner drops it.
    map->setBoxOwnerTest([](const CTovEnemy* owner) {
        return owner != nullptr && *reinterpret_cast<const int*>(owner) == 0;
    });
    hooked = 1;
    // The arguments are centre, half height and half width, so the top is at 10.5. The feet start
    // at 11.335 and meet it after 0.835 of 1.5 units.
    map->setDynamicBox(20, 10, 0.5f, 1.0f, fakeOwner(standing));
    map->setDynamicBox(-20, 10, 0.5f, 1.0f, fakeOwner(hooked));
    const TovColPolygon box = qx::test::heroineBody();
    TovColRay ray = segment(20, 12, 20, 10.5f, TovColRay::kMovingBoxes);
    ray.box = &box;
    TovColHit hit;
    ASSERT_TRUE(map->sweepBox(hit, ray));
    EXPECT_EQ(map->lastBoxOwner(), fakeOwner(standing));
    EXPECT_EQ(hit.normalY, 1.0f);
    EXPECT_NEAR(hit.posY, 10.5f + 0.665f, 1e-5f);
    EXPECT_NEAR(hit.fraction, 0.835f / 1.5f, 1e-5f);
    // A moving box belongs to no shape of the map, which -1 tells the caller; lastBoxOwner says
    // whose box it was.
    EXPECT_EQ(hit.contact.shape, -1);
    // The hooked owner's box is gone although it stood 40 units away: the sweep drops entries that
    // fail the owner test wherever they are.
    ASSERT_EQ(map->dynamicBoxes().size(), 1u);

    // Without flag 8 the box is not there; a miss forgets the landing.
    ray.flags = 0;
    EXPECT_FALSE(map->sweepBox(hit, ray));
    ray = segment(0, 12, 0, 10.5f, TovColRay::kMovingBoxes);
    ray.box = &box;
    EXPECT_FALSE(map->sweepBox(hit, ray));
    EXPECT_EQ(map->lastBoxOwner(), nullptr);
}

TEST(CTovFieldColQuery, DoorMarkersAndLadders)
{
    Col col = mapOf({});
    col.sections[0].objects.push_back({5.0f, 0.0f, {}, 0, 3});
    col.sections[0].objects.push_back({5.3f, 0.0f, {}, 0, 4});
    // 0x13 is 3 with bit 0x10 added, and that bit hides the marker: neither query below finds
    // anything at x 12.
    col.sections[0].objects.push_back({12.0f, 0.0f, {}, 0, 0x13});
    // A ladder line is given by x, top and length, so this one spans y 2 to 5.
    col.sections[0].lines.push_back({8.0f, 5.0f, 3.0f, 0x1000});
    Map map(col);
    const TovColPolygon box = qx::test::heroineBody();
    struct Case {
        float feet;
        float fromX, toX;
        int32_t found;
        uint16_t code;
    };
    // A door at y 0 is found with the feet up to 0.5 above it and no longer at 0.51. The ladder is
    // found with the feet at 3, within its span, and not at 5.5, above its top. The result is 1
    // for a door, 2 for a ladder and 0 for neither.
    const Case cases[] = {
        {0.0f, 4, 5.1f, 1, 3}, {0.5f, 4, 5.1f, 1, 3}, {0.51f, 4, 5.1f, 0, 0},
        {0.2f, 11, 13, 0, 0},  {3.0f, 7, 9, 2, 0x1000}, {5.5f, 7, 9, 0, 0},
    };
    for (const Case& c : cases) {
        TovColRay ray = segment(c.fromX, c.feet + 0.665f, c.toX, c.feet + 0.665f);
        ray.box = &box;
        TovColHit hit;
        // The last argument picks the kinds to look for: 1 for doors, 2 for ladders, 3 for both.
        // Asked with 1 further down, the ladder is not found.
        ASSERT_EQ(map->raycastMarkers(hit, ray, 3), c.found) << c.feet << " " << c.fromX;
        if (!c.found)
            continue;
        EXPECT_EQ(hit.code, c.code);
        // A ladder does not fill the normal with a unit vector, so a caller must look at the
        // result before using it. The height stays the body's own, while a door puts the body on
        // the marker: with the feet at 0.5 the centre is at 1.165, yet posY is 0.665.
        if (c.found == 2) {
            EXPECT_EQ(hit.normalX, 0.0f);
            EXPECT_EQ(hit.normalY, 3.0f);
            EXPECT_EQ(hit.pointY, 5.0f);
            EXPECT_NEAR(hit.posY, c.feet + 0.665f, 1e-5f);
        } else {
            EXPECT_EQ(hit.posX, 5.0f);
            EXPECT_NEAR(hit.posY, 0.665f, 1e-6f);
        }
    }
    TovColHit hit;
    TovColRay ladder = segment(7, 3.665f, 9, 3.665f);
    ladder.box = &box;
    EXPECT_EQ(map->raycastMarkers(hit, ladder, 1), 0);

    // The last marker in range decides.
    EXPECT_EQ(map->findMarkerSide(5.2f, 0.2f, 0.5f, 1), -1);
    EXPECT_EQ(map->findMarkerSide(5.1f, 0.2f, 0.15f, 1), 1);
    EXPECT_EQ(map->findMarkerSide(5.2f, 0.6f, 0.5f, 1), 0);
    EXPECT_EQ(map->findMarkerSide(12.0f, 0.2f, 0.5f, 1), 0);
    EXPECT_EQ(map->findMarkerSide(7.9f, 4.0f, 0.5f, 2), -1);
    EXPECT_EQ(map->findMarkerSide(7.9f, 4.0f, 0.5f, 1), 0);
}

TEST(CTovFieldColQuery, NearestEdges)
{
    Map one(mapOf({square()}));
    TovColNearest nearest;
    ASSERT_TRUE(one->findClosestEdge(&nearest, 2, 1000));
    EXPECT_EQ(nearest.point, 0);
    EXPECT_FLOAT_EQ(nearest.t, 0.5f);
    // (0, 0) ends edge 2 and starts edge 3: the first keeps it.
    ASSERT_TRUE(one->findClosestEdge(&nearest, -100, -100));
    EXPECT_EQ(nearest.point, 2);
    EXPECT_EQ((std::vector<float>{nearest.x0, nearest.y0, nearest.x1, nearest.y1}),
              (std::vector<float>{4, 0, 0, 0}));
    // The output may be null when a caller only wants to know whether there is an edge at all.
    EXPECT_TRUE(one->findClosestEdge(nullptr, 0, 0));
    Map empty{Col()};
    EXPECT_FALSE(empty->findClosestEdge(&nearest, 0, 0));
    // A failed search marks the record with section -1, so the answer found before does not linger
    // in it.
    EXPECT_EQ(nearest.section, -1);

    // A 45-degree beam near the point, a ledge below it, a slab above it.
    Map field(mapOf({{{{0.5f, -0.3f}, {1.5f, 0.7f}, {1.6f, 0.6f}, {0.6f, -0.4f}}, 0, 0xFFFFFFFFu},
                     square(-1, -1.2f, 1, -1), square(-1, 2, 1, 3)}));
    ASSERT_TRUE(field->findClosestEdge(&nearest, 0, 0));
    EXPECT_EQ(nearest.shape, 0);
    // From the origin the beam is 0.58 away, the ledge's top 1 and the slab's underside 2, yet the
    // slab is chosen: the slanted beam and the floor below are passed over. From (0, 5), above
    // everything, no edge is left to choose.
    ASSERT_TRUE(field->findNearestEdge(0.3f, &nearest, 0, 0));
    EXPECT_EQ(nearest.shape, 2);
    EXPECT_EQ(nearest.point, 2);
    EXPECT_FLOAT_EQ(nearest.y0, 2.0f);
    EXPECT_FALSE(field->findNearestEdge(0.3f, &nearest, 0, 5));
}

TEST(CTovFieldColQuery, ChainsFollowLinks)
{
    Map map(qx::test::twoSectionMap());
    Map lone(mapOf({square()}));
    TovColContact contact{0, 0, 0, 3};
    // On an outline without links the count wraps around its four points: 3 + 2 gives 1, and 1 - 3
    // gives 2.
    ASSERT_TRUE(lone->walkContact(contact, 2));
    EXPECT_EQ(contact.point, 1);
    ASSERT_TRUE(lone->walkContact(contact, -3));
    EXPECT_EQ(contact.point, 2);

    // Point 4 of the block links to the square's point 0, for free.
    contact = {0, 0, 0, 3};
    // One step leads from 3 to 4, the link to the square's point 0 costs nothing, and the second
    // step reaches its point 1. Walking back by 2 undoes exactly this.
    ASSERT_TRUE(map->walkContact(contact, 2));
    EXPECT_EQ(contact.shape, 1);
    EXPECT_EQ(contact.point, 1);
    ASSERT_TRUE(map->walkContact(contact, -2));
    EXPECT_EQ(contact.shape, 0);
    EXPECT_EQ(contact.point, 3);
    contact = {0, 0, 5, 0};
    EXPECT_FALSE(map->walkContact(contact, 1));

    contact = {0, 0, 1, 0};
    // Crosses links without taking a step along an edge, here backwards from the square's start to
    // the block's last point.
    ASSERT_TRUE(map->followLinks(contact, -1));
    EXPECT_EQ(contact.shape, 0);
    EXPECT_EQ(contact.point, 4);

    EXPECT_TRUE(map->isSameChain({0, 0, 0, 4}, {0, 0, 1, 0}));
    EXPECT_TRUE(map->isSameChain({0, 0, 1, 0}, {0, 0, 0, 4}));
    // Lying on the same outline is not enough: the points must be equal or joined by links.
    EXPECT_FALSE(map->isSameChain({0, 0, 0, 1}, {0, 0, 0, 2}));
    EXPECT_TRUE(map->isSameChain({0, 0, 0, 1}, {0, 0, 0, 1}));
    EXPECT_FALSE(map->isSameChain({0, 0, -1, 0}, {0, 0, 0, 1}));

    // From the square's first point back over the link: the block's bottom
    // runs left into it; forward, the square's bottom runs left from it.
    float before[2], after[2];
    ASSERT_TRUE(map->getEdgeInfo(before, after, {0, 0, 1, 0}));
    EXPECT_NEAR(before[0], 0.0f, 1e-6f);
    EXPECT_NEAR(before[1], -1.0f, 1e-6f);
    EXPECT_NEAR(after[0], 0.0f, 1e-6f);
    EXPECT_NEAR(after[1], -1.0f, 1e-6f);
    EXPECT_FALSE(map->getEdgeInfo(before, nullptr, {0, 0, 3, 0}));
}

TEST(CTovFieldColQuery, LinkRingsEndWithinTheCap)
{
    const Col col = qx::test::twoSectionMap();
    for (Col::Damage damage : {Col::Damage::LinkRing, Col::Damage::LinkCycle}) {
        const std::vector<uint8_t> file = col.write(damage);
        CTovFieldCol ringed;
        // Such a file still parses, so the walks themselves must give up on links that lead in
        // circles. Each query then returns false; one without a cap would hang here.
        ASSERT_TRUE(ringed.parse(file.data(), file.size()));
        TovColContact contact{0, 0, 0, 0};
        EXPECT_FALSE(ringed.followLinks(contact, 1));
        contact = {0, 0, 0, 0};
        EXPECT_FALSE(ringed.walkContact(contact, 3));
        contact = {0, 0, 0, 0};
        EXPECT_FALSE(ringed.walkContact(contact, -3));
        EXPECT_FALSE(ringed.isSameChain({0, 0, 0, 0}, {0, 0, 0, 1}));
        float normal[2];
        EXPECT_FALSE(ringed.getEdgeInfo(normal, nullptr, {0, 0, 0, 0}));
    }
}

TEST(CTovFieldColQuery, RepeatedPointsGiveNoNaN)
{
    // Points 1 and 2 coincide, as do 4 and 5, so edges 1 and 4 have no length, and dividing by
    // their length would give NaN. Edge 0 is still the top.
    Map map(mapOf({{{{0, 4}, {4, 4}, {4, 4}, {4, 0}, {0, 0}, {0, 0}}, 0, 0xFFFFFFFFu}}));
    const TovColPolygon box = qx::test::heroineBody();
    const TovColPolygon round = disc(0.5f);
    for (const TovColRay& base : {segment(2, 6, 2, 2), segment(6, 6, 3, 3), segment(2, 3.9f, 2, 3.5f),
                                  segment(4, 4, 4, 4), segment(5, 2, 3, 2)}) {
        TovColHit hit;
        TovColRay ray = base;
        map->raycast(hit, ray);
        EXPECT_FALSE(std::isnan(hit.normalX) || std::isnan(hit.fraction));
        ray.box = &box;
        map->sweepBox(hit, ray);
        EXPECT_FALSE(std::isnan(hit.normalX) || std::isnan(hit.posX) || std::isnan(hit.fraction));
        ray.box = &round;
        map->sweepBoxEx(hit, ray);
        EXPECT_FALSE(std::isnan(hit.normalX) || std::isnan(hit.posX) || std::isnan(hit.fraction));
    }
    TovColHit hit;
    ASSERT_TRUE(map->raycast(hit, segment(2, 3.9f, 2, 3.5f)));
    // The same answer as for the plain square: edges without length do not count as the nearest
    // side.
    EXPECT_NEAR(hit.fraction, -1.1f, 1e-5f);
    TovColNearest nearest;
    // The nearest place is the doubled corner, where an edge without length would make t zero
    // divided by zero.
    ASSERT_TRUE(map->findClosestEdge(&nearest, 4.5f, 4.5f));
    EXPECT_FALSE(std::isnan(nearest.t));
    float before[2], after[2];
    ASSERT_TRUE(map->getEdgeInfo(before, after, {0, 0, 0, 2}));
    EXPECT_FALSE(std::isnan(before[0]) || std::isnan(after[0]));
}

TEST(CTovFieldColQuery, BodyOutlineFollowsTheGround)
{
    Map flat(mapOf({square(-10, -5, 10, 0)}));
    TovColPolygon polygon;
    flat->fitBodyPolygon(0, 0.665f, polygon);
    EXPECT_EQ(polygon.vertexCount, 4);
    EXPECT_EQ(polygon.vertices[2].y, -0.665f);
    EXPECT_EQ(polygon.maxY, 0.6175f);

    // Rising to the right: the normal leans left.
    Map slope(mapOf({{{{-10, -2}, {10, 2}, {10, -5}, {-10, -5}}, 0, 0xFFFFFFFFu}}));
    // The ground rises 4 over 20 units, so at half the body's width, 0.3325, it is 0.0665 higher.
    // Vertex 2 is lifted by that to -0.5985, while vertices 3 and 4 stay at foot height, which
    // makes the fifth vertex necessary.
    slope->fitBodyPolygon(0, 0.665f, polygon);
    ASSERT_EQ(polygon.vertexCount, 5);
    const float nx = -4.0f / std::sqrt(416.0f), ny = 20.0f / std::sqrt(416.0f);
    EXPECT_NEAR(polygon.vertices[2].y, -0.665f + 0.3325f * std::fabs(nx) / ny, 1e-5f);
    EXPECT_EQ(polygon.vertices[3].y, -0.665f);
    EXPECT_EQ(polygon.vertices[4].y, -0.665f);
    EXPECT_EQ(polygon.vertices[4].x, -0.3325f);
}
