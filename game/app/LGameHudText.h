#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LTextLayer.h"

// The play data's bar and panel texts: view 0, font 2, letter spacing 0,
// line spacing -4, a grey second colour; placed, scaled, empty and hidden.
rs_ptr<LTextLayer> makeHudText(int32_t priority, float grey, float x, float y, float scale);
