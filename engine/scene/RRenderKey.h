#pragma once

#include <cstdint>

// The 64-bit sort key of every drawable: ascending order is draw order.
// Nodes use the layout below; 2D objects use some of the bits differently.
using RRenderKey = uint64_t;

namespace RRenderKeyLayout {

constexpr uint64_t kCullMask = 0x3;
constexpr int kOrderShift = 2;
constexpr uint64_t kBlendSubKey = uint64_t(1) << 11;
constexpr int kDepthShift = 12;
constexpr uint64_t kDepthMask = uint64_t(0xFFFFFFFF) << kDepthShift;
constexpr int kPriorityShift = 46;
constexpr uint64_t kAlphaTested = uint64_t(1) << 55;
constexpr uint64_t kTranslucent = uint64_t(1) << 56;
constexpr int kGroupShift = 57;
constexpr int kQueueShift = 61;
constexpr uint64_t kHidden = uint64_t(1) << 63;
// Order and priority are stored as value + 256 in nine bits.
constexpr uint64_t kNineBits = 0x1FF;
constexpr int32_t kSignedNineMin = -256;
constexpr int32_t kSignedNineMax = 255;

// A new node: cull mode 0, order 0, depth 0, priority 0, no blend bits,
// group 7, queue 1, hidden.
constexpr RRenderKey kNodeDefault = 0xAE40000000000400ull;

// Blend modes 0..32 have a key pair; other values count as mode 0.
constexpr int32_t kBlendModeCount = 33;
constexpr uint64_t kBlendBits = kBlendSubKey | kAlphaTested | kTranslucent;

// The bits 11, 55 and 56 of a blend mode: opaque for the plain and depth
// modes, alpha-tested for the alpha-test modes, translucent for the rest.
constexpr uint64_t blendKeyBits(int32_t mode)
{
    if (mode < 0 || mode >= kBlendModeCount || mode == 0 || mode == 16)
        return 0;
    if (mode == 8 || mode == 24)
        return kAlphaTested;
    return kBlendSubKey | kTranslucent;
}

constexpr uint32_t cullModeOf(RRenderKey key) { return uint32_t(key & kCullMask); }

}
