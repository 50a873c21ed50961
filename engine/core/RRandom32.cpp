#include "engine/core/RRandom32.h"

void RRandom32::seed4(uint32_t w, uint32_t, uint32_t, uint32_t) { seed(w); }
