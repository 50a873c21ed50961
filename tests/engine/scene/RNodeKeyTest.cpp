/*
 * Checks how a node packs its draw-sorting state into the 64-bit renderKey and how neighbouring
 * state goes into flags. Each test builds a node, drives the setters and reads bit ranges back,
 * either as two 32-bit halves or through keyField with a shift and a width. Two tables feed the
 * clamping and the blend mode checks, and both also compare the bits outside the field, so a
 * setter that spills into its neighbours fails.
 */
#include "engine/scene/RNode.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/scene/SceneTestUtil.h"

using scenetest::keyField;

namespace {

uint32_t lowWord(const RNode& n)
{
    return uint32_t(n.renderKey);
}

uint32_t highWord(const RNode& n)
{
    return uint32_t(n.renderKey >> 32);
}

// The high word 0xAE400000 has bit 63 set for hidden, 1 in bits 61-62, 7 in bits 57-60 and 256 in
// bits 46-54. The low word 0x400 is 256 in bits 2-10. Showing the node clears bit 63 alone, which
// turns 0xAE into 0x2E.
TEST(RNodeKey, NewNodeIsHiddenInQueueOneGroupSeven)
{
    const rs_ptr<RNode> node(new RNode);
    EXPECT_EQ(lowWord(*node), 0x00000400u);
    EXPECT_EQ(highWord(*node), 0xAE400000u);
    node->setVisible(true);
    EXPECT_EQ(highWord(*node), 0x2E400000u);
    EXPECT_EQ(lowWord(*node), 0x00000400u);
    node->setVisible(false);
    EXPECT_EQ(highWord(*node), 0xAE400000u);
}

struct FieldCase {
    const char* name;
    std::function<void(RNode&)> set;
    int shift;
    int width;
    uint64_t expected;
};

// Order and priority are signed and stored with 256 added in nine bits: -5 becomes 251, 7 becomes
// 263, and -300 and 300 end at 0 and 511. Group and rendering id clamp to 0..15 and 0..3. Cull
// mode does not clamp: 3 and -1 both fall back to 0.
TEST(RNodeKey, SettersClampIntoTheirFields)
{
    const FieldCase cases[] = {
        {"order -300", [](RNode& n) { n.setRenderOrder(-300); }, 2, 9, 0},
        {"order 300", [](RNode& n) { n.setRenderOrder(300); }, 2, 9, 511},
        {"order -5", [](RNode& n) { n.setRenderOrder(-5); }, 2, 9, 251},
        {"priority -300", [](RNode& n) { n.setRenderPriority(-300); }, 46, 9, 0},
        {"priority 300", [](RNode& n) { n.setRenderPriority(300); }, 46, 9, 511},
        {"priority 7", [](RNode& n) { n.setRenderPriority(7); }, 46, 9, 263},
        {"group 20", [](RNode& n) { n.setRenderGroup(20); }, 57, 4, 15},
        {"group -1", [](RNode& n) { n.setRenderGroup(-1); }, 57, 4, 0},
        {"group 3", [](RNode& n) { n.setRenderGroup(3); }, 57, 4, 3},
        {"rendering id -1", [](RNode& n) { n.setRenderingId(-1); }, 61, 2, 0},
        {"rendering id 9", [](RNode& n) { n.setRenderingId(9); }, 61, 2, 3},
        {"rendering id 2", [](RNode& n) { n.setRenderingId(2); }, 61, 2, 2},
        {"cull 2", [](RNode& n) { n.setCullMode(2); }, 0, 2, 2},
        {"cull 3", [](RNode& n) { n.setCullMode(3); }, 0, 2, 0},
        {"cull -1", [](RNode& n) { n.setCullMode(-1); }, 0, 2, 0},
    };
    for (const FieldCase& c : cases) {
        const rs_ptr<RNode> node(new RNode);
        // Start from a non-zero field so that a store of 0 shows.
        node->setCullMode(1);
        node->setRenderingId(1);
        c.set(*node);
        EXPECT_EQ(keyField(node->renderKey, c.shift, c.width), c.expected) << c.name;
        // For the order rows, width 9 and shift 2 give the mask 0x7FC.
        const uint64_t fieldMask = ((uint64_t(1) << c.width) - 1) << c.shift;
        // The reference gets the same two starting stores as the node, so outside the tested field
        // both keys have to agree.
        RNode reference;
        reference.setCullMode(1);
        reference.setRenderingId(1);
        EXPECT_EQ(node->renderKey & ~fieldMask, reference.renderKey & ~fieldMask) << c.name << ": other bits";
    }
}

// Bit 55 marks the alpha test modes 8 and 24, bit 56 the translucent ones. Bit 11 joins bit 56
// when there is no previous mode or when the previous one shares the pair, so mode 1 over 2 has
// both bits and mode 1 over 0 has bit 56 alone.
TEST(RNodeKey, BlendModePairs)
{
    constexpr uint64_t b11 = uint64_t(1) << 11;
    constexpr uint64_t b55 = uint64_t(1) << 55;
    constexpr uint64_t b56 = uint64_t(1) << 56;
    struct Case {
        int32_t mode;
        int32_t previous;
        uint64_t bits;
        uint8_t stored;
    };
    const Case cases[] = {
        {40, 255, 0, 0},         // out of range: mode 0
        {-1, 255, 0, 0},         //
        {0, 255, 0, 0},          //
        {16, 255, 0, 16},        // depth: opaque
        {8, 255, b55, 8},        // alpha test
        {24, 1, b55, 24},        // the previous mode matters only to translucent pairs
        {1, 255, b11 | b56, 1},  // no previous mode
        {1, 0, b56, 1},          // previous pair differs
        {1, 2, b11 | b56, 1},    // modes 1 and 2 share a pair
        {32, 255, b11 | b56, 32},
        {32, 24, b56, 32},
        {5, 40, b11 | b56, 5},   // previous out of range counts as none
    };
    for (const Case& c : cases) {
        const rs_ptr<RNode> node(new RNode);
        // Earlier blend bits are replaced, the others kept.
        node->setBlendMode(8, 255);
        // The node now holds mode 1 and bit 56, so the rows expecting no bits also show that old
        // ones are cleared.
        node->setBlendMode(1, 0);
        node->setBlendMode(c.mode, c.previous);
        EXPECT_EQ(node->renderKey & (b11 | b55 | b56), c.bits) << c.mode << " over " << c.previous;
        EXPECT_EQ(node->renderKey & ~(b11 | b55 | b56), 0xAE40000000000400ull) << c.mode;
        EXPECT_EQ(node->blendMode, c.stored) << c.mode;
    }
}

TEST(RNodeKey, LockedGroupIgnoresTheSetter)
{
    const rs_ptr<RNode> node(new RNode);
    node->setRenderGroup(4);
    node->lockRenderGroup(true);
    EXPECT_TRUE(node->flags & RNode::kFlagGroupLocked);
    // The lock makes this call a no-op, and group 4 stays in the key. The same call takes effect
    // once the lock is lifted.
    node->setRenderGroup(9);
    EXPECT_EQ(keyField(node->renderKey, 57, 4), 4u);
    node->lockRenderGroup(false);
    node->setRenderGroup(9);
    EXPECT_EQ(keyField(node->renderKey, 57, 4), 9u);
}

TEST(RNodeKey, FlagFieldsAndBlendColour)
{
    const rs_ptr<RNode> node(new RNode);
    // Draw mode keeps its low three bits in flags 29-31, so 9 wraps to 1 where clamping would give
    // 7. The pass mask keeps four bits from bit 24 on, so 0x13 becomes 3.
    node->setDrawMode(9);
    EXPECT_EQ(node->flags >> 29, 1u);
    node->setPassMask(0x13);
    EXPECT_EQ((node->flags >> 24) & 0xF, 3u);
    EXPECT_EQ(node->flags & 0x00FFFFFF, 0x4u);
    // Each colour component is clamped to 0..1, hence 2 reads back as 1 and -1 as 0.
    node->setBlendColor(2.0f, -1.0f, 0.25f, 1.0f);
    EXPECT_EQ(node->getBlendColor(), RVector4(1.0f, 0.0f, 0.25f, 1.0f));
    node->setBlendColorMode(3);
    EXPECT_EQ(node->getBlendColorMode(), 3);
}

}
