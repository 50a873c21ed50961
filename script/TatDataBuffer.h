#pragma once
#include <cstddef>
#include <cstdint>

// A growable byte buffer: the code of a module, and the compiler's output.
// Its cursor is the program counter while the machine runs the code.
class TatDataBuffer {
public:
    static constexpr uint8_t kNoOpcode = 52;
    static constexpr size_t kReserveStep = 1024;

    TatDataBuffer() = default;
    virtual ~TatDataBuffer();
    TatDataBuffer(const TatDataBuffer&) = delete;
    TatDataBuffer& operator=(const TatDataBuffer&) = delete;

    // Makes room for n bytes in all, in multiples of 1,024; keeps the bytes
    // written and the cursor's place.
    void reserve(size_t n);
    // Writes at the cursor, reserving first when the bytes do not fit.
    void write(const void* data, size_t count);
    void writeByte(uint8_t byte) { write(&byte, 1); }
    // Frees the block and clears every field.
    void empty();

    size_t size() const { return static_cast<size_t>(end - begin); }
    size_t capacity() const { return static_cast<size_t>(limit - begin); }
    const uint8_t* codeStart() const { return begin + origin; }

    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    uint8_t* cursor = nullptr;
    uint8_t* limit = nullptr;
    size_t origin = 0;
    uint8_t lastOpcode = kNoOpcode;
};
