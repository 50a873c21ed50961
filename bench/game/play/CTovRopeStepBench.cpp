// One rope and strip step of a line wound round a post by 14 corners while
// she swings, against the hit-map queries that step makes, called bare,
// and a copy of the strip's 80 vertices.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/play/collision/CTovFieldCol.h"
#include "game/play/line/CTovRope.h"
#include "game/play/line/CTovRopeMesh.h"
#include "tools/col/ColBuilder.h"

namespace {

using Col = qx::tools::ColBuilder;

// A post of 40 points with the line wound round it until 16 points.
struct WoundLine {
    // Winds the line by really swinging her round the post, so the corners come from the rope's
    // own updates and not from made-up points. The post is a circle of radius 2, with a point
    // every 9 degrees.
    WoundLine()
    {
        Col col;
        col.bounds = {-30.0f, -10.0f, 30.0f, 20.0f};
        col.sections.push_back({});
        Col::Shape post{{}, 0x0001, 0xFFFFFFFFu};
        for (int i = 0; i < 40; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / 40.0f;
            post.points.push_back({2.0f * std::sin(a), 2.0f * std::cos(a)});
        }
        col.sections[0].shapes.push_back(post);
        file = col.write();
        map.parse(file.data(), file.size());
        // The rope needs its map before the first update, and it keeps using this one, so the two
        // live in the same object.
        rope.bind(&map);
        ends = {0.0f, 2.6f, 0.0f, 0.0f, 3.0f};
        rope.update(CTovRope::kFastened, true, ends);
        // Each step turns her 0.05 radians at radius 3. The loop ends when the rope is full, or
        // after 400 steps, 20 radians or just over three turns. The last angle and ends stay
        // behind for swungTo.
        for (int step = 1; step <= 400 && rope.count < CTovRope::kMaxPoints; ++step) {
            angle = static_cast<float>(step) * 0.05f;
            ends.heroineX = 3.0f * std::sin(angle);
            ends.heroineY = 3.0f * std::cos(angle);
            rope.update(CTovRope::kFastened, false, ends);
        }
    }
    // Her position on the swing's side.
    TovRopeEnds swungTo(int side) const
    {
        // Works on a copy, so the wound state is left alone. The 0.004 radians either way move her
        // about 0.012 units at radius 3.
        TovRopeEnds at = ends;
        const float a = angle + (side ? 0.004f : -0.004f);
        at.heroineX = 3.0f * std::sin(a);
        at.heroineY = 3.0f * std::cos(a);
        return at;
    }

    std::vector<uint8_t> file;
    CTovFieldCol map;
    CTovRope rope;
    TovRopeEnds ends;
    float angle = 0.0f;
};

WoundLine& wound()
{
    // One wound line serves both benchmarks. They copy its rope before changing it.
    static WoundLine line;
    return line;
}

void stepEngine(benchmark::State& state)
{
    WoundLine& line = wound();
    CTovRopeMesh mesh;
    int side = 0;
    for (auto _ : state) {
        // A fresh copy each pass makes every step start from the same full rope; otherwise corners
        // could build up or come off between passes. The floor makes the same copy, so its cost is
        // in both figures.
        CTovRope rope = line.rope;
        // The flip gives side 1, then 0, then 1, so she is on the other side at each pass.
        benchmark::DoNotOptimize(rope.update(CTovRope::kFastened, false, line.swungTo(side ^= 1)));
        mesh.update(rope);
        benchmark::DoNotOptimize(mesh.strip().minus.data());
        benchmark::ClobberMemory();
    }
    state.counters["points"] = line.rope.count;
}

void stepFloor(benchmark::State& state)
{
    WoundLine& line = wound();
    std::array<float, CTovRopeMesh::kVertexCount * 5> from{}, to{};
    int side = 0;
    for (auto _ : state) {
        CTovRope rope = line.rope;
        const TovRopeEnds at = line.swungTo(side ^= 1);
        // Her end is the last point, moved by hand here because the floor doesn't call the rope's
        // update.
        rope.points[rope.count - 1].x = at.heroineX;
        rope.points[rope.count - 1].y = at.heroineY;
        // Walks the segments between neighbouring points: 16 points give 15 rays. The contact
        // queries skip point 0, which leaves the 14 corners.
        for (uint16_t i = 0; i + 1 < rope.count; ++i) {
            const TovRopePoint& p = rope.points[i];
            if (i > 0) {
                // A copy, so walking the contact along the shape doesn't alter the rope's point.
                TovColContact vertex = p.contact;
                float x, y;
                benchmark::DoNotOptimize(line.map.walkContact(vertex, p.side ? -1 : 1));
                benchmark::DoNotOptimize(line.map.getShapePointWorld(x, y, vertex));
                benchmark::DoNotOptimize(line.map.isSameChain(vertex, rope.points[i + 1].contact));
            }
            TovColRay ray;
            ray.startX = p.x;
            ray.startY = p.y;
            ray.endX = rope.points[i + 1].x;
            ray.endY = rope.points[i + 1].y;
            ray.startTime = 1.0f;
            ray.flags = TovColRay::kSkipEndPointEdges;
            // A negative shape means the point touches nothing, so there is no shape to skip. At a
            // corner the ray starts on the post itself, which is why that shape is left out.
            if (p.contact.shape >= 0)
                ray.skipShape = line.map.getShape(p.contact.section, p.contact.shape);
            TovColHit hit;
            benchmark::DoNotOptimize(line.map.raycast(hit, ray));
        }
        std::memcpy(to.data(), from.data(), sizeof(from));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(stepEngine)->Name("rope_step_14_corners/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(stepFloor)->Name("rope_step_14_corners/floor")->Unit(benchmark::kMicrosecond);
