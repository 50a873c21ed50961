#pragma once

#include "script/TatVM.h"

// One script command: its name and the C function the machine calls.
struct TatCommandEntry {
    const char16_t* name;
    TatCFunction function;
};
