#pragma once

#include <cstddef>

namespace qx::sys {

// Asks the kernel to read in every loadable segment of the program and of
// the libraries it has loaded, so that first touches later do not stall a
// frame on disk reads. Returns the number of pages asked for.
size_t prefetchLoadedModules();

}
