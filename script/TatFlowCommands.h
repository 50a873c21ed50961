#pragma once

#include <cstdint>

class TatVM;

// Integer arithmetic on the named values, conditional and unconditional
// jumps, and the one-level call and return between script files.
namespace tatflow {
int32_t mov(TatVM& vm);
int32_t add(TatVM& vm);
int32_t sub(TatVM& vm);
int32_t mul(TatVM& vm);
int32_t div(TatVM& vm);
int32_t mod(TatVM& vm);
int32_t inc(TatVM& vm);
int32_t dec(TatVM& vm);
int32_t rnd(TatVM& vm);
int32_t time(TatVM& vm);
int32_t ifCondition(TatVM& vm);
int32_t jump(TatVM& vm);
int32_t jumpR(TatVM& vm);
int32_t returnJump(TatVM& vm);
}
