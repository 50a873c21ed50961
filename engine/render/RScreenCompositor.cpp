/*
 * Owns three off-screen targets and the markers that steer drawing into them. A pass is a pair of
 * markers with the same id and group: the start marker sorts first and carries the frame buffer,
 * the end marker sorts last and carries none, so whatever sorts between them lands in that target.
 * Two sprites on the main screen then show the scene, bent by the distortion map, and the overlay.
 * setup stores the root and screens and calls build, which drops the old markers before making new
 * ones; teardown lets everything go. All of it works on one shared state object.
 */
#include "engine/render/RScreenCompositor.h"

#include <GL/glew.h>

#include "engine/render/RFog.h"
#include "engine/render/RFrameBuffer.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RPixelFormat.h"
#include "engine/render/RTexture.h"
#include "engine/scene/R2dScreen.h"
#include "engine/scene/RModelNode.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "engine/scene/RRenderTargetNode.h"
#include "engine/scene/RRenderTargetSprite.h"
#include "engine/scene/RSprite.h"

namespace {

// A mask of the key bits below the group field, which order objects inside one group.
constexpr uint64_t kSortBits = (uint64_t(1) << RRenderKeyLayout::kGroupShift) - 1;
constexpr int32_t kDistortMaterialType = 30;
constexpr uint16_t kDisplaySpriteTag = 3;

// textures and targets share the indexes kDistort, kScene and kOverlay. screens is indexed by slot
// 1 to 3 and holds plain pointers, so this state does not keep a screen alive.
struct CompositorState {
    rs_ptr<RNode> root;
    rs_ptr<RMaterial> material;
    R2dScreen* screens[4] = {};
    rs_ptr<RTexture> textures[3];
    rs_ptr<RFrameBuffer> targets[3];
    RScreenCompositor::NodePass distortNodes;
    RScreenCompositor::SpritePass distortSprites;
    rs_ptr<RRenderTargetSprite> sceneEnd;
    RScreenCompositor::NodePass overlayNodes;
    rs_ptr<RSprite> sceneDisplay;
    rs_ptr<RSprite> overlayDisplay;
};

enum : size_t { kDistort = 0, kScene = 1, kOverlay = 2 };

// A function-local static is made at first use, so callers do not depend on the start-up order of
// other globals.
CompositorState& state()
{
    static CompositorState s;
    return s;
}

// Detaching comes first, because clearing this reference alone would not take the node out of its
// parent.
void dropNode(rs_ptr<RRenderTargetNode>& node)
{
    if (node)
        node->detachFromParent();
    node = nullptr;
}

// As for nodes, the sprite must leave its screen before the reference goes, or the screen would be
// left with a marker that no pass owns.
void dropSprite(rs_ptr<RRenderTargetSprite>& sprite)
{
    if (sprite)
        sprite->setScreen(nullptr);
    sprite = nullptr;
}

void dropSprite(rs_ptr<RSprite>& sprite)
{
    if (sprite)
        sprite->setScreen(nullptr);
    sprite = nullptr;
}

// Empties the scene of earlier markers and display sprites, so that a rebuild does not leave two
// sets drawing. The textures, targets and material are left to build, which replaces them, and
// teardown, which clears them.
void dropMarkers()
{
    CompositorState& s = state();
    dropNode(s.distortNodes.first);
    dropNode(s.distortNodes.second);
    dropNode(s.overlayNodes.first);
    dropNode(s.overlayNodes.second);
    dropSprite(s.distortSprites.first);
    dropSprite(s.distortSprites.second);
    dropSprite(s.sceneEnd);
    dropSprite(s.sceneDisplay);
    dropSprite(s.overlayDisplay);
}

// A zeroed BGR888 texture of the composition size and a frame buffer on it.
void makeTarget(size_t k, int32_t width, int32_t height)
{
    CompositorState& s = state();
    s.textures[k] = new RTexture();
    // Cleared before the texture is tried, so a failure leaves a null target and not the previous
    // one, which may have another size.
    s.targets[k] = nullptr;
    if (!s.textures[k] || !s.textures[k]->createWithFormat(width, height, RPixelFormat::BGR888, false))
        return;
    s.textures[k]->clear();
    // Once now, so that no later bind copies the zeroed image over what was drawn.
    s.textures[k]->upload();
    s.targets[k] = new RFrameBuffer();
    if (s.targets[k])
        s.targets[k]->setTexture(s.textures[k]);
}

// Builds the bracket for 3D nodes. The callback runs from the start node and is used for clearing.
// If either node is missing an empty pair comes back, so callers see both markers or neither.
RScreenCompositor::NodePass makeNodePass(const rs_ptr<RFrameBuffer>& target, int32_t group,
                                         RRenderTargetNode::DrawCallback callback)
{
    CompositorState& s = state();
    RScreenCompositor::NodePass pass{new RRenderTargetNode(), new RRenderTargetNode()};
    if (!pass.first || !pass.second)
        return {};
    pass.first->setTarget(target, false, 0, 0);
    pass.first->onDraw = std::move(callback);
    pass.second->setTarget(nullptr, false, 0, 0);
    for (RRenderTargetNode* node : {pass.first.get(), pass.second.get()}) {
        node->setRenderingId(RScreenCompositor::kDistortQueue);
        node->setRenderGroup(group);
        if (s.root)
            s.root->addChild(node);
    }
    pass.first->setSortKeyMin();
    pass.second->setSortKeyMax();
    return pass;
}

// Makes the sprite that shows a whole target on a screen. The scene and overlay sprites share the
// id, group and draw order, and only the priority sets them apart: 2 for the scene, 3 for the
// overlay.
rs_ptr<RSprite> makeDisplaySprite(R2dScreen* screen, const rs_ptr<RTexture>& texture, int32_t priority,
                                  float scaleX, float scaleY)
{
    rs_ptr<RSprite> sprite = new RSprite(kDisplaySpriteTag);
    if (!sprite)
        return nullptr;
    sprite->setScreen(screen);
    sprite->setRenderingId(0);
    sprite->setRenderGroup(RScreenCompositor::kDisplayGroup);
    sprite->setRenderPriority(priority);
    sprite->setDrawOrder(511);
    sprite->setIgnorePivot(true);
    sprite->setAbsolutePosition(true);
    // GL keeps a rendered image with its bottom row first, so the picture is flipped for display.
    sprite->setFlipY(true);
    sprite->setTexture(texture);
    sprite->setVisible(true);
    sprite->setScaleXY(scaleX, scaleY);
    return sprite;
}

// The member pointer lets one routine serve particles and models, whose material setters have
// different names.
template <typename Node>
int32_t attach(Node& node, bool blend, int32_t blendSecond, void (Node::*setMaterial)(const rs_ptr<RMaterial>&))
{
    CompositorState& s = state();
    // Without a material, before build or after teardown, the node would draw its ordinary look
    // into the picture, so it is hidden. The group is read back from four key bits: a node in
    // group 5 returns 5.
    if (!s.material) {
        node.setVisible(false);
        return int32_t((node.renderKey >> RRenderKeyLayout::kGroupShift) & 0xF);
    }
    // A node that came through here before still holds the lock taken below, so it is lifted
    // before the group changes.
    node.lockRenderGroup(false);
    node.setRenderingId(RScreenCompositor::kDistortQueue);
    node.setRenderGroup(RScreenCompositor::kDistortGroup);
    (node.*setMaterial)(s.material);
    node.lockRenderGroup(true);
    if (blend)
        node.setBlendMode(1, blendSecond);
    // Only a node without a parent goes under the root; one already in the scene keeps its place
    // there.
    if (!node.getParent() && s.root)
        s.root->addChild(&node);
    return RScreenCompositor::kDistortGroup;
}

}

