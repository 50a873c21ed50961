#pragma once

#include "layout/LTextLayer.h"

// Placing a screen text by its laid-out width.
namespace screentext {

// Lays the text out and puts its right edge at `right`.
void placeRight(LTextLayer& text, float right, float y);
// Lays the text out and centres it on `centre`.
void placeCentred(LTextLayer& text, float centre, float y);

}
