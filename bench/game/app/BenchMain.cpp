// The one entry point of this folder's benchmark program.
#include "bench/support/BenchRatioMain.h"
