// The one entry point of this folder's benchmark program; it prints the
// engine/reference ratios after the table.
#include "bench/support/BenchRatioMain.h"
