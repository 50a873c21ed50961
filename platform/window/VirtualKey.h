#pragma once

#include <cstdint>

namespace qx::platform {

// The virtual-key code that the key tables use for an SDL scancode; 0 for a
// key that has none.
uint32_t virtualKeyFromScancode(int scancode);

// Whether the key sits in the extended block (bit 24 of the key flags).
bool isExtendedScancode(int scancode);

} // namespace qx::platform
