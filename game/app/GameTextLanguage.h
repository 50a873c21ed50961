#pragma once

#include <cstdint>

// The process-wide text language: 0 English, 1 Japanese, 2 Traditional
// Chinese, 3 Korean; 4 before the first set-up, read as Japanese.
namespace GameTextLanguage {

int32_t get();
void set(int32_t language);

}
