#include <benchmark/benchmark.h>

// The one entry point of this folder's benchmark program.
BENCHMARK_MAIN();
