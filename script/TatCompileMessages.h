#pragma once
#include <cstdint>

// The compiler's numbered message texts. An error format holds at most one
// "%ls", filled with the word, name or limit of the reporting site.
// Each returns null for a code missing from its table.
const char16_t* tatCompileErrorFormat(int32_t code);
const char16_t* tatCompileWarningText(int32_t code);
