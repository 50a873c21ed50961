// The manager's frame of 100 walkers on a 2,000-shape map (half of them
// updated, each sweeping its move and probing the ground ahead) against the
// same hit-map queries called bare, and the heroine's touch search over 300
// enemies against a plain box loop: the manager's own cost above the
// queries it makes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/enemy/CTovEnemyResource.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/collision/CTovFieldCol.h"
#include "tools/col/ColBuilder.h"

namespace {

using qx::tools::ColBuilder;

constexpr int32_t kShapes = 2000;
constexpr int32_t kWalkers = 100;
constexpr int32_t kTouchEnemies = 300;
constexpr float kStep = 0.05f;
constexpr float kGravity = 0.01f;
constexpr float kLookAhead = 0.3f;

TovColPolygon walkerOutline()
{
    TovColPolygon p;
    p.minX = -0.25f;
    p.maxX = 0.25f;
    p.maxY = 0.5f;
    p.vertexCount = 4;
    p.vertices[0] = {-0.25f, 0.5f};
    p.vertices[1] = {0.25f, 0.5f};
    p.vertices[2] = {0.25f, 0.0f};
    p.vertices[3] = {-0.25f, 0.0f};
    return p;
}

void walk(CTovEnemy* e)
{
    e->velocity = {e->facingLeft() ? -kStep : kStep, -kGravity};
    TovEnemyMoveResult result;
    const uint16_t flags = e->moveWithCollision(&result, e->fieldPolygon, TovColRay::kFieldWalls, 0.0f);
    if ((flags & (TovEnemyMoveResult::kWallLeft | TovEnemyMoveResult::kWallRight)) ||
        e->probeGround(kLookAhead, result, e->flags & CTovEnemy::kFacingLeft))
        e->flags ^= CTovEnemy::kFacingLeft;
    e->modelMatrix[12] = e->position.x;
    e->modelMatrix[13] = e->position.y;
}

// A floor of 2,000 one-unit blocks side by side, the walkers on it and a
// manager over them; half of the walkers are updated every frame.
struct WalkerField {
    WalkerField() : world(nullptr, nullptr)
    {
        ColBuilder col;
        col.bounds = {-1100.0f, -50.0f, 1100.0f, 50.0f};
        ColBuilder::Section section;
        for (int32_t i = 0; i < kShapes; ++i) {
            const float x0 = float(i) - kShapes / 2.0f;
            section.shapes.push_back({{{x0, 0.0f}, {x0 + 1.0f, 0.0f}, {x0 + 1.0f, -1.0f}, {x0, -1.0f}}, 0, 0xFFFFFFFFu});
        }
        col.sections.push_back(section);
        bytes = col.write();
        world.hitMap().parse(bytes.data(), bytes.size());
        manager.fieldWorld = &world;
        kind.fieldPolygon = walkerOutline();
        kind.procMove = walk;
        for (int32_t i = 0; i < kWalkers; ++i) {
            CTovEnemy* e = manager.createEnemyObject(0);
            e->init(&kind, float(i) * 7.3f - 350.0f, -0.0005f, uint16_t(i % 2), -1, 0, 0.0f, 0.0f, 0);
            e->alwaysUpdate = i % 2;
            manager.linkEnemy(e);
        }
    }

    std::vector<uint8_t> bytes;
    CTovFieldWorld world;
    CTovEnemyResource kind;
    CTovEnemyManager manager;
};

void updateEngine(benchmark::State& state)
{
    WalkerField field;
    for (auto _ : state)
        field.manager.update();
}

// The queries of an updated walker's frame: its sweep and the two ends of
// the ground edge ahead.
void updateFloor(benchmark::State& state)
{
    WalkerField field;
    CTovFieldCol& col = field.world.hitMap();
    std::vector<CTovEnemy*> walkers;
    for (CTovEnemy* e = field.manager.activeList; e; e = e->next) {
        if (e->alwaysUpdate)
            walkers.push_back(e);
    }
    const TovColPolygon outline = walkerOutline();
    for (auto _ : state) {
        for (CTovEnemy* e : walkers) {
            TovColRay ray;
            ray.box = &outline;
            ray.startX = e->position.x;
            ray.startY = e->position.y;
            ray.endX = e->position.x + kStep;
            ray.endY = e->position.y - kGravity;
            ray.flags = TovColRay::kFieldWalls;
            TovColHit hit;
            benchmark::DoNotOptimize(col.sweepBox(hit, ray));
            TovColContact b = hit.contact;
            float ax, ay, bx, by;
            benchmark::DoNotOptimize(col.getShapePointWorld(ax, ay, hit.contact));
            benchmark::DoNotOptimize(col.walkContact(b, 1) && col.getShapePointWorld(bx, by, b));
        }
    }
}

// 300 bodies in a row, none touching the box: the search walks them all.
struct TouchField {
    TouchField()
    {
        kind.stdCollPar = {0.0f, 0.25f, 0.25f, 0.25f};
        for (int32_t i = 0; i < kTouchEnemies; ++i) {
            CTovEnemy* e = manager.createEnemyObject(0);
            e->init(&kind, float(i), 0.0f, 0, -1, 0, 0.0f, 0.0f, 0);
            manager.linkEnemy(e);
        }
    }

    CTovEnemyResource kind;
    CTovEnemyManager manager;
    const TovEnemyBox box{-10.0f, 0.0f, 0.3f, 0.5f};
};

void touchEngine(benchmark::State& state)
{
    TouchField field;
    for (auto _ : state)
        benchmark::DoNotOptimize(field.manager.findTouchingEnemy(field.box, nullptr));
}

void touchFloor(benchmark::State& state)
{
    TouchField field;
    std::vector<TovEnemyBox> boxes;
    for (const CTovEnemy* e = field.manager.activeList; e; e = e->next)
        boxes.push_back(e->bodyBox);
    for (auto _ : state) {
        const TovEnemyBox* found = nullptr;
        for (const TovEnemyBox& b : boxes) {
            if (std::fabs(b.x - field.box.x) <= b.halfWidth + field.box.halfWidth &&
                std::fabs(b.y - field.box.y) <= b.halfHeight + field.box.halfHeight) {
                found = &b;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}

} // namespace

BENCHMARK(updateEngine)->Name("enemy_manager_update_100_walkers/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(updateFloor)->Name("enemy_manager_update_100_walkers/floor")->Unit(benchmark::kMicrosecond);
BENCHMARK(touchEngine)->Name("enemy_find_touching_300/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(touchFloor)->Name("enemy_find_touching_300/floor")->Unit(benchmark::kMicrosecond);
