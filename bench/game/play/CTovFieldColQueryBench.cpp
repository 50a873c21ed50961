// The hit-map queries on a field-sized map against Box2D over the same
// outlines: rays against b2World::RayCast (closest hit) on chain fixtures,
// outline sweeps against b2TimeOfImpact with the chain edges a
// b2DynamicTree query returns. Then one busy play step's query load.
#include <benchmark/benchmark.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "bench/game/play/BenchMaps.h"
#include "game/play/collision/CTovFieldCol.h"

namespace {

using Col = qx::tools::ColBuilder;

// The same count for every section number. fieldMap draws its shapes from a fixed seed without
// regard to the sections, so the 10, 70 and 200 section maps hold the same outlines, merely
// grouped differently, apart from the lift given to the first five sections.
constexpr int32_t kShapes = 2000;
constexpr int32_t kQueries = 256;

// A box 0.665 wide and 1.2825 high, its corners clockwise from the top left and relative to the
// point being moved. The min and max fields must agree with the corners: the Box2D sweep takes its
// search box from the former and its polygon from the latter.
TovColPolygon heroine()
{
    TovColPolygon p;
    p.minX = -0.3325f;
    p.minY = -0.665f;
    p.maxX = 0.3325f;
    p.maxY = 0.6175f;
    p.vertexCount = 4;
    p.vertices = {{{-0.3325f, 0.6175f}, {0.3325f, 0.6175f}, {0.3325f, -0.665f}, {-0.3325f, -0.665f}}};
    return p;
}

struct Query {
    float sx, sy, ex, ey;
};

// One map in both forms. The first five sections move (a small lift each
// step); Box2D gets their outlines at the current pose.
struct Field {
    explicit Field(int32_t sections)
    {
        const Col col = qx::bench::fieldMap(sections, kShapes);
        file = col.write();
        map.parse(file.data(), file.size());
        for (uint32_t s = 0; s < 5 && s < map.sectionCount(); ++s) {
            // The 0.05 here must match the lift added to the Box2D points below, or the two sides
            // would be timed on different outlines. The first five sections reach to x = 150 on a
            // 10-section map but only to x = 7.5 on a 200-section one.
            TovColSectionState* state = map.getSectionState(s);
            state->pending = {0.0f, 1.0f, 0.0f, 0.05f};
            state->flags |= TovColSectionState::kMoving;
        }
        // Box2D's copy is raised by a single 0.05, so the two commits together have to leave these
        // sections 0.05 up, not 0.10.
        map.commitSectionMotion();
        map.commitSectionMotion();

        // The world is never stepped and its one body is static by default, so the fixtures stay
        // exactly where they are created.
        world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
        b2BodyDef def;
        b2Body* body = world->CreateBody(&def);
        for (size_t s = 0; s < col.sections.size(); ++s) {
            const float lift = s < 5 ? 0.05f : 0.0f;
            for (const Col::Shape& shape : col.sections[s].shapes) {
                // Box2D's loops run counter-clockwise.
                std::vector<b2Vec2> points;
                for (auto it = shape.points.rbegin(); it != shape.points.rend(); ++it)
                    points.emplace_back(it->x, it->y + lift);
                auto chain = std::make_unique<b2ChainShape>();
                chain->CreateLoop(points.data(), static_cast<int32>(points.size()));
                // CreateLoop joins the last point to the first, so an outline of 8 points gives 8
                // child edges. They are copied out for the sweeps, which test single edges, while
                // the rays use the whole chain through the world.
                for (int32 i = 0; i < chain->GetChildCount(); ++i) {
                    edges.emplace_back();
                    chain->GetChildEdge(&edges.back(), i);
                }
                // Box2D clones the shape into the fixture, so the chain can be freed at the end of
                // this pass.
                body->CreateFixture(chain.get(), 0.0f);
            }
        }
        // Proxies carry the index of an edge, not its address, so they do not depend on where the
        // vector keeps its storage. The index must still match, so edges may not be reordered or
        // removed once the tree is built. The tree fattens the boxes it is given, so a query may
        // also return edges that lie slightly outside it.
        for (size_t i = 0; i < edges.size(); ++i) {
            b2AABB box;
            edges[i].ComputeAABB(&box, b2Transform(b2Vec2_zero, b2Rot(0.0f)), 0);
            tree.CreateProxy(box, reinterpret_cast<void*>(i));
        }
    }

