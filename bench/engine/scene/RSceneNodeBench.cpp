// Name look-ups in a 300-node scene against a hash map over the same names,
// and a three-layer animation update of 30 models of 50 animated nodes
// against writing the same keys straight into the nodes.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/RAnimationAdditive.h"
#include "tests/engine/scene/SceneNodeFixture.h"

namespace {

using namespace RNodeUtil;

constexpr int kSceneNodes = 300;
constexpr int kModels = 30;
constexpr int kTracks = 50;
// Two seconds of keys at the 60 frames per second that the reference plays.
constexpr uint32_t kKeys = 120;

// nameOf(7) gives "joint_7". Digits are ASCII, so widening each char is enough. Scene nodes and
// animation tracks both take their names from here, which is how they match.
std::u16string nameOf(int i)
{
    std::u16string name = u"joint_";
    for (const char c : std::to_string(i))
        name.push_back(char16_t(c));
    return name;
}

// Item i is named nameOf(i), so a track number also serves as an index into the items.
std::vector<scenetest::Item> namedItems(int count)
{
    std::vector<scenetest::Item> items;
    for (int i = 0; i < count; ++i)
        items.push_back({nameOf(i), scenetest::plainNode()});
    return items;
}

void findNodeEngine(benchmark::State& state)
{
    const std::vector<scenetest::Item> items = namedItems(kSceneNodes);
    const scenetest::BuiltScene built = scenetest::buildScene(items);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(built.scene->findNode(items[i].name));
        // Goes through the names in turn, so the result is an average over all positions in the
        // scene and not the cost of one lucky node.
        i = (i + 1) % items.size();
    }
}

void findNodeReference(benchmark::State& state)
{
    const std::vector<scenetest::Item> items = namedItems(kSceneNodes);
    std::unordered_map<std::u16string, rs_ptr<RNode>> map;
    for (const scenetest::Item& item : items)
        map.emplace(item.name, item.node);
    size_t i = 0;
    for (auto _ : state) {
        const auto found = map.find(items[i].name);
        // Copying into an rs_ptr makes the reference pay for taking a counted reference, beyond
        // the bare look-up.
        benchmark::DoNotOptimize(rs_ptr<RNode>(found != map.end() ? found->second : nullptr));
        i = (i + 1) % items.size();
    }
}

// A track whose every key differs from the one before, so that each
// frame writes every node.
rs_ptr<RAnimaOfNode> movingTrack(int layer, int track)
{
    rs_ptr<RAnimaOfNode> t(new RAnimaOfNode);
    for (uint32_t k = 0; k < kKeys; ++k) {
        // Layer 1, track 2, key 3 gives 3 + 0.25 + 0.02 = 3.27, so x is 3.27, the y rotation
        // 0.0327 and the z scale 1.00327. The whole part comes from the key, so neighbouring keys
        // always differ.
        const float f = float(k) + float(layer) * 0.25f + float(track) * 0.01f;
        t->keys.push_back({RVector3(f, 0, 0), RVector3(0, f * 0.01f, 0), RVector3(1, 1, 1 + f * 0.001f)});
    }
    return t;
}

// Thirty scenes of 50 nodes, each with its own three adapters and one additive set. The three
// prototypes, one per layer, are shared by all scenes.
struct Models {
    Models()
    {
        // The prototypes must be complete before the models are made, as each adapter is bound to
        // one of them.
        for (int layer = 0; layer < 3; ++layer) {
            std::vector<std::pair<std::u16string, rs_ptr<RAnimaOfNode>>> tracks;
            for (int t = 0; t < kTracks; ++t)
                tracks.push_back({nameOf(t), movingTrack(layer, t)});
            prototypes.push_back(scenetest::prototypeOf(tracks, 2));
        }
        for (int m = 0; m < kModels; ++m) {
            // Kept for the reference, which writes to the nodes through these items.
            items.push_back(namedItems(kTracks));
            scenes.push_back(scenetest::buildScene(items.back()));
            rs_ptr<RAnimationAdditive> set(new RAnimationAdditive);
            for (int layer = 0; layer < 3; ++layer) {
                rs_ptr<RAnimationAdapter> a(new RAnimationAdapter);
                // Each scene needs adapters of its own, because an adapter is bound to the nodes
                // of one scene.
                a->bind(u"layer", prototypes[size_t(layer)], *scenes.back().scene);
                adapters.push_back(a);
            }
            // adapters is one flat list, and the last three entries are those just made for this
            // model: entries 3m to 3m + 2 for model m.
            set->setAdapter0(adapters[adapters.size() - 3]);
            set->setAdapter1(adapters[adapters.size() - 2]);
            set->setAdapter2(adapters[adapters.size() - 1]);
            sets.push_back(set);
        }
    }

    std::vector<std::vector<scenetest::Item>> items;
    std::vector<scenetest::BuiltScene> scenes;
    std::vector<rs_ptr<RAnimaPrototype>> prototypes;
    std::vector<rs_ptr<RAnimationAdapter>> adapters;
    std::vector<rs_ptr<RAnimationAdditive>> sets;
};

void additiveEngine(benchmark::State& state)
{
    Models models;
    for (auto _ : state) {
        for (const rs_ptr<RAnimationAdditive>& set : models.sets)
            set->update();
    }
}

void additiveReference(benchmark::State& state)
{
    // The same scenes and keys as the engine run, but the sets are never updated, so only the
    // direct writes are measured.
    Models models;
    float time = 0.0f;
    for (auto _ : state) {
        // Plays at 60 keys per second and starts again after the last: at 2.5 seconds, 150 % 120
        // gives key 30.
        const uint32_t frame = uint32_t(60.0f * time) % kKeys;
        for (const std::vector<scenetest::Item>& items : models.items) {
            // Each layer overwrites the one before, so a node ends with the third layer's key.
            // Nothing is blended; the loop only makes the same number of writes, 30 x 3 x 50 =
            // 4500 a frame.
            for (const rs_ptr<RAnimaPrototype>& p : models.prototypes) {
                for (int t = 0; t < kTracks; ++t) {
                    const RAnimaOfNode::Key& key = p->tracks[size_t(t)].track->keys[frame];
                    RNode& node = *items[size_t(t)].node;
                    node.setPosition(key.position);
                    node.setRotation(key.rotation);
                    node.setScale(key.scale);
                }
            }
        }
        time += 1.0f / 60.0f;
    }
}

}

BENCHMARK(findNodeEngine)->Name("scene_find_node/engine");
BENCHMARK(findNodeReference)->Name("scene_find_node/reference");
BENCHMARK(additiveEngine)->Name("animation_additive_30x3x50/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(additiveReference)->Name("animation_additive_30x3x50/reference")->Unit(benchmark::kMicrosecond);
