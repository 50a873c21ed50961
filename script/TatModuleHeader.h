#pragma once
#include <array>
#include <cstdint>
#include <string>

class RByteReader;

// The first bytes of a module image; every word little-endian.
class TatModuleHeader {
public:
    static constexpr uint32_t kMagic = 0xC0DEABC1;
    static constexpr uint32_t kCompilerTag = 0x2056554B;
    static constexpr uint32_t kVersion = 100;
    static constexpr uint32_t kSize = 160;
    static constexpr uint32_t kNameOffset = 96;
    static constexpr uint32_t kNameUnits = 32;

    // Reads the fields that the reader's bytes cover; the others stay 0.
    void read(RByteReader& reader);

    // The source name up to its 0 unit, or all 32 units when it has none.
    std::u16string name() const;

    uint32_t magic = 0;
    uint32_t compilerTag = 0;
    uint32_t version = 0;
    uint32_t headerSize = 0;
    uint32_t stringCount = 0;
    uint32_t arrayCount = 0;
    uint32_t functionCount = 0;
    uint32_t globalCount = 0;
    uint32_t labelCount = 0;
    uint32_t includeCount = 0;
    uint32_t stringTable = 0;
    uint32_t arrayTable = 0;
    uint32_t functionTable = 0;
    uint32_t globalTable = 0;
    uint32_t labelTable = 0;
    uint32_t includeTable = 0;
    uint32_t stringData = 0;
    uint32_t arrayData = 0;
    uint32_t code = 0;
    uint32_t codeSize = 0;
    std::array<char16_t, kNameUnits> sourceName{};
};
