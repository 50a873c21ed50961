/*
 * Turns document words into numbers by scanning small constant tables from the top. A word that is
 * not found gives the table's fallback, not an error, so a caller learns of a bad word only where
 * the fallback differs from the listed values.
 */
#include "engine/scene/RNodeNames.h"

#include "engine/scene/RNodeKind.h"

namespace {

struct NamedValue {
    std::u16string_view name;
    int32_t value;
};

// The blend function in the low three bits, 8 with an alpha test, 16 with
// the depth variant; "ALPHA_MASK" is a second name of 8.
constexpr NamedValue kBlendModes[] = {
    {u"NONE", 0},
    {u"ALPHA", 1},
    {u"ADD", 2},
    {u"SUB", 3},
    {u"MUL", 4},
    {u"INVERT", 5},
    {u"SCREEN", 6},
    {u"XOR", 7},
    {u"ALPHA_MASK", 8},
    {u"ATEST", 8},
    {u"ATEST_ALPHA", 9},
    {u"ATEST_ADD", 10},
    {u"ATEST_SUB", 11},
    {u"ATEST_MUL", 12},
    {u"ATEST_INVERT", 13},
    {u"ATEST_SCREEN", 14},
    {u"ATEST_XOR", 15},
    {u"DEPTH", 16},
    {u"DEPTH_ALPHA", 17},
    {u"DEPTH_ADD", 18},
    {u"DEPTH_SUB", 19},
    {u"DEPTH_MUL", 20},
    {u"DEPTH_INVERT", 21},
    {u"DEPTH_SCREEN", 22},
    {u"DEPTH_XOR", 23},
    {u"ATEST_DEPTH", 24},
    {u"ATEST_DEPTH_ALPHA", 25},
    {u"ATEST_DEPTH_ADD", 26},
    {u"ATEST_DEPTH_SUB", 27},
    {u"ATEST_DEPTH_MUL", 28},
    {u"ATEST_DEPTH_INVERT", 29},
    {u"ATEST_DEPTH_SCREEN", 30},
    {u"ATEST_DEPTH_XOR", 31},
};

// The world, render-target and bone-model-pass kinds have no word here. The fallback 0 equals
// kBoneModelPass, so a 0 from this table means an unknown word, not that kind.
constexpr NamedValue kNodeKinds[] = {
    {u"NULL", int32_t(RNodeKind::kNull)},
    {u"MESH", int32_t(RNodeKind::kMesh)},
    {u"MODEL", int32_t(RNodeKind::kModel)},
    {u"BONE_MODEL", int32_t(RNodeKind::kBoneModel)},
    {u"PARTICLE_EMITTER", int32_t(RNodeKind::kParticleEmitter)},
    {u"CAMERA", int32_t(RNodeKind::kCamera)},
    {u"LIGHT", int32_t(RNodeKind::kLight)},
    {u"SCENE", int32_t(RNodeKind::kScene)},
};

constexpr NamedValue kTimeModes[] = {
    {u"FRAMES_120", 0}, {u"FRAMES_100", 1}, {u"FRAMES_60", 2}, {u"FRAMES_50", 3},
    {u"FRAMES_48", 4},  {u"FRAMES_30", 5},  {u"FRAMES_25", 6}, {u"FRAMES_24", 7},
};

// N is deduced from the array, so a table can grow without a count to keep in step.
template <size_t N>
int32_t lookUp(const NamedValue (&table)[N], std::u16string_view name, int32_t fallback)
{
    for (const NamedValue& entry : table)
        if (entry.name == name)
            return entry.value;
    return fallback;
}

}

namespace RNodeUtil {

// "ATEST_DEPTH_ADD" gives 26, which is 16 + 8 + 2. An unknown word cannot be told from "NONE".
int32_t blendModeFromName(std::u16string_view name)
{
    return lookUp(kBlendModes, name, 0);
}

int32_t nodeKindFromName(std::u16string_view name)
{
    return lookUp(kNodeKinds, name, 0);
}

// The fallback lies outside 0..7, so an unknown word stays distinct from "FRAMES_120", which is 0.
int32_t timeModeFromName(std::u16string_view name)
{
    return lookUp(kTimeModes, name, kTimeModeUnknown);
}

}
