#include "bench/support/BenchRatioMain.h"
