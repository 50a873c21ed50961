#pragma once
#include <string_view>

// Small assembly texts that reach every kind of opcode and table: the
// fuzz corpus of the image reader and the interpreter.
namespace tatasm {

struct SeedSource {
    const char* name;
    std::string_view text;
};

inline constexpr SeedSource kSeedSources[] = {
    {"loop", R"(
.name "loop.txt"
    enter 0 1
    int0
    store 0
top:
    load 0
    int1
    add
    dup
    store 0
    pushi 100
    lt
    jt top
    ret
)"},
    {"calls", R"(
.name "calls.txt"
.global g
    enter 0 0
    pushi 20
    pushf twice
    call 1 1
    setg g
    getg g
    pushx 6144
    mul
    drop
    pushs "twice"
    byname
    drop
    ret
.function twice
    enter 1 0
    load 0
    load 0
    add
    ret
)"},
    {"tables", R"(
.name "tables.txt"
.include "other.txt"
.array list i:1 x:4096 s:"text" null f:main2 a:list
.label start
    enter 0 0
    pusha list
    pushi 2
    index
    pushi 1
    jtab one two
    jmp done
one:
    fix1
    drop
two:
    self
    drop
done:
    empty
    pushs "text"
    eq
    jf end
    pushi 7
    pushi 2
    mod
    pushi 3
    shl
    cpl
    drop
end:
    ret
.function main2
    enter 2 1
    ret
)"},
};

} // namespace tatasm
