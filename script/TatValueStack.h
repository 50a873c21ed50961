#pragma once
#include <array>
#include <cstdint>

#include "script/TatValue.h"

// The one block of value words of a script run, with the frames inside it.
// It never grows: the machine checks every push and frame against its 256
// words.
class TatValueStack {
public:
    static constexpr int32_t kWords = 256;
    static constexpr uint32_t kCapacityBytes = kWords * 4;

    // Base at the first word, no value.
    void reset()
    {
        base = 0;
        top = -1;
    }
    // Index of the top word from the block's first word.
    int32_t topWord() const { return base + top; }
    // Words still free above the top.
    int32_t freeWords() const { return kWords - 1 - topWord(); }

    uint32_t spare = kCapacityBytes;
    TatValue currentFunction = tatvalue::kHost;
    std::array<TatValue, kWords> words{};
    int32_t base = 0;
    int32_t top = -1;
};
