#pragma once

#include <vector>

class RNode;

// Pairs the nodes of a subtree being copied with their copies: entry i of
// copies is the copy of entry i of sources, null until cloneTree makes it.
// It holds no references.
struct RNodeCloneMap {
    std::vector<RNode*> copies;
    std::vector<RNode*> sources;
};