void RScreenCompositor::setup(RNode* root, R2dScreen* screen1, R2dScreen* screen2, R2dScreen* screen3)
{
    CompositorState& s = state();
    if (s.root.get() != root)
        s.root = root;
    s.screens[1] = screen1;
    s.screens[2] = screen2;
    s.screens[3] = screen3 ? screen3 : screen2;
    build();
}

// Replaces the whole set at the size of screen 0. Without a context or a screen it returns before
// touching anything, so earlier objects stay. Each target is made before its passes and display
// sprite, as those take the frame buffer or texture at creation.
void RScreenCompositor::build()
{
    CompositorState& s = state();
    RGraphicContext* context = RGraphicContext::instance();
    if (!context || context->screenCount() < 1)
        return;
    const RPointT<int32_t> size = context->screenAt(0).size;
    const int32_t width = size.x;
    const int32_t height = size.y;
    // The targets are as large as the screen, so both scales come to 1.0: 1280 / 1280 and 720 /
    // 720. The test avoids dividing by a zero size.
    const float scaleX = width > 0 ? float(size.x) / float(width) : 1.0f;
    const float scaleY = height > 0 ? float(size.y) / float(height) : 1.0f;
    dropMarkers();
    s.material = new RMaterial(kDistortMaterialType);
    if (s.material)
        s.material->setDefaults();
    R2dScreen* mainScreen = s.screens[2];

    makeTarget(kDistort, width, height);
    s.distortNodes = makeNodePass(s.targets[kDistort], kDistortGroup, clearDistortMap);
    // Nodes and sprites draw into the same map. Only the node pass clears it; this one passes
    // false, so as not to wipe what is already there.
    s.distortSprites = makeSpritePass(mainScreen, s.targets[kDistort], false, 0, kDistortSpriteGroup);

    makeTarget(kScene, width, height);
    // The scene pass spans two screens: its start marker moves to screen 1 and its end marker
    // stays on the main screen, so both screens' drawing falls between them. Without screen 1 the
    // start marker is dropped and only the end marker stays.
    SpritePass scenePass = makeSpritePass(mainScreen, s.targets[kScene], false, 0, kSceneEndGroup);
    s.sceneEnd = scenePass.second;
    if (s.screens[1] && scenePass.first) {
        scenePass.first->setScreen(s.screens[1]);
        scenePass.first->onDraw = beginScreenInTarget;
    } else {
        dropSprite(scenePass.first);
    }
    s.sceneDisplay = makeDisplaySprite(mainScreen, s.textures[kScene], 2, scaleX, scaleY);
    // Must follow the new display sprite and the distortion texture, since the strengths are
    // stored nowhere else. A rebuild therefore puts these defaults back over values set by a
    // caller.
    setDistortIntensity(0.092f, 0.096f, 0.1f);

    makeTarget(kOverlay, width, height);
    s.overlayNodes = makeNodePass(s.targets[kOverlay], kOverlayGroup, clearOverlay);
    s.overlayDisplay = makeDisplaySprite(mainScreen, s.textures[kOverlay], 3, scaleX, scaleY);
    if (s.overlayDisplay)
        s.overlayDisplay->setBlendMode(RRenderState::kBlendModeRow8);
}