    // Declared ahead of map, so the bytes that map was parsed from live until after map is
    // destroyed.
    std::vector<uint8_t> file;
    CTovFieldCol map;
    std::unique_ptr<b2World> world;
    std::vector<b2EdgeShape> edges;
    b2DynamicTree tree;
};

// Builds a field on first use and keeps it for the rest of the run, so benchmarks with the same
// section count share one object and must leave it as they found it. The callers fetch it before
// their timed loops, which keeps the building out of the timing. Slot 2 serves any count other
// than 10 and 70, so only one such count, here 200, can be used in a run.
Field& field(int32_t sections)
{
    static std::unique_ptr<Field> fields[3];
    const int32_t slot = sections == 10 ? 0 : sections == 70 ? 1 : 2;
    if (!fields[slot])
        fields[slot] = std::make_unique<Field>(sections);
    return *fields[slot];
}

std::vector<Query> queries(float length)
{
    // The fixed seed gives engine and reference the same queries. Length does not affect the
    // draws, so short and long runs share their starts and directions too. Starts keep 2 units
    // inside the field, but ends may leave it: a 40-unit ray from x = 2 can end at x = -38.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(2.0f, 298.0f), up(2.0f, 98.0f), turn(0.0f, 6.2831853f);
    std::vector<Query> out;
    for (int32_t i = 0; i < kQueries; ++i) {
        const float x = across(random), y = up(random), a = turn(random);
        out.push_back({x, y, x + length * std::cos(a), y + length * std::sin(a)});
    }
    return out;
}

struct ClosestHit : b2RayCastCallback {
    float ReportFixture(b2Fixture*, const b2Vec2& p, const b2Vec2& n, float fraction) override
    {
        point = p;
        normal = n;
        hit = true;
        // Returning the fraction cuts the ray off at this hit, so Box2D goes on to report only
        // nearer ones and the last call leaves the closest. With hits at 0.6 and 0.3 of the ray,
        // 0.3 remains whichever is found first. While hit is false, point and normal are unset.
        return fraction;
    }
    b2Vec2 point, normal;
    bool hit = false;
};

// One iteration casts all 256 rays, so the time shown is for the batch; divide by 256 for one ray.
// The ray and hit are made anew for each query, so nothing carries over from the one before.
void raycastEngine(benchmark::State& state, int32_t sections, float length)
{
    Field& f = field(sections);
    const std::vector<Query> rays = queries(length);
    for (auto _ : state) {
        for (const Query& q : rays) {
            TovColRay ray;
            ray.startX = q.sx;
            ray.startY = q.sy;
            ray.endX = q.ex;
            ray.endY = q.ey;
            TovColHit hit;
            benchmark::DoNotOptimize(f.map.raycast(hit, ray));
            benchmark::DoNotOptimize(hit);
        }
    }
}

void raycastReference(benchmark::State& state, int32_t sections, float length)
{
    Field& f = field(sections);
    const std::vector<Query> rays = queries(length);
    for (auto _ : state) {
        for (const Query& q : rays) {
            ClosestHit hit;
            f.world->RayCast(&hit, b2Vec2(q.sx, q.sy), b2Vec2(q.ex, q.ey));
            benchmark::DoNotOptimize(hit);
        }
    }
}

void sweepEngine(benchmark::State& state, int32_t sections, float length)
{
    Field& f = field(sections);
    const std::vector<Query> moves = queries(length);
    const TovColPolygon box = heroine();
    for (auto _ : state) {
        for (const Query& q : moves) {
            TovColRay ray;
            // The ray borrows the outline by pointer, so box has to live as long as the loop.
            // Start and end are positions of the outline's origin, not of a corner.
            ray.box = &box;
            ray.startX = q.sx;
            ray.startY = q.sy;
            ray.endX = q.ex;
            ray.endY = q.ey;
            TovColHit hit;
            benchmark::DoNotOptimize(f.map.sweepBox(hit, ray));
            benchmark::DoNotOptimize(hit);
        }
    }
}

// The earliest time of impact of the outline with the edges under its swept
// box.
struct SweepPeer {
    bool QueryCallback(int32 proxy)
    {
        const b2EdgeShape& edge = field->edges[reinterpret_cast<size_t>(field->tree.GetUserData(proxy))];
        b2TOIInput input;
        input.proxyA.Set(outline, 0);
        input.proxyB.Set(&edge, 0);
        input.sweepA = sweep;
        // The edges are already in world coordinates, so their sweep stays at the origin without
        // turning, and only the outline moves.
        input.sweepB.localCenter.SetZero();
        input.sweepB.c0.SetZero();
        input.sweepB.c.SetZero();
        input.sweepB.a0 = input.sweepB.a = 0.0f;
        input.sweepB.alpha0 = 0.0f;
        // Lets the search cover the whole move, which makes output.t a fraction of it from 0 to 1.
        input.tMax = 1.0f;
        b2TOIOutput output;
        b2TimeOfImpact(&output, &input);
        // The separated and failed states are passed over, so they leave earliest alone. An
        // outline that overlaps an edge at the start gives a time of 0, which then stands as the
        // minimum.
        if (output.state == b2TOIOutput::e_touching || output.state == b2TOIOutput::e_overlapped)
            earliest = std::min(earliest, output.t);
        // Keeps the tree query going: edges arrive in no order of impact, so each candidate must
        // be tested before the minimum is final.
        return true;
    }
    Field* field = nullptr;
    const b2PolygonShape* outline = nullptr;
    b2Sweep sweep;
    // A value of 1 means the full move, so it stays at 1 when nothing is hit on the way.
    float earliest = 1.0f;
};

void sweepReference(benchmark::State& state, int32_t sections, float length)
{
    Field& f = field(sections);
    const std::vector<Query> moves = queries(length);
    const TovColPolygon box = heroine();
    b2Vec2 corners[4];
    // Reads the clockwise corners backwards to get a counter-clockwise polygon: bottom left,
    // bottom right, top right, top left.
    for (int32_t i = 0; i < 4; ++i)
        corners[i].Set(box.vertices[static_cast<size_t>(3 - i)].x, box.vertices[static_cast<size_t>(3 - i)].y);
    b2PolygonShape outline;
    outline.Set(corners, 4);
    // Removes the thin skin that Box2D gives polygons by default, leaving the bare box; the edges
    // keep their own radius.
    outline.m_radius = 0.0f;
    for (auto _ : state) {
        for (const Query& q : moves) {
            SweepPeer peer;
            peer.field = &f;
            peer.outline = &outline;
            peer.sweep.localCenter.SetZero();
            peer.sweep.c0.Set(q.sx, q.sy);
            peer.sweep.c.Set(q.ex, q.ey);
            // Equal start and end angles make the move a pure shift, like the engine's sweep.
            peer.sweep.a0 = peer.sweep.a = 0.0f;
            peer.sweep.alpha0 = 0.0f;
            b2AABB swept;
            // The box around the outline at both ends of the move, whichever way it goes. A move
            // from x = 10 to 10.5 searches from 9.6675 to 10.8325; without the outline's own
            // extents, edges that only its sides reach would be missed.
            swept.lowerBound.Set(std::min(q.sx, q.ex) + box.minX, std::min(q.sy, q.ey) + box.minY);
            swept.upperBound.Set(std::max(q.sx, q.ex) + box.maxX, std::max(q.sy, q.ey) + box.maxY);
            f.tree.Query(&peer, swept);
            benchmark::DoNotOptimize(peer.earliest);
        }
    }
}

// One busy step: the heroine's 8 sweeps, 5 fitting rays and a marker
// sweep, 30 creatures each with a move sweep and a ground probe, a rope of
// 16 segments; its time against the 16.68 ms frame. Also without the shape
// strips, for their gain.
void busyStep(benchmark::State& state, int32_t sections, bool strips)
{
    Field& f = field(sections);
    // This changes the shared field, not a copy, so it holds until it is set again after the loop.
    f.map.setShapeGridEnabled(strips);
    const TovColPolygon box = heroine();
    // The heroine takes spot 0 and the creatures spots 1 to 30, so kQueries must not fall below
    // 31.
    const std::vector<Query> spots = queries(0.2f);
    for (auto _ : state) {
        const Query& me = spots[0];
        // All eight sweeps are the same move, so this measures repeated work on one spot of the
        // map, not eight different paths.
        for (int32_t i = 0; i < 8; ++i) {
            TovColRay ray;
            ray.box = &box;
            ray.startX = me.sx;
            ray.startY = me.sy;
            ray.endX = me.ex;
            ray.endY = me.ey;
            ray.flags = TovColRay::kFieldWalls | TovColRay::kMovingBoxes;
            TovColHit hit;
            benchmark::DoNotOptimize(f.map.sweepBox(hit, ray));
        }
        TovColPolygon fitted;
        f.map.fitBodyPolygon(me.sx, me.sy, fitted);
        benchmark::DoNotOptimize(fitted);
        TovColRay markers;
        markers.box = &box;
        markers.startX = me.sx - 0.2f;
        markers.startY = me.sy;
        markers.endX = me.sx + 0.2f;
        markers.endY = me.sy;
        // The marker, creature and rope queries below all write to this one record, as their
        // results are timed but never read.
        TovColHit hit;
        benchmark::DoNotOptimize(f.map.raycastMarkers(hit, markers, 3));
        for (int32_t c = 1; c <= 30; ++c) {
            const Query& q = spots[static_cast<size_t>(c)];
            TovColRay move;
            move.box = &box;
            move.startX = q.sx;
            move.startY = q.sy;
            move.endX = q.ex;
            move.endY = q.ey;
            benchmark::DoNotOptimize(f.map.sweepBox(hit, move));
            // Starts where the creature's full move would end, whatever its sweep hit, and looks
            // one unit straight down.
            TovColRay probe;
            probe.startX = q.ex;
            probe.startY = q.ey;
            probe.endX = q.ex;
            probe.endY = q.ey - 1.0f;
            benchmark::DoNotOptimize(f.map.raycast(hit, probe));
        }
        // Sixteen separate rays laid end to end: segment 1 starts at (+0.5, +0.3) from the
        // heroine, where segment 0 ends, and the last one ends at (+8, +4.8).
        for (int32_t k = 0; k < 16; ++k) {
            TovColRay rope;
            rope.startX = me.sx + k * 0.5f;
            rope.startY = me.sy + k * 0.3f;
            rope.endX = rope.startX + 0.5f;
            rope.endY = rope.startY + 0.3f;
            benchmark::DoNotOptimize(f.map.raycast(hit, rope));
        }
    }
    // Later benchmarks get the same cached field, so the strips must be on again or those would be
    // timed on the plain scan.
    f.map.setShapeGridEnabled(true);
}

} // namespace

