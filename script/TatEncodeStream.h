#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"

// A scenario source file as a stream of Unicode characters: the whole file
// is loaded at open and decoded from UTF-8 one character at a time.
class TatEncodeStream {
public:
    static constexpr int32_t kEnd = -1;
    static constexpr int32_t kReplacement = 0xFFFD;

    // Loads the file at the engine path; false when nothing is loaded.
    bool open(const std::u16string& path);
    const std::u16string& path() const { return m_path; }
    size_t byteCount() const { return m_size; }

    // The next character, kEnd at the end; put-back characters come first, last one first.
    int32_t getChar();
    void ungetChar(int32_t character) { m_putBack.push_back(character); }

private:
    int32_t decode();

    rs_ptr<RMemBlock> m_source;
    std::u16string m_path;
    const uint8_t* m_bytes = nullptr;
    size_t m_size = 0;
    size_t m_cursor = 0;
    std::vector<int32_t> m_putBack;
};
