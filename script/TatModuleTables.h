#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "script/TatValue.h"

// The tables of a module, decoded from its image's data block once every
// offset, count and index has been checked against its area.
class TatModuleTables {
public:
    struct ArrayEntry {
        uint32_t first;
        uint32_t count;
    };
    struct FunctionEntry {
        uint32_t name;
        uint32_t codeOffset;
        uint32_t length;
    };
    struct LabelEntry {
        uint32_t name;
        uint32_t codeOffset;
    };

    uint32_t dataSize = 0;
    std::vector<std::u16string> strings;
    std::vector<ArrayEntry> arrays;
    // Every array's elements, each array from its entry's first element.
    std::vector<TatValue> elements;
    std::vector<FunctionEntry> functions;
    std::vector<uint32_t> globals;
    std::vector<LabelEntry> labels;
    std::vector<uint32_t> includes;
};
