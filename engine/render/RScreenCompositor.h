#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/RVector4.h"
#include "engine/core/rs_ptr.h"

class R2dScreen;
class RFrameBuffer;
class RMaterial;
class RModelNode;
class RNode;
class RParticleEmitterNode;
class RRenderTargetNode;
class RRenderTargetSprite;
class RSprite;
class RTexture;

// The game's picture through three off-screen targets: the scene, a
// distortion map that bends it when shown, and an additive overlay. One set
// of process-wide objects, built by setup and replaced by build. Main
// thread, inside the draw.
class RScreenCompositor {
public:
    using SpritePass = std::pair<rs_ptr<RRenderTargetSprite>, rs_ptr<RRenderTargetSprite>>;
    using NodePass = std::pair<rs_ptr<RRenderTargetNode>, rs_ptr<RRenderTargetNode>>;

    // Rendering id and group of the passes.
    static constexpr int32_t kDistortQueue = 3;
    static constexpr int32_t kDistortGroup = 8;
    static constexpr int32_t kOverlayGroup = 9;
    static constexpr int32_t kSceneEndGroup = 2;
    static constexpr int32_t kDistortSpriteGroup = 4;
    static constexpr int32_t kDisplayGroup = 5;

    // Screen 3 defaults to screen 2.
    static void setup(RNode* root, R2dScreen* screen1, R2dScreen* screen2, R2dScreen* screen3);
    static void build();
    static void teardown();
    // With a frame buffer, begins it with the draw-buffer mode (low byte) and
    // draws the current screen's background into it; with null, ends every target.
    static void bindTarget(uint32_t mode, const rs_ptr<RFrameBuffer>& target);
    // Sends the node to the distortion pass with the distortion material; 8,
    // or, before set-up, the node hidden and its current group.
    static int32_t attachParticleToDistortPass(RParticleEmitterNode& node, bool blend);
    static int32_t attachModelToDistortPass(RModelNode& node, bool blend);
    static void setDistortIntensity(float r, float g, float b);

    // A start marker with the frame buffer that sorts first in its id and
    // group, and an end marker that sorts last, both on the screen.
    static SpritePass makeSpritePass(R2dScreen* screen, const rs_ptr<RFrameBuffer>& target, bool clear,
                                     int32_t renderingId, int32_t group);
    // The same for a 2D object's key.
    static void setSortKeyMin(RRenderTargetSprite& sprite);
    static void setSortKeyMax(RRenderTargetSprite& sprite);

    // Clears the bound target with depth writes on, keeping the cached state.
    static void clearTarget(const RVector4& colour, bool withDepth);
    static void clearDistortMap(const rs_ptr<RFrameBuffer>& target);
    static void clearOverlay(const rs_ptr<RFrameBuffer>& target);
    static void beginScreenInTarget(const rs_ptr<RFrameBuffer>& target);

    static RNode* root();
    static R2dScreen* screen(int32_t slot);
    static rs_ptr<RMaterial> distortMaterial();
    static rs_ptr<RFrameBuffer> distortMap();
    static rs_ptr<RFrameBuffer> sceneTarget();
    static rs_ptr<RFrameBuffer> overlayTarget();
    static NodePass distortNodePass();
    static NodePass overlayNodePass();
    static SpritePass distortSpritePass();
    static rs_ptr<RRenderTargetSprite> sceneEndMarker();
    static rs_ptr<RSprite> sceneDisplaySprite();
    static rs_ptr<RSprite> overlayDisplaySprite();
};
