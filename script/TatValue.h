#pragma once
#include <cstdint>

// The script machine's tagged 32-bit word. Bit 0 clear: a raw word (the
// frame words of the value stack). Bit 0 set: the low 4 bits are the tag.
// Packing and unpacking work on unsigned words, so no sign shift or
// overflow is ever left to the compiler.
using TatValue = uint32_t;

namespace tatvalue {

enum Tag : uint32_t {
    kTagNull = 1,
    kTagTrue = 3,
    kTagFalse = 5,
    kTagInt = 7,
    kTagString = 9,
    kTagFunction = 11,
    kTagArray = 13,
    kTagFixed = 15,
};

constexpr TatValue kNull = 0x1;
constexpr TatValue kTrue = 0x3;
constexpr TatValue kFalse = 0x5;
constexpr TatValue kIntZero = 0x7;
constexpr TatValue kIntOne = 0x17;
constexpr TatValue kFixedZero = 0xF;
constexpr TatValue kFixedOne = 0x1000F;
// Module 255 with index 0xFFFFF: the return target of a run started from
// outside the interpreter.
constexpr TatValue kHost = 0xFFFFFFFB;
constexpr uint32_t kCModule = 255;
constexpr uint32_t kNoFunction = 0xFFFFF;
constexpr int32_t kFixedOneUnits = 4096;

constexpr bool isRaw(TatValue v) { return (v & 1) == 0; }
constexpr uint32_t tag(TatValue v) { return v & 0xF; }
constexpr bool isTrue(TatValue v) { return v != kNull && v != kFalse; }
constexpr TatValue fromBool(bool b) { return b ? kTrue : kFalse; }

// The low 27 bits go to bits 4..30; the sign bit stays bit 31.
constexpr TatValue pack(int32_t n, uint32_t tagBits)
{
    const uint32_t u = static_cast<uint32_t>(n);
    return ((u & 0x07FFFFFFu) << 4) | (u & 0x80000000u) | tagBits;
}
constexpr TatValue makeInt(int32_t n) { return pack(n, kTagInt); }
constexpr TatValue makeFixed(int32_t units) { return pack(units, kTagFixed); }
// The signed number in bits 4..31 (an arithmetic shift).
constexpr int32_t payload(TatValue v) { return static_cast<int32_t>(v) >> 4; }

constexpr TatValue makeRef(uint32_t tagBits, uint32_t module, uint32_t index)
{
    return (index << 12) | ((module & 0xFF) << 4) | tagBits;
}
constexpr uint32_t moduleOf(TatValue v) { return (v >> 4) & 0xFF; }
constexpr uint32_t indexOf(TatValue v) { return v >> 12; }
constexpr bool isReference(TatValue v)
{
    return tag(v) == kTagString || tag(v) == kTagFunction || tag(v) == kTagArray;
}

} // namespace tatvalue
