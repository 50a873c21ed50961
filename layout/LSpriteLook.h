#pragma once

#include <cstdint>

class LLayer;
class RSprite;

// What a layer hands to the sprites it draws through.
namespace LSpriteLook {

// On the screen with the view id (none when no screen has it), drawn at the
// priority, pivot and absolute position off, visible.
void placeOnView(RSprite& sprite, uint16_t viewId, int32_t priority);
// Sprite flag bits 6..11 from the low six bits of the layer's flags.
void applyFlags(RSprite& sprite, uint32_t flags);
// The layer's world position (marked changed only on a change) and depth.
void applyWorldPosition(RSprite& sprite, float x, float y, float z);
// The rotation in radians, the geometry marked changed only on a change.
void applyRotation(RSprite& sprite, float radians);
// Colour, sub-colour, flags, visibility, rendering id, render group and
// draw order of the layer.
void applyLayerLook(RSprite& sprite, const LLayer& layer);

} // namespace LSpriteLook
