// The heroine's steps (walking, a jump and its landing on a slope among a
// field's shapes) against the hit-map queries of the same steps called bare
// with the same arguments: the floor is what her queries cost alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/game/play/BenchMaps.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

constexpr int32_t kFrames = 120;

// Walking right, a jump at frame 40 held for 5 frames, then walking on.
uint16_t inputAt(int32_t frame)
{
    const uint16_t jump = frame >= 40 && frame < 45 ? CTovPlayer::kJump : 0;
    return uint16_t(CTovPlayer::kRight | jump);
}

struct Scene {
    Scene()
    {
        // The slope runs under the field's shapes, clear of them.
        qx::tools::ColBuilder col = qx::bench::fieldMap(1, 1999);
        col.bounds.bottom = -20.0f;
        col.sections[0].shapes.push_back({{{0.0f, -8.0f}, {300.0f, -2.5f}, {300.0f, -20.0f}, {0.0f, -20.0f}}, 0, 0xFFFFFFFFu});
        col.sections[0].objects.push_back({20.0f, -7.0f, {}, 2, 0});
        bytes = col.write();
        world->hitMap().parse(bytes.data(), bytes.size());
        // Where she is before each step, and the move her collision sweeps.
        player.setup({world.get()}, 0);
        for (int32_t frame = 0; frame < kFrames; ++frame) {
            const float x = player.x, y = player.y;
            player.update(inputAt(frame));
            moves.push_back({x, y, player.x, player.y});
        }
    }

    struct Move {
        float x0, y0, x1, y1;
    };
    std::vector<uint8_t> bytes;
    std::unique_ptr<CTovFieldWorld> world = std::make_unique<CTovFieldWorld>(nullptr, nullptr);
    CTovPlayer player;
    std::vector<Move> moves;
};

Scene& scene()
{
    static Scene s;
    return s;
}

void stepEngine(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        s.player.setup({s.world.get()}, 0);
        for (int32_t frame = 0; frame < kFrames; ++frame)
            s.player.update(inputAt(frame));
        benchmark::DoNotOptimize(s.player.x);
    }
}

void stepFloor(benchmark::State& state)
{
    Scene& s = scene();
    CTovFieldCol& map = s.world->hitMap();
    TovColPolygon polygon = s.player.polygon;
    for (auto _ : state) {
        for (const Scene::Move& m : s.moves) {
            map.fitBodyPolygon(m.x1, m.y1, polygon);
            // Her sweeps: on each hit the rest of the motion slides along
            // the surface met, as hers does.
            TovColRay ray;
            ray.box = &polygon;
            ray.startX = m.x0;
            ray.startY = m.y0;
            float dx = m.x1 - m.x0, dy = m.y1 - m.y0;
            ray.flags = TovColRay::kFieldWalls;
            for (int32_t sweep = 0; sweep < 8; ++sweep) {
                ray.endX = ray.startX + dx;
                ray.endY = ray.startY + dy;
                TovColHit hit;
                if (!map.sweepBox(hit, ray))
                    break;
                const float rest = 1.0f - hit.fraction;
                const float into = (dx * hit.normalX + dy * hit.normalY) * rest;
                dx = dx * rest - hit.normalX * into;
                dy = dy * rest - hit.normalY * into;
                ray.startX = hit.posX + hit.normalX * 0.001f;
                ray.startY = hit.posY + hit.normalY * 0.001f;
                ray.startTime = hit.time;
                ray.skipShape = map.getShape(hit.contact.section, hit.contact.shape);
            }
            benchmark::DoNotOptimize(ray.startX);
        }
    }
}

} // namespace

BENCHMARK(stepEngine)->Name("heroine_step_slope_2000_shapes/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(stepFloor)->Name("heroine_step_slope_2000_shapes/floor")->Unit(benchmark::kMicrosecond);
