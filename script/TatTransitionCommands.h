#pragma once

#include <cstdint>

class TatVM;

// "Update": reveals the changed scene through the named transition.
namespace tattransition {
int32_t update(TatVM& vm);
}
