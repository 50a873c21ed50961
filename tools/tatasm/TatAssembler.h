#pragma once
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RByteWriter.h"

// Assembles module images (".tatc") from a line-based text: mnemonics with
// big-endian operands, code labels, and directives for the six tables.
//
//   .name "file.txt"        the source name of the header
//   .function name          a function starting here (main runs from 0)
//   .label name             a script label at this code offset
//   .global name            a global entry
//   .include name           an include entry
//   .array name v...        an array of i:N, x:N, s:"text", f:name, a:name,
//                           null, true, false (references carry module 255)
//   name:                   a code label for jmp, jt, jf and jtab
//   .byte N... / .word N... raw code bytes / big-endian words
//
// String 0 is the empty string and function 0 the main function with the
// empty name, as every compiled module has them. An operand that is a
// number is taken as it is: a displacement, a slot or a table index.
// Faults in the text throw TatAssembler::Error with the line number.
class TatAssembler {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    std::vector<uint8_t> assemble(std::string_view source);

private:
    struct Fixup {
        size_t position;
        enum Kind { kDisplacement, kFunction, kArray } kind;
        std::string name;
        int line;
    };
    struct Function {
        uint32_t name;
        int64_t offset = -1;
    };
    struct ArrayDef {
        std::vector<uint32_t> elements;
        bool defined = false;
    };

    void line(std::string_view text);
    void instruction(const std::vector<std::string>& tokens);
    void directive(const std::vector<std::string>& tokens);
    uint32_t intern(const std::u16string& text);
    uint32_t functionIndex(const std::string& name);
    uint32_t arrayIndex(const std::string& name);
    uint32_t globalIndex(const std::string& name);
    uint32_t value(const std::string& token);
    void reference(Fixup::Kind kind, const std::string& operand);
    void resolve();
    std::vector<uint8_t> image() const;
    [[noreturn]] void fail(const std::string& message) const;

    int m_line = 0;
    std::u16string m_name;
    RByteWriter m_code;
    std::vector<std::u16string> m_strings;
    std::map<std::u16string, uint32_t> m_stringIndex;
    std::vector<Function> m_functions;
    std::map<std::string, uint32_t> m_functionIndex;
    std::vector<ArrayDef> m_arrays;
    std::map<std::string, uint32_t> m_arrayIndex;
    std::vector<uint32_t> m_globals;
    std::map<std::string, uint32_t> m_globalIndex;
    std::vector<std::pair<uint32_t, uint32_t>> m_labels;
    std::vector<uint32_t> m_includes;
    std::map<std::string, size_t> m_codeLabels;
    std::vector<Fixup> m_fixups;
};
