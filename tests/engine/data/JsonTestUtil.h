#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"

namespace qx::test {

// A heap block holding exactly these bytes.
rs_ptr<RMemBlock> blockOf(const void* bytes, size_t size);
rs_ptr<RMemBlock> blockOf(const std::string& bytes);
rs_ptr<RMemBlock> blockOf(const std::vector<uint8_t>& bytes);

// UTF-16 text as UTF-8, for assertion messages and comparisons.
std::string utf8(const std::u16string& text);
// UTF-16 text encoded as UTF-16LE or UTF-16BE bytes.
std::string utf16Bytes(const std::u16string& text, bool bigEndian);

// Deep equality of two trees, owned or packed; reals compare by bits.
bool jsonEqual(const RJsonValue& a, const RJsonValue& b);
// A readable form of a tree for failure messages.
std::string describe(const RJsonValue& v);

// inner wrapped in that many arrays of one element each.
RJsonValue nestedArrays(int levels, RJsonValue inner);

// A random tree of every kind whose text form reads back exactly: reals are
// quarters, strings hold no lone surrogate, binaries are not empty, and no
// key is "$binary".
RJsonValue randomTree(std::mt19937& rng, int depth);

} // namespace qx::test