// Registers ten cases for one section count: short and long rays and sweeps, each as an engine and
// reference pair, and the busy step with and without strips. The argument must be a plain number,
// since it is pasted into names unexpanded: 10 gives raycast_short_10_sections/engine. The last
// entry has no semicolon, because the line that uses the macro supplies it.
#define QX_QUERY_CASES(sections)                                                                                     \
    BENCHMARK_CAPTURE(raycastEngine, short_##sections, sections, 1.0f)                                              \
        ->Name("raycast_short_" #sections "_sections/engine")                                                        \
        ->Unit(benchmark::kMicrosecond);                                                                             \
    BENCHMARK_CAPTURE(raycastReference, short_##sections, sections, 1.0f)                                           \
        ->Name("raycast_short_" #sections "_sections/reference")                                                     \
        ->Unit(benchmark::kMicrosecond);                                                                             \
    BENCHMARK_CAPTURE(raycastEngine, long_##sections, sections, 40.0f)                                              \
        ->Name("raycast_long_" #sections "_sections/engine")                                                         \
        ->Unit(benchmark::kMicrosecond);                                                                             \
    BENCHMARK_CAPTURE(raycastReference, long_##sections, sections, 40.0f)                                           \
        ->Name("raycast_long_" #sections "_sections/reference")                                                      \
        ->Unit(benchmark::kMicrosecond);                                                                             \
    BENCHMARK_CAPTURE(sweepEngine, short_##sections, sections, 0.5f)                                                \
        ->Name("sweep_short_" #sections "_sections/engine")                                                          \
        ->Unit(benchmark::kMicrosecond);                                                                             \
    BENCHMARK_CAPTURE(sweepReference, short_##sections, sections, 0.5f)                                             \
        ->Name("sweep_short_" #sections "_sections/reference")                                                       \
        ->Unit(benchmark::kMicrosecond);                                                                             \
    BENCHMARK_CAPTURE(sweepEngine, long_##sections, sections, 10.0f)                                                \
        ->Name("sweep_long_" #sections "_sections/engine")                                                           \
        ->Unit(benchmark::kMicrosecond);                                                                             \
    BENCHMARK_CAPTURE(sweepReference, long_##sections, sections, 10.0f)                                             \
        ->Name("sweep_long_" #sections "_sections/reference")                                                        \
        ->Unit(benchmark::kMicrosecond);                                                                             \
    BENCHMARK_CAPTURE(busyStep, strips_##sections, sections, true)                                                  \
        ->Name("busy_step_" #sections "_sections")                                                                   \
        ->Unit(benchmark::kMicrosecond);                                                                             \
    BENCHMARK_CAPTURE(busyStep, scan_##sections, sections, false)                                                   \
        ->Name("busy_step_" #sections "_sections_scanned")                                                           \
        ->Unit(benchmark::kMicrosecond)

// With 2,000 shapes throughout, the three maps average 200, about 29 and 10 shapes a section, so
// they show how query time changes as the same shapes are split more finely.
QX_QUERY_CASES(10);
QX_QUERY_CASES(70);
QX_QUERY_CASES(200);
