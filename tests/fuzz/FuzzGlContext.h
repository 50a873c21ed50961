#pragma once
// Include in the one source file of a GL fuzz target (qx_add_fuzzer ... GL):
// it defines LLVMFuzzerInitialize, which opens the test GL context once,
// before the first input, and stops the run when there is none.
#include "tests/support/GlTestContext.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!qx::test::GlTestContext::open()) {
        std::fprintf(stderr, "no GL context: run under xvfb-run -a\n");
        std::abort();
    }
    return 0;
}
