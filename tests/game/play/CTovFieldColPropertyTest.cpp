// Properties of the queries on random maps: an outline swept and slid along
// what it hits never ends inside the solid, and a map mirrored in x answers
// mirrored.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "game/play/collision/CTovFieldCol.h"
#include "tests/game/play/ColMaps.h"

namespace {

using qx::test::Col;

// Convex polygons and L-shaped blocks on a grid of cells, none touching
// another, all clockwise.
Col randomMap(uint32_t seed)
{
    // The seed alone decides which cells are filled, with which shapes and sizes, so the seed in a
    // failure message brings back the same map under the same standard library.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Col col;
    // Shape centres reach 18 from the origin and outlines less than 2.5 beyond them along either
    // axis, so every shape lies within 20.5, well inside these bounds.
    col.bounds = {-50.0f, -50.0f, 50.0f, 50.0f};
    col.sections.resize(2);
    for (int32_t cx = -3; cx <= 3; ++cx) {
        for (int32_t cy = -3; cy <= 3; ++cy) {
            if (unit(random) < 0.3f)
                continue;
            // Centres stand 6 apart and a shape reaches less than 2.5 from its own along either
            // axis, so neighbours keep a gap of more than 1.
            const float x = cx * 6.0f, y = cy * 6.0f;
            Col::Shape shape;
            if (unit(random) < 0.5f) {
                // The draw is below 1, so the cast gives 0 to 5 and the polygon gets 3 to 8
                // points.
                const int32_t count = 3 + static_cast<int32_t>(unit(random) * 6);
                const float r = 1.0f + unit(random) * 1.5f;
                const float turn = unit(random) * 6.283f;
                for (int32_t i = 0; i < count; ++i) {
                    // The angle falls as i grows, which makes the points run clockwise with y
                    // upward, the same winding as the block below.
                    const float a = turn - 6.2831853f * i / count;
                    shape.points.push_back({x + r * std::cos(a), y + r * std::sin(a)});
                }
            } else {
                const float w = 1.0f + unit(random) * 1.5f, h = 1.0f + unit(random) * 1.5f;
                // The upper right quarter is left out: (x, y) is the inner corner that makes this
                // block concave.
                shape.points = {{x - w, y + h}, {x, y + h}, {x, y}, {x + w, y}, {x + w, y - h}, {x - w, y - h}};
            }
            // Neighbouring cells go to different sections, like a checkerboard. The mask keeps the
            // index at 0 or 1 for negative sums too, where % 2 could give -1: cx + cy = -3 lands
            // in section 1.
            col.sections[static_cast<size_t>((cx + cy) & 1)].shapes.push_back(shape);
        }
    }
    return col;
}

Col mirrored(const Col& col)
{
    Col out = col;
    // Left and right trade places as well as signs, so that left stays the smaller one: -30 to 10
    // would become -10 to 30.
    out.bounds = {-col.bounds.right, col.bounds.bottom, -col.bounds.left, col.bounds.top};
    for (Col::Section& section : out.sections) {
        for (Col::Shape& shape : section.shapes) {
            for (Col::Point& p : shape.points)
                p.x = -p.x;
            // Mirroring turns the winding: reversed, the outline is clockwise
            // again and edge j becomes the reverse of edge n - 2 - j.
            std::reverse(shape.points.begin(), shape.points.end());
        }
    }
    return out;
}

// The test's own answer, by even-odd counting: whether the outline at (x, y)
// overlaps any solid (a vertex of either inside the other, or edges
// crossing), so that concave shapes count too.
bool insidePolygon(float px, float py, const std::vector<Col::Point>& points)
{
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Col::Point& a = points[i];
        const Col::Point& b = points[j];
        // Counts the edges met by a ray running right from the point. Taking one end as above and
        // the other as not above counts a vertex at exactly py once for the two edges passing
        // through it, and it leaves out level edges, so b.y - a.y is not zero in the division.
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool segmentsCross(Col::Point a, Col::Point b, Col::Point c, Col::Point d)
{
    const auto side = [](Col::Point p, Col::Point q, Col::Point r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const float d1 = side(a, b, c), d2 = side(a, b, d), d3 = side(c, d, a), d4 = side(c, d, b);
    // The ends of each segment must lie strictly on opposite sides of the other. A zero means an
    // end on the other's line, which is touching and not crossing; without the last four tests the
    // > 0 comparison would count it as the negative side.
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// Reads the shapes in their own coordinates, so the answer matches a CTovFieldCol only while its
// sections have not been moved.
bool overlapsSolid(const Col& col, const TovColPolygon& box, float x, float y)
{
    std::vector<Col::Point> outline;
    for (uint32_t m = 0; m < box.vertexCount; ++m)
        outline.push_back({x + box.vertices[m].x, y + box.vertices[m].y});
    for (const Col::Section& section : col.sections) {
        for (const Col::Shape& shape : section.shapes) {
            for (const Col::Point& p : outline) {
                if (insidePolygon(p.x, p.y, shape.points))
                    return true;
            }
            for (const Col::Point& p : shape.points) {
                if (insidePolygon(p.x, p.y, outline))
                    return true;
            }
            // Two outlines can overlap with no vertex of either inside the other, as the bars of a
            // plus sign do; only their edges tell.
            for (size_t i = 0; i < outline.size(); ++i) {
                for (size_t j = 0; j < shape.points.size(); ++j) {
                    if (segmentsCross(outline[i], outline[(i + 1) % outline.size()], shape.points[j],
                                      shape.points[(j + 1) % shape.points.size()]))
                        return true;
                }
            }
        }
    }
    return false;
}

// The ray keeps just the pointer, so the box must outlive it. A null box is passed for plain
// segments.
TovColRay rayOf(const TovColPolygon* box, float sx, float sy, float ex, float ey)
{
    TovColRay ray;
    ray.box = box;
    ray.startX = sx;
    ray.startY = sy;
    ray.endX = ex;
    ray.endY = ey;
    return ray;
}

} // namespace

TEST(CTovFieldColProperty, SweptAndSlidOutlinesNeverEndInsideTheSolid)
{
    const TovColPolygon box = qx::test::heroineBody();
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        const Col map = randomMap(seed);
        const std::vector<uint8_t> file = map.write();
        CTovFieldCol col;
        ASSERT_TRUE(col.parse(file.data(), file.size()));
        // A second generator, so that the number of draws randomMap took has no effect on the
        // places and moves tried here.
        std::mt19937 random(seed * 977u);
        std::uniform_real_distribution<float> place(-20.0f, 20.0f);
        std::uniform_real_distribution<float> step(-4.0f, 4.0f);
        for (int32_t trial = 0; trial < 100; ++trial) {
            float x = place(random), y = place(random);
            // The property speaks of moves that begin in free space, so a start inside the solid
            // is dropped and a seed runs fewer than 100 trials.
            if (overlapsSolid(map, box, x, y))
                continue;
            float dx = step(random), dy = step(random);
            // The heroine's move: sweep, stop just off the contact, keep the
            // motion along it, and go on with the rest.
            for (int32_t sweep = 0; sweep < 8 && (dx != 0.0f || dy != 0.0f); ++sweep) {
                TovColHit hit;
                // Nothing in the way: the whole remaining motion is taken and the move is over.
                if (!col.sweepBox(hit, rayOf(&box, x, y, x + dx, y + dy))) {
                    x += dx;
                    y += dy;
                    break;
                }
                // A negative fraction reports a start inside the solid. The first start was
                // checked to be free and later ones stand just off a contact, so none may come up
                // here.
                ASSERT_GE(hit.fraction, 0.0f) << seed << " " << trial << " sweep " << sweep;
                const float rest = 1.0f - hit.fraction;
                // Contact normals point out of the solid, so this leaves a gap of 0.001 and the
                // next sweep does not begin on the edge it has just met.
                x = hit.posX + hit.normalX * 0.001f;
                y = hit.posY + hit.normalY * 0.001f;
                // The part of the unused motion that runs against the normal, negative when
                // heading into the surface. With motion (2, -4), normal (0, 1) and fraction 0.5 it
                // is -2, and what goes on is (1, 0). The min with zero leaves motion away from the
                // surface as it is.
                const float into = (dx * hit.normalX + dy * hit.normalY) * rest;
                dx = dx * rest - hit.normalX * std::min(into, 0.0f);
                dy = dy * rest - hit.normalY * std::min(into, 0.0f);
                if (sweep == 7) {
                    dx = 0.0f;
                    dy = 0.0f;
                }
            }
            // Two judges must agree that the end is free: the even-odd count above and the class's
            // own testBox on a ray without length.
            ASSERT_FALSE(overlapsSolid(map, box, x, y)) << seed << " " << trial << " at " << x << ", " << y;
            ASSERT_FALSE(col.testBox(rayOf(&box, x, y, x, y))) << seed << " " << trial << " at " << x << ", " << y;
        }
    }
}

TEST(CTovFieldColProperty, MirroredMapsAnswerMirrored)
{
    const TovColPolygon box = qx::test::heroineBody();
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        const Col map = randomMap(seed);
        const std::vector<uint8_t> file = map.write();
        const std::vector<uint8_t> mirrorFile = mirrored(map).write();
        CTovFieldCol col, mirror;
        ASSERT_TRUE(col.parse(file.data(), file.size()));
        ASSERT_TRUE(mirror.parse(mirrorFile.data(), mirrorFile.size()));
        std::mt19937 random(seed * 31u);
        std::uniform_real_distribution<float> place(-22.0f, 22.0f);
        for (int32_t trial = 0; trial < 200; ++trial) {
            // Places reach 22, past the outermost shapes at 20.5, so starts fall outside, between
            // and inside the shapes and long paths pass several of them.
            const float sx = place(random), sy = place(random), ex = place(random), ey = place(random);
            for (bool outline : {false, true}) {
                TovColHit a, b;
                const TovColRay ray = rayOf(outline ? &box : nullptr, sx, sy, ex, ey);
                // The same path seen in the mirror: both x values change sign, y and the outline
                // itself stay. This relies on the body outline being its own mirror image.
                const TovColRay back = rayOf(outline ? &box : nullptr, -sx, sy, -ex, ey);
                const bool hitA = outline ? col.sweepBox(a, ray) : col.raycast(a, ray);
                const bool hitB = outline ? mirror.sweepBox(b, back) : mirror.raycast(b, back);
                // Section, shape and edge numbers are not compared, since the reversed winding
                // renumbers the edges.
                ASSERT_EQ(hitA, hitB) << seed << " " << trial << " " << outline;
                if (!hitA)
                    continue;
                EXPECT_NEAR(a.fraction, b.fraction, 1e-4f) << seed << " " << trial << " " << outline;
                // The longest path is about 62 units, where an error of 1e-4 in the fraction would
                // move the contact by 0.006, so there this is the stricter check.
                EXPECT_NEAR(a.posX, -b.posX, 1e-3f) << seed << " " << trial << " " << outline;
                EXPECT_NEAR(a.posY, b.posY, 1e-3f) << seed << " " << trial << " " << outline;
                // A vertex contact may take either of the corner's edges.
                if (a.pointX != a.posX || outline)
                    continue;
                // What gets here is a plain segment's answer, and its normal must be mirrored as
                // well: x changes sign, y stays.
                EXPECT_NEAR(a.normalX, -b.normalX, 1e-4f) << seed << " " << trial;
                EXPECT_NEAR(a.normalY, b.normalY, 1e-4f) << seed << " " << trial;
            }
        }
    }
}

TEST(CTovFieldColProperty, ShapeStripsAnswerExactlyAsTheScan)
{
    const TovColPolygon box = qx::test::heroineBody();
    // Extents without vertices: sweepBoxEx takes this as a disc of radius 0.4.
    TovColPolygon round;
    round.minX = round.minY = -0.4f;
    round.maxX = round.maxY = 0.4f;
    // Compares with == on purpose: both ways of searching must settle on the same edge through the
    // same arithmetic, and a NaN in any of the floats fails, as it does not equal itself.
    const auto same = [](const TovColHit& a, const TovColHit& b) {
        return a.fraction == b.fraction && a.posX == b.posX && a.posY == b.posY && a.pointX == b.pointX &&
               a.pointY == b.pointY && a.normalX == b.normalX && a.normalY == b.normalY && a.time == b.time &&
               a.code == b.code && a.contact.section == b.contact.section && a.contact.shape == b.contact.shape &&
               a.contact.point == b.contact.point;
    };
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Col map = randomMap(seed);
        // Touching and equal boxes, so that ties and borders are met too.
        map.sections[0].shapes.push_back(map.sections[0].shapes.front());
        const std::vector<uint8_t> file = map.write();
        CTovFieldCol col;
        ASSERT_TRUE(col.parse(file.data(), file.size()));
        // Odd seeds turn and shift section 1, even ones leave it still, so both kinds of section
        // are searched. The pose is sine, cosine and shift; 0.01 + 0.99 = 1 keeps it a pure
        // rotation.
        if (seed % 2) {
            TovColSectionState* state = col.getSectionState(1);
            state->pending = {0.1f, std::sqrt(0.99f), 0.5f, -0.25f};
            state->flags |= TovColSectionState::kMoving;
            col.commitSectionMotion();
        }
        std::mt19937 random(seed * 131u);
        std::uniform_real_distribution<float> place(-22.0f, 22.0f), step(-6.0f, 6.0f);
        for (int32_t trial = 0; trial < 300; ++trial) {
            const float sx = place(random), sy = place(random);
            // Each third ray moves up to 10 along an axis and crosses several cells; the others
            // move at most 1 and stay close to one shape.
            const float length = trial % 3 == 0 ? 10.0f : 1.0f;
            const float ex = sx + step(random) * length / 6.0f, ey = sy + step(random) * length / 6.0f;
            TovColRay ray = rayOf(&box, sx, sy, ex, ey);
            ray.startTime = (trial % 4) * 0.25f;
            // Gives 0, 1, 4 or 5, so flags 1 and 4 are met alone, together and not at all. With
            // the four start times and the two lengths the pattern repeats every 24 trials.
            ray.flags = static_cast<uint8_t>(trial & 5);
            TovColRay disc = ray;
            disc.box = &round;
            TovColHit grid[3], scan[3];
            bool gridAnswers[5], scanAnswers[5];
            for (bool useGrid : {true, false}) {
                // The same object answers both times with just the switch changed, so any
                // difference comes from the way shapes are looked up.
                col.setShapeGridEnabled(useGrid);
                TovColHit* hits = useGrid ? grid : scan;
                bool* answers = useGrid ? gridAnswers : scanAnswers;
                answers[0] = col.raycast(hits[0], ray);
                answers[1] = col.sweepBox(hits[1], ray);
                answers[2] = col.sweepBoxEx(hits[2], disc);
                answers[3] = col.overlapBox(ray);
                answers[4] = col.testBox(ray);
            }
            for (int32_t k = 0; k < 5; ++k)
                ASSERT_EQ(gridAnswers[k], scanAnswers[k]) << seed << " " << trial << " " << k;
            // The hits are compared only where there was one. The loop above has already made sure
            // that both ways hit or both missed.
            for (int32_t k = 0; k < 3; ++k)
                ASSERT_TRUE(!gridAnswers[k] || same(grid[k], scan[k])) << seed << " " << trial << " " << k;
        }
    }
}
