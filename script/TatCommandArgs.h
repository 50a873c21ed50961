#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TatVM;

// How a command reads its arguments, the values of its own frame, and how
// it asks the machine to jump or to wait.
namespace tatargs {

int32_t count(const TatVM& vm);
// Argument i, counted from 1, as text; empty when there are fewer.
std::u16string text(const TatVM& vm, int32_t i);
// A named value's value, else the text's number; 0 when missing.
int32_t getIntArg(const TatVM& vm, int32_t i);
// A name's value, else the text read as a number.
int32_t valueOf(std::u16string_view text);
// Requests the jump, except one to no file and no label: that would restart
// the script at its first statement inside the same execute.
void jump(TatVM& vm, std::u16string_view file, std::u16string_view label);
// A running script waits for the scene.
void suspend(TatVM& vm);

}

// True when the text is in parentheses. Its parts are split at blanks and
// parentheses, and each "!", "<", "=" or ">", with an "=" that follows it,
// is an operator part of its own: the first three parts are left, operator
// and right.
bool parseCondition(std::u16string_view text, std::u16string* left = nullptr, std::u16string* right = nullptr,
                    std::u16string* op = nullptr);
