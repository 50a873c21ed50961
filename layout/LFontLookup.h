#pragma once

#include <cstdint>

#include "engine/core/rs_ptr.h"

class RFont;

namespace LFontLookup {

// The first font of the engine's font list with that id, or null.
rs_ptr<RFont> findFont(int32_t fontId);

} // namespace LFontLookup