// Markers go first, while the targets they refer to still exist. With the material gone, a later
// attach hides its node until build has run again.
void RScreenCompositor::teardown()
{
    CompositorState& s = state();
    dropMarkers();
    for (size_t k = 0; k < 3; ++k) {
        s.targets[k] = nullptr;
        s.textures[k] = nullptr;
    }
    s.material = nullptr;
    s.root = nullptr;
    for (R2dScreen*& screen : s.screens)
        screen = nullptr;
}

void RScreenCompositor::setDistortIntensity(float r, float g, float b)
{
    CompositorState& s = state();
    // Without a display sprite the call has no effect, and the values are not kept for later.
    if (s.sceneDisplay)
        s.sceneDisplay->setEffectSource(s.textures[kDistort], nullptr, r, g, b, 0.0f);
}

void RScreenCompositor::bindTarget(uint32_t mode, const rs_ptr<RFrameBuffer>& target)
{
    if (!target) {
        RFrameBuffer::endAll();
        return;
    }
    target->begin();
    const uint8_t low = static_cast<uint8_t>(mode & 0xFF);
    // The draw buffers belong to the bound frame buffer object, so they are set after begin and
    // only when the mode differs from the recorded one. Only the low byte counts: 0x103 selects
    // mode 3, both of the first two attachments.
    if (low != target->drawBufferMode()) {
        static const GLenum kBuffers[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
        static const GLenum kFourth = GL_COLOR_ATTACHMENT4;
        switch (low) {
        case 0:
            glDrawBuffer(GL_NONE);
            break;
        case 1:
            glDrawBuffers(1, kBuffers);
            break;
        case 2:
            glDrawBuffers(1, &kFourth);
            break;
        case 3:
            glDrawBuffers(2, kBuffers);
            break;
        default:
            break;
        }
        target->setDrawBufferMode(low);
    }
    beginScreenInTarget(target);
}

int32_t RScreenCompositor::attachParticleToDistortPass(RParticleEmitterNode& node, bool blend)
{
    // Particles and models differ in the material setter and in the second blend value, 255 here
    // and 1 for models.
    return attach(node, blend, 255, &RParticleEmitterNode::setMaterial);
}

int32_t RScreenCompositor::attachModelToDistortPass(RModelNode& node, bool blend)
{
    return attach(node, blend, 1, &RModelNode::setMaterialAll);
}

RScreenCompositor::SpritePass RScreenCompositor::makeSpritePass(R2dScreen* screen,
                                                                const rs_ptr<RFrameBuffer>& target, bool clear,
                                                                int32_t renderingId, int32_t group)
{
    SpritePass pass{new RRenderTargetSprite(RRenderTargetSprite::kStartMarker),
                    new RRenderTargetSprite(RRenderTargetSprite::kEndMarker)};
    if (!pass.first || !pass.second)
        return {};
    pass.first->setTarget(target, clear, 0, 0);
    pass.second->setTarget(nullptr, false, 0, 0);
    for (RRenderTargetSprite* sprite : {pass.first.get(), pass.second.get()}) {
        sprite->setScreen(screen);
        sprite->setRenderingId(renderingId);
        sprite->setRenderGroup(group);
    }
    // The masks touch only the bits below the group, so the id and group set above stay in the
    // key.
    setSortKeyMin(*pass.first);
    setSortKeyMax(*pass.second);
    return pass;
}

// If the group began at bit 8, a key of 0x5A3 would become 0x500 here and 0x5FF in setSortKeyMax,
// with the group 5 kept in both.
void RScreenCompositor::setSortKeyMin(RRenderTargetSprite& sprite)
{
    sprite.renderKey &= ~kSortBits;
}

void RScreenCompositor::setSortKeyMax(RRenderTargetSprite& sprite)
{
    sprite.renderKey |= kSortBits;
}

// glClear obeys the depth write mask, so the clear needs its own render state. The current state
// is copied, replaced, and put back afterwards. The target to clear must already be bound.
void RScreenCompositor::clearTarget(const RVector4& colour, bool withDepth)
{
    RGraphicContext* context = RGraphicContext::instance();
    if (!context)
        return;
    RRenderState& current = context->renderState();
    const RRenderState saved = current;
    current.alphaTest = 0;
    current.setBlendMode(0);
    current.depthTest = 1;
    current.depthWriteOff = 0;
    current.depthFunctionOn = 1;
    current.depthFunction = RRenderState{}.depthFunction;
    // Marks everything as changed, so apply sends the full state and does not skip values it takes
    // to be set.
    current.dirty = RRenderState::kAll;
    current.apply();
    glClearColor(colour.x, colour.y, colour.z, colour.w);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | (withDepth ? GL_DEPTH_BUFFER_BIT : 0));
    current = saved;
    current.dirty = RRenderState::kAll;
    current.apply();
    // Forgets the current shader, so the next RShader::bind selects its program again instead of
    // returning early.
    context->setCurrentProgram(RGraphicContext::kNoProgram);
}

