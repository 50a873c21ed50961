// The world pass over a full list of 4096 nodes (mixed queues and cull
// modes, a third translucent, draws that do nothing) against a
// std::stable_sort of the same (key, address) pairs and a plain loop over
// the same draws.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/RGraphicContext.h"
#include "engine/scene/RWorldNode.h"

namespace {

// A world with its camera and a fixed set of nodes. context is declared first, so it exists before
// the world and is destroyed after it.
struct Scene {
    Scene()
    {
        context.planarShadow().passMask = 1;
        camera->setPositionXYZ(0, 0, 50);
        world->setCamera(camera);
        world->addChild(camera.get());
        camera->setVisible(true);
        // A constant seed gives the same sequence of numbers in every run, so timings can be
        // compared.
        uint32_t seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            // Takes bits 8 to 23 and divides by 65536, which gives a value from 0 up to but not
            // including 1. The low bits of such a generator repeat quickly and are left out.
            return float((seed >> 8) & 0xFFFF) / 65536.0f;
        };
        // Starting at 2 makes kListCapacity - 2 nodes, next to the world and the camera, which are
        // nodes as well.
        for (uint32_t i = 2; i < RWorldNode::kListCapacity; ++i) {
            RNode* node = new RNode;
            node->setVisible(true);
            // The remainders mix the settings over the list. Cull mode and blending both go by i %
            // 3, so the blended nodes are exactly those with cull mode 0.
            node->setRenderingId(int32_t(i % 4));
            node->setCullMode(int32_t(i % 3));
            node->setRenderGroup(int32_t(i % 16));
            if (i % 3 == 0)
                node->setBlendMode(1, 255);
            node->setPositionXYZ(next() * 200 - 100, next() * 200 - 100, next() * 200 - 100);
            world->addChild(node);
        }
        // The list is collected once here and treeChanged is cleared afterwards. The benchmarks
        // call only drawVisibleNodes, so walking the tree is not part of what they ask for.
        world->collectVisible(*world);
        world->treeChanged = false;
    }

    RGraphicContext context;
    rs_ptr<RWorldNode> world{new RWorldNode};
    rs_ptr<RCameraNode> camera{new RCameraNode};
};

void passEngine(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        scene.world->drawVisibleNodes();
        benchmark::DoNotOptimize(scene.world->getDrawnCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * scene.world->getNodeCount());
}

void passReference(benchmark::State& state)
{
    Scene scene;
    // One engine pass runs before any renderKey is read, so the pairs start from the keys as they
    // stand after a pass.
    scene.world->drawVisibleNodes();
    std::vector<std::pair<uint64_t, RNode*>> pairs;
    for (uint32_t i = 0; i < scene.world->getNodeCount(); ++i)
        pairs.emplace_back(scene.world->getNode(i)->renderKey, scene.world->getNode(i));
    for (auto _ : state) {
        // Reads every key afresh, as the node may have a new one. The pairs keep their order from
        // the last iteration, so later sorts start from a list that is already ordered if the keys
        // are unchanged.
        for (auto& pair : pairs)
            pair.first = pair.second->renderKey;
        // Equal keys are ordered by address, so the result does not depend on the order before the
        // sort.
        std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first
                                      : reinterpret_cast<uintptr_t>(a.second) < reinterpret_cast<uintptr_t>(b.second);
        });
        uint32_t drawn = 0;
        // Calls render() on every node in sorted order and counts those that return true; using
        // the count keeps the loop from being removed.
        for (auto& pair : pairs)
            drawn += pair.second->render() ? 1 : 0;
        benchmark::DoNotOptimize(drawn);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pairs.size()));
}

}

BENCHMARK(passEngine)->Name("world_pass_4096/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(passReference)->Name("world_pass_4096/reference")->Unit(benchmark::kMicrosecond);
