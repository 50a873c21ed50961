// World matrices of a 1000-node tree five levels deep, after the leaves
// move and after the root moves, against a plain recursive multiply of
// precomputed local matrices over the same tree.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/RMatrix34.h"
#include "engine/scene/RNode.h"

namespace {

// A power of two is not needed here: the four full levels of this tree end at index 258 and the
// remaining 741 nodes are leaves.
constexpr int kNodes = 1000;
constexpr int kBranching = 6;

struct Tree {
    // Node i and parents[i] are pushed together, so both vectors share one index. A parent's index
    // is smaller than its child's, so the parent exists when addChild runs.
    Tree()
    {
        // Breadth first: levels of 1, 6, 36 and 216 nodes, then the leaves
        // spread over the last level.
        nodes.push_back(rs_ptr<RNode>(new RNode));
        // The root has no parent. The reference loop starts at 1, so this -1 is not used as an
        // index.
        parents.push_back(-1);
        for (int i = 1; i < kNodes; ++i) {
            // Node 258 gets (258 - 1) / 6 = 42, the last node of the 36-node level. Leaves cycle
            // through nodes 43 to 258: leaf 259 goes to 43, leaf 474 to 258, and leaf 475 to 43
            // again.
            const int parent = i < 259 ? (i - 1) / kBranching : 43 + (i - 259) % 216;
            rs_ptr<RNode> node(new RNode);
            node->setPositionXYZ(float(i % 7), float(i % 5), float(i % 3));
            node->setRotationXYZ(0.1f * float(i % 4), 0.2f, 0.0f);
            nodes[size_t(parent)]->addChild(node.get());
            nodes.push_back(node);
            parents.push_back(parent);
        }
        for (int i = 259; i < kNodes; ++i)
            leaves.push_back(nodes[size_t(i)].get());
        // Asks for each world matrix once, so that first-time work falls into set-up and not into
        // the timed loop.
        for (const rs_ptr<RNode>& n : nodes)
            n->getWorldMatrix();
    }

    void refresh()
    {
        for (const rs_ptr<RNode>& n : nodes)
            benchmark::DoNotOptimize(n->getWorldMatrix());
    }

    std::vector<rs_ptr<RNode>> nodes;
    std::vector<int> parents;
    // Plain pointers into nodes, which holds the references; they are valid while nodes is
    // unchanged.
    std::vector<RNode*> leaves;
};

void leavesEngine(benchmark::State& state)
{
    Tree tree;
    float step = 0;
    for (auto _ : state) {
        // A new x in each iteration, so the position set differs from the one before.
        step += 1;
        for (RNode* leaf : tree.leaves)
            leaf->setPositionXYZ(step, 0, 0);
        tree.refresh();
    }
}

void rootEngine(benchmark::State& state)
{
    Tree tree;
    float step = 0;
    for (auto _ : state) {
        step += 1;
        // Only the root is touched, yet the world matrix of every other node depends on it.
        tree.nodes[0]->setPositionXYZ(step, 0, 0);
        tree.refresh();
    }
}

// world = parent * local, written out.
void multiply(float* out, const float* a, const float* b)
{
    // Matrices are three rows of four floats with an implied last row of 0 0 0 1, so row[3], the
    // parent's translation, is added in column 3 only. out must not overlap a or b, since row is
    // still read after out has been written.
    for (int r = 0; r < 3; ++r) {
        const float* row = a + 4 * r;
        for (int c = 0; c < 4; ++c)
            out[4 * r + c] = row[0] * b[c] + row[1] * b[4 + c] + row[2] * b[8 + c] + (c == 3 ? row[3] : 0.0f);
    }
}

void plainMultiply(benchmark::State& state)
{
    Tree tree;
    std::vector<RMatrix34> local(kNodes), world(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        local[size_t(i)].setRotation(tree.nodes[size_t(i)]->rotation);
        const RVector3 p = tree.nodes[size_t(i)]->position;
        // Elements 3, 7 and 11 are the last column of the three rows, the translation. The tree
        // sets no scale, so rotation and position make up the whole local matrix.
        local[size_t(i)].m[3] = p.x;
        local[size_t(i)].m[7] = p.y;
        local[size_t(i)].m[11] = p.z;
    }
    float step = 0;
    for (auto _ : state) {
        step += 1;
        local[0].m[3] = step;
        // Parents come before their children in breadth-first order.
        world[0] = local[0];
        for (int i = 1; i < kNodes; ++i)
            multiply(world[size_t(i)].m, world[size_t(tree.parents[size_t(i)])].m, local[size_t(i)].m);
        benchmark::DoNotOptimize(world.data());
    }
}

}

BENCHMARK(leavesEngine)->Name("transform_leaves_move/engine")->Unit(benchmark::kMicrosecond);
// The reference recomputes all 1000 matrices whatever has moved, so one function serves both
// comparisons.
BENCHMARK(plainMultiply)->Name("transform_leaves_move/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(rootEngine)->Name("transform_root_moves/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(plainMultiply)->Name("transform_root_moves/reference")->Unit(benchmark::kMicrosecond);
