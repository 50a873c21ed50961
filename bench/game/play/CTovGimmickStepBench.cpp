// One gimmick step of a field's 40 gimmicks (doors, exits and four waters)
// with the water contacts of the heroine and 30 creatures, against a bare
// loop testing the same points against the same boxes.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "game/play/CTovFieldWorld.h"
#include "game/play/TovPlayContext.h"
#include "game/play/gimmick/CTovGimmickManager.h"
#include "game/play/gimmick/TovWaterContact.h"
#include "game/play/heroine/CTovPlayer.h"
#include "tools/col/ColBuilder.h"

namespace {

using Col = qx::tools::ColBuilder;

// Times a gimmick step on a small map built in memory against plain box tests. GimmickField writes
// the map, parses it into a world, loads the gimmicks from it and places the bodies. Both
// benchmarks share that one object, and the floor reads the box lists kept while the map was
// written. The 31 bodies are the heroine and 30 creatures.
constexpr int kBodies = 31;
constexpr int kDoors = 18;
constexpr int kExits = 18;
constexpr int kWaters = 4;

struct Box {
    float x, y, halfWidth, halfHeight;
};

// The half sizes go into the first two float slots and the rest keep their defaults.
Col::Object object(uint16_t kind, const Box& box, uint16_t param)
{
    Col::Object o;
    o.kind = kind;
    o.x = box.x;
    o.y = box.y;
    o.floats[0] = box.halfWidth;
    o.floats[1] = box.halfHeight;
    o.param = param;
    return o;
}

struct GimmickField {
    GimmickField()
    {
        Col col;
        col.bounds = {0.0f, 0.0f, 300.0f, 100.0f};
        col.sections.resize(4);
        // The remainder spreads the objects over the four sections: 18 doors give 5, 5, 4 and 4.
        // Doors have no size and are not kept in a list, so the floor doesn't test them.
        for (int i = 0; i < kDoors; ++i)
            col.sections[size_t(i % 4)].objects.push_back(object(0, {10.0f + 15.0f * float(i), 5.0f, 0, 0}, 0));
        for (int i = 0; i < kExits; ++i) {
            exits.push_back({15.0f + 15.0f * float(i), 80.0f, 1.0f, 2.0f});
            col.sections[size_t(i % 4)].objects.push_back(object(10, exits.back(), 0x0101));
        }
        for (int i = 0; i < kWaters; ++i) {
            waters.push_back({40.0f + 60.0f * float(i), 20.0f, 10.0f, 5.0f});
            col.sections[size_t(i)].objects.push_back(object(34, waters.back(), 1));
        }
        // The bytes stay in a member declared before world, so they outlive the map parsed from
        // them.
        file = col.write();
        world.hitMap().parse(file.data(), file.size());
        // Comes after the parse, so the world's map is filled when the gimmicks load.
        gimmicks.load({&world, nullptr, &heroine, nullptr, &gimmicks});
        heroine.x = 40.0f;
        heroine.y = 22.0f;
        for (int i = 0; i < kBodies; ++i) {
            contacts[size_t(i)] = {&world, &gimmicks};
            auto& m = matrices[size_t(i)];
            m[0] = m[5] = m[10] = m[15] = 1.0f;
            // Slots 12 and 13 hold the translation of an otherwise identity matrix. Bodies stand
            // from x 5 to 290, the odd ones at y 18, within the waters' 15 to 25, and the even
            // ones above at y 40. Body 3, at x 33.5, is in the first water, which spans 30 to 50.
            m[12] = 5.0f + 9.5f * float(i);
            m[13] = i % 2 ? 18.0f : 40.0f;
        }
    }

    std::vector<uint8_t> file;
    CTovFieldWorld world{nullptr, nullptr};
    CTovPlayer heroine;
    CTovGimmickManager gimmicks;
    std::vector<Box> exits;
    std::vector<Box> waters;
    std::array<TovWaterContact, kBodies> contacts{};
    std::array<std::array<float, 16>, kBodies> matrices{};
};

GimmickField& field()
{
    // Built on the first call and never moved, which the contacts need because they hold pointers
    // to its world and gimmicks.
    static GimmickField f;
    return f;
}

// Edges count as inside.
bool inside(const Box& b, float x, float y)
{
    return std::fabs(x - b.x) <= b.halfWidth && std::fabs(y - b.y) <= b.halfHeight;
}

void stepEngine(benchmark::State& state)
{
    GimmickField& f = field();
    for (auto _ : state) {
        f.gimmicks.updateAll();
        for (int i = 0; i < kBodies; ++i)
            benchmark::DoNotOptimize(f.contacts[size_t(i)].update(0.0f, f.matrices[size_t(i)].data(), 1));
        benchmark::ClobberMemory();
    }
}

void stepFloor(benchmark::State& state)
{
    GimmickField& f = field();
    for (auto _ : state) {
        int hits = 0;
        for (const Box& b : f.exits)
            hits += inside(b, f.heroine.x, f.heroine.y);
        for (const Box& b : f.waters)
            hits += inside(b, f.heroine.x, f.heroine.y);
        for (int i = 0; i < kBodies; ++i) {
            const auto& m = f.matrices[size_t(i)];
            // Tests every body against every water, 31 times 4 or 124 tests a step, with no early
            // exit on a hit.
            for (const Box& b : f.waters)
                hits += inside(b, m[12], m[13]);
        }
        benchmark::DoNotOptimize(hits);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(stepEngine)->Name("gimmickStep/engine");
BENCHMARK(stepFloor)->Name("gimmickStep/floor");
