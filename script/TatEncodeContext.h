#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/RByteWriter.h"
#include "script/TatCompileDiagnostics.h"
#include "script/TatDataBuffer.h"
#include "script/TatEncodeStream.h"
#include "script/TatTokenizer.h"

// Compiles one scenario source file into a module image: narration and
// speaker lines become calls of the message commands, every tag a call of a
// command by name, labels and file marks entries of their tables. One
// context serves one compilation.
class TatModule;

class TatEncodeContext {
public:
    // Strings, labels and includes per file; indexes stay below it.
    static constexpr uint32_t kTableLimit = 0xFFFFF;
    static constexpr size_t kArgumentLimit = 255;

    // Compiles the source at the engine path into image (emptied first).
    // False when the file cannot be read or the compilation had to stop;
    // errors it survives still give an image, and true.
    static bool compileFile(const std::u16string& path, std::vector<uint8_t>& image);
    // The same into a module: its header, tables and code come from the image.
    static bool compileFile(TatModule& module, const std::u16string& path);

    explicit TatEncodeContext(std::u16string path);

    // Compiles the statement at the current token; false at the end of the file.
    bool compileStatement();
    // The index of an equal string of the pool, else of the text appended to it.
    uint32_t internString(std::u16string_view text);
    void beginFunction();
    void finishFunction();
    void emitImage(std::vector<uint8_t>& image) const;
    void reportError(int32_t code, const TatTokenizer* tokenizer, std::optional<std::u16string_view> argument);

private:
    struct Label {
        uint32_t name;
        uint32_t codeOffset;
    };
    // A pool key views the text it is found by. A new entry's key is then
    // pointed at the pool's own copy: an equal text, so its hash and its
    // place in the index stay the same, and a text is looked up only once.
    struct PoolKey {
        mutable std::u16string_view text;
        bool operator==(const PoolKey& other) const { return text == other.text; }
    };
    struct PoolKeyHash {
        size_t operator()(const PoolKey& key) const { return std::hash<std::u16string_view>()(key.text); }
    };

    bool compile(std::vector<uint8_t>& image);
    void compileNarration(std::u16string text);
    void compileSpeakerLine();
    void compileCall();
    void defineLabel();
    void compileFileMark();
    void joinText(std::u16string& text);
    std::u16string readRubi();
    void queueTag(std::u16string_view name, std::initializer_list<std::u16string_view> arguments);
    void putBackCurrent();
    [[noreturn]] void limitError(int32_t code);
    void writeOpcode(uint8_t opcode);

    std::u16string m_path;
    TatEncodeStream m_stream;
    TatCompileDiagnostics m_diagnostics;
    TatTokenizer m_tokenizer;

    RByteWriter m_code;
    // The opcode written last; none after a label, where code may be jumped into.
    uint8_t m_lastOpcode = TatDataBuffer::kNoOpcode;
    uint32_t m_mainLength = 0;
    size_t m_localCountOperand = 0;

    // The pool's texts live in the arena until the compilation ends, so
    // that a large file costs no allocation and no release per string.
    std::pmr::monotonic_buffer_resource m_arena;
    std::pmr::vector<std::u16string_view> m_strings{&m_arena};
    std::pmr::unordered_map<PoolKey, uint32_t, PoolKeyHash> m_stringIndex{&m_arena};
    std::vector<Label> m_labels;
    // By the string index of the name.
    std::unordered_map<uint32_t, size_t> m_labelIndex;
    std::vector<uint32_t> m_includes;
    std::unordered_set<uint32_t> m_includeNames;
    std::unordered_set<std::u16string> m_calledNames;
    std::vector<std::u16string> m_arguments;
};