void RScreenCompositor::clearDistortMap(const rs_ptr<RFrameBuffer>&)
{
    // Given in 255ths, so an 8-bit target stores exactly 127, 127 and 254.
    clearTarget({127.0f / 255.0f, 127.0f / 255.0f, 254.0f / 255.0f, 1.0f}, true);
}

void RScreenCompositor::clearOverlay(const rs_ptr<RFrameBuffer>&)
{
    // Black adds nothing, so overlay pixels that nobody draws leave the scene unchanged.
    clearTarget({0.0f, 0.0f, 0.0f, 0.0f}, true);
}

void RScreenCompositor::beginScreenInTarget(const rs_ptr<RFrameBuffer>&)
{
    RGraphicContext* context = RGraphicContext::instance();
    if (!context)
        return;
    // Copies, not references: beginScreen works on the same context, and the pass must go on with
    // the fog and render state it had before the call.
    const RRenderState saved = context->renderState();
    const rs_ptr<RFog> fog = context->getDefaultFog();
    context->beginScreen(context->currentScreen());
    context->setDefaultFog(fog);
    context->renderState() = saved;
    context->renderState().dirty = RRenderState::kAll;
    context->renderState().apply();
}

// These accessors give null or empty pairs before build and after teardown. A rebuild makes new
// objects, so a pointer fetched earlier may refer to a marker that is no longer in the scene.
RNode* RScreenCompositor::root() { return state().root.get(); }
// Slot 0 exists in the array but is not handed out; it gives null like a slot out of range.
R2dScreen* RScreenCompositor::screen(int32_t slot) { return slot >= 1 && slot <= 3 ? state().screens[slot] : nullptr; }
rs_ptr<RMaterial> RScreenCompositor::distortMaterial() { return state().material; }
rs_ptr<RFrameBuffer> RScreenCompositor::distortMap() { return state().targets[kDistort]; }
rs_ptr<RFrameBuffer> RScreenCompositor::sceneTarget() { return state().targets[kScene]; }
rs_ptr<RFrameBuffer> RScreenCompositor::overlayTarget() { return state().targets[kOverlay]; }
RScreenCompositor::NodePass RScreenCompositor::distortNodePass() { return state().distortNodes; }
RScreenCompositor::NodePass RScreenCompositor::overlayNodePass() { return state().overlayNodes; }
RScreenCompositor::SpritePass RScreenCompositor::distortSpritePass() { return state().distortSprites; }
rs_ptr<RRenderTargetSprite> RScreenCompositor::sceneEndMarker() { return state().sceneEnd; }
rs_ptr<RSprite> RScreenCompositor::sceneDisplaySprite() { return state().sceneDisplay; }
rs_ptr<RSprite> RScreenCompositor::overlayDisplaySprite() { return state().overlayDisplay; }
