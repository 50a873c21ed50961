#pragma once

#include <cstdint>

class RRandom32;

namespace RRandomUtil {

// The process-wide generator: the one start-up publishes, or the built-in
// instance while none is published (before start-up and after shutdown).
RRandom32& global();
// The built-in instance that start-up publishes.
RRandom32& builtIn();
// Null withdraws the published generator.
void setGlobal(RRandom32* generator);

// A value from a to b inclusive, drawn once from the process-wide
// generator; the bounds may come in either order.
int32_t range(int32_t a, int32_t b);

}
