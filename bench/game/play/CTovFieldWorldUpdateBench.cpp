// A field world's step with 200 scene emitters, half of them in view, and
// 30 playing effects, against a loop that reads the same emitters' world
// matrices and sets their pause itself: the floor of the emitter test, not
// a peer. Run under xvfb-run (emitters build GL buffers).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/fs/RFileSystem.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "engine/scene/RWorldNode.h"
#include "game/app/EffectLoader.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/TovFieldLoader.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/PlayDataTree.h"
#include "tests/support/TempDir.h"
#include "tools/model/EffectRscnWriter.h"

namespace {

// Builds a field world from generated scene files in a temporary folder, then times it in two
// ways. Each benchmark makes its own Field, whose constructor writes the scene, loads one effect
// kind, sets the world up and spawns the effects. The engine run calls the world's whole update,
// while the floor run repeats just the view test on the same emitters. Nothing is timed unless the
// Field reports ready, so a partly built world gives no figure.
constexpr int32_t kEmitters = 200;
constexpr int32_t kEffects = 30;
// Runs until released, so the effects stay for the whole run.
constexpr int32_t kEffectKind = 33;

struct Field {
    qx::test::TempDir dir;
    // Read before the constructor body changes the working directory, so the destructor can go
    // back to it.
    std::filesystem::path previous = std::filesystem::current_path();
    RFileSystem fs;
    rs_ptr<EffectLoader> loader = new EffectLoader();
    rs_ptr<RWorldNode> world = new RWorldNode();
    rs_ptr<RCameraNode> camera = new RCameraNode();
    std::unique_ptr<CTovFieldWorld> field;
    RVector3 effectPosition;
    bool ready = false;

    Field()
    {
        std::filesystem::current_path(dir.path());
        std::filesystem::create_directories(dir.path() / "fsroot");
        // Each early return leaves ready false. The constructor still completes, so the destructor
        // runs and restores the working directory.
        if (!fs.initialize())
            return;
        qx::test::PlayDataTree tree(dir.path() / "fsroot");
        RJsonValue record;
        record.setTable();
        record.set(u"id", RJsonValue(int32_t(1)));
        record.set(u"fieldFolder", RJsonValue(u"f01/"));
        RJsonValue scenes;
        scenes.setArray();
        scenes.push(RJsonValue(u"emitters.rxscene"));
        record.set(u"sceneRscn", scenes);
        tree.writeFieldSetup({record});
        std::vector<qx::test::PlayDataTree::SceneNode> nodes;
        for (int32_t k = 0; k < kEmitters; ++k) {
            // Even emitters run from x -17 to 16.66 (k = 198) and odd ones from 31 to 229. Around
            // a target at x 0 the even half falls in the 18 unit window and the odd half outside.
            const float x = k % 2 == 0 ? -17.0f + float(k) * 0.17f : 30.0f + float(k);
            nodes.push_back({u"e", {x, 0.0f, 0.0f}, true});
        }
        tree.writeScene("/spec_win/Fld/f01/emitters.rxscene", nodes);
        if (!EffectRscnWriter::writeAll(dir.path() / "fsroot", {EffectLoader::effectTable()[kEffectKind].path}))
            return;
        loader->startLoad(kEffectKind);
        // The load finishes over several polls, so the constructor waits here before anything
        // spawns the kind.
        while (!loader->pollLoad(kEffectKind, nullptr))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));

        rs_ptr<TovFieldLoader> list = new TovFieldLoader();
        list->load();
        TovFieldLoader::setInstance(list);
        world->setCamera(camera);
        field = std::make_unique<CTovFieldWorld>(world.get(), loader.get());
        // The emitter count is checked too, so a scene that loaded only in part can't pass as 200
        // emitters.
        if (field->setup(1) != CTovFieldWorld::kSetupDone || field->emitters().size() != size_t(kEmitters))
            return;
        for (int32_t k = 0; k < kEffects; ++k) {
            if (!field->effects().spawn(kEffectKind, effectPosition, false, 1.0f))
                return;
        }
        ready = true;
    }
    ~Field()
    {
        // The world goes first because it was given raw pointers to the loader and the scene
        // world. The directory is restored before dir, the first member and so the last destroyed,
        // goes away.
        field.reset();
        TovFieldLoader::setInstance(nullptr);
        loader = nullptr;
        fs.shutdown();
        std::filesystem::current_path(previous);
    }
};

// The field, or null (the run skipped) without a GL context or when it did
// not build.
std::unique_ptr<Field> openField(benchmark::State& state)
{
    if (!qx::test::GlTestContext::open()) {
        state.SkipWithError("no GL context");
        return nullptr;
    }
    auto field = std::make_unique<Field>();
    if (!field->ready) {
        state.SkipWithError("the field did not build");
        return nullptr;
    }
    return field;
}

void updateEngine(benchmark::State& state)
{
    const std::unique_ptr<Field> f = openField(state);
    if (!f)
        return;
    for (auto _ : state) {
        f->field->update();
        benchmark::ClobberMemory();
    }
    // Counted after the timing, so the report shows whether all 30 effects were still playing at
    // the end.
    state.counters["effects"] = double(f->field->effects().activeCount(kEffectKind));
}

void updateFloor(benchmark::State& state)
{
    const std::unique_ptr<Field> f = openField(state);
    if (!f)
        return;
    std::vector<RParticleEmitterNode*> emitters;
    // Done before the timing. The raw pointers stay good as long as f keeps the world and its
    // nodes, and the unchecked cast relies on the list holding emitter nodes only.
    for (const RWeakPtr<RNode>& weak : f->field->emitters())
        emitters.push_back(static_cast<RParticleEmitterNode*>(weak.lock().get()));
    const RVector3& target = f->camera->getTargetPoint();
    for (auto _ : state) {
        for (RParticleEmitterNode* e : emitters) {
            const RVector3 at = e->getWorldMatrix().getTranslation();
            // The low edges are inside and the high edges outside: with the target at 0, an
            // emitter at x -18 runs and one at x 18 is paused.
            e->paused = !(target.x - 18.0f <= at.x && at.x < target.x + 18.0f && target.y - 12.0f <= at.y &&
                          at.y < target.y + 10.0f);
        }
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(updateEngine)->Name("field_world_update_200_emitters_30_effects/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(updateFloor)->Name("field_world_update_200_emitters_30_effects/floor")->Unit(benchmark::kMicrosecond);
