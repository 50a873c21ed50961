// Reading a 300-record enemy table against parsing the same text with the
// engine's JSON reader alone, and 100 enemies' frame with an empty move
// routine against calling that routine through the kind record: the frame's
// own cost above its routine.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/data/RJsonUtil.h"
#include "engine/data/RJsonWriter.h"
#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/enemy/CTovEnemyResource.h"
#include "game/play/CTovFieldWorld.h"
#include "tests/support/EnemySetupBuilder.h"

namespace {

using qx::test::EnemySetupBuilder;

constexpr int32_t kRecords = 300;
constexpr int32_t kEnemies = 100;

// The lambda fills a function-local static, so the 300 records are built and written once, on the
// first call. Both set-up benchmarks call this ahead of their timed loops: they read the same
// block, and building it never counts in the timing.
const rs_ptr<RMemBlock>& tableText()
{
    static const rs_ptr<RMemBlock> text = [] {
        EnemySetupBuilder table;
        for (int32_t id = 0; id < kRecords; ++id) {
            RJsonValue r = table.add(id);
            r.set(u"name", RJsonValue(u"creature"));
            r.set(u"iStat", RJsonValue(1));
            // Runs through -1, 0 and 1 as id rises: id 0 gives -1, id 1 gives 0, id 2 gives 1, and
            // id 3 starts again at -1.
            r.set(u"iSplashType", RJsonValue(id % 3 - 1));
            r.set(u"fSetScale", RJsonValue(0.25f));
            r.set(u"fSetHP", RJsonValue(120.0f));
            r.set(u"fRopeAccBias", RJsonValue(0.5f));
            r.set(u"iAttackDamage", RJsonValue(10));
            EnemySetupBuilder::paths(r, {{u"/Enemy/k/", u"/Enemy/k/k.rxmodel", u"/Enemy/k/k.rxscene",
                                          u"/Enemy/k/k.rxanima"}});
            EnemySetupBuilder::numbers(r, u"StdCollPar", {0.0f, 0.5f, 0.4f, 0.5f});
            EnemySetupBuilder::numbers(r, u"LureCollPar", {0.0f, 0.5f, 0.6f, 0.6f});
            EnemySetupBuilder::numbers(r, u"FldCollPar", {-0.4f, 0.0f, 0.4f, 1.0f});
            EnemySetupBuilder::numbers(r, u"PiyoPos", {0.0f, 1.2f, 0.0f});
            // Each record names the next id, then -1; the last one, 299, names 300, which no
            // record added here has.
            EnemySetupBuilder::integers(r, u"pRelatedID", {id + 1, -1});
            EnemySetupBuilder::text(r, u"shaderID", u"bone_shader");
            EnemySetupBuilder::text(r, u"pProcSetup", u"SetupKingyo");
            EnemySetupBuilder::text(r, u"pProcMove", u"MoveKingyo");
            EnemySetupBuilder::text(r, u"pProcMoveDown", u"MoveKingyoDownHook");
            EnemySetupBuilder::text(r, u"pProcMoveHook", u"MoveKingyoDownHook");
            EnemySetupBuilder::text(r, u"pCBTouched", u"TouchBubble");
        }
        return RJsonWriter::writeFile(table.root(), RTextEncoding::UTF8, false, u"\n", std::nullopt, false, false);
    }();
    return text;
}

void setupEngine(benchmark::State& state)
{
    const rs_ptr<RMemBlock>& text = tableText();
    // One loader serves the whole run, so from the second iteration on it reads into an object
    // that has been filled before.
    TovEnemyLoader loader;
    for (auto _ : state) {
        loader.readSetup(text);
        benchmark::DoNotOptimize(loader.kindCount());
    }
}

void setupReference(benchmark::State& state)
{
    const rs_ptr<RMemBlock>& text = tableText();
    for (auto _ : state) {
        // The tree leaves scope inside the loop, so its teardown is timed along with the parse.
        const RJsonValue root = RJsonUtil::parse(text);
        benchmark::DoNotOptimize(root.count());
    }
}

int32_t g_moves = 0;
void countMove(CTovEnemy*)
{
    // Gives the call an effect the compiler must keep, at next to no cost. Both update benchmarks
    // call this same routine, so its cost cancels out when they are compared.
    benchmark::DoNotOptimize(++g_moves);
}

void updateEngine(benchmark::State& state)
{
    CTovFieldWorld world(nullptr, nullptr);
    CTovEnemyManager manager;
    manager.fieldWorld = &world;
    CTovEnemyResource kind;
    kind.procMove = countMove;
    // Declared last so that it is destroyed first: the enemies hold plain pointers to the manager
    // and the kind, which must outlive them.
    std::vector<std::unique_ptr<CTovEnemy>> enemies;
    for (int32_t i = 0; i < kEnemies; ++i) {
        enemies.push_back(std::make_unique<CTovEnemy>());
        enemies.back()->manager = &manager;
        enemies.back()->init(&kind, float(i), 0.0f, 0, -1, 0, 0.0f, 0.0f, 0);
    }
    for (auto _ : state) {
        for (const auto& enemy : enemies)
            enemy->update();
    }
}

void updateFloor(benchmark::State& state)
{
    // These enemies skip init and get no manager, since the loop reads nothing but their resource
    // pointer. It keeps the two pointer loads and the indirect call, so the engine time less this
    // one is the cost of update() itself.
    CTovEnemyResource kind;
    kind.procMove = countMove;
    std::vector<std::unique_ptr<CTovEnemy>> enemies;
    for (int32_t i = 0; i < kEnemies; ++i) {
        enemies.push_back(std::make_unique<CTovEnemy>());
        enemies.back()->resource = &kind;
    }
    for (auto _ : state) {
        for (const auto& enemy : enemies)
            enemy->resource->procMove(enemy.get());
    }
}

} // namespace

BENCHMARK(setupEngine)->Name("enemy_setup_300_records/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(setupReference)->Name("enemy_setup_300_records/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(updateEngine)->Name("enemy_update_100/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(updateFloor)->Name("enemy_update_100/floor")->Unit(benchmark::kMicrosecond);
