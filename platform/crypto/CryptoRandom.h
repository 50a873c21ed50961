#pragma once

#include <cstddef>
#include <cstdint>

namespace qx::crypto {

// Bytes from the system's cryptographic random source; false when it fails.
bool fillRandom(uint8_t* out, size_t size);

// Overwrites memory in a way the optimiser cannot drop (for keys).
void wipe(void* data, size_t size);

}
