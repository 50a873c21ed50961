#pragma once

#include "engine/app/RAppRenderer.h"
#include "engine/core/RVector3.h"
#include "engine/core/RVector4.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RGraphicContextScreen.h"
#include "engine/render/RRenderState.h"
#include "engine/render/RShaderDefinitions.h"
#include "engine/render/ShTextureCombiner.h"
#include "engine/render/ShTextureStage.h"

#include <array>
#include <cstdint>
#include <span>

class RBone;
class RCameraNode;
class RFog;
class RLightNode;
class RMaterial;
class RMesh;
class RMeshNode;
class RTexture;

// The renderer's one global state: the screen table (the logical screens
// the window is divided into, their viewports, matrices and draw order), the
// cached render state, texture stages and combiner, the planar-shadow settings, the
// renderer clock's start and the GLSL switch. Main makes it on its stack
// before the adapter and destroys it at shutdown; while it lives it is the
// process's context and the application base's renderer. Main thread only.
class RGraphicContext : public RAppRenderer {
public:
    static constexpr int32_t kMaxScreens = 4;
    // The current program after a reset: no program name, so the next bind
    // always issues glUseProgram.
    static constexpr uint32_t kNoProgram = 0xFFFFFFFFu;

    // Read by the world pass: it collects only nodes whose pass mask shares a
    // bit with passMask, and in the shadow pass flattens each mesh node onto
    // the plane at planeHeight + lift in the shadow colour.
    struct PlanarShadow {
        uint32_t passMask = 0;
        bool shadowPassRequested = false;
        bool inShadowPass = false;
        float planeHeight = 0.0f;
        float lift = 0.25f;
        RVector4 colour{0.0f, 0.0f, 0.0f, 0.125f};
    };

    RGraphicContext();
    ~RGraphicContext() override;
    RGraphicContext(const RGraphicContext&) = delete;
    RGraphicContext& operator=(const RGraphicContext&) = delete;

    // The living context, null before and after.
    static RGraphicContext* instance();

    // One screen for each rectangle {x0, y0, x1, y1}, at most 4; the draw
    // order follows the records' order keys.
    void initScreens(std::span<const RAppRect> rects);
    bool isInitialised() const { return m_initialised; }

    // Both clear colours of every screen in use.
    void setClearColor(float r, float g, float b, float a);
    const RVector4& clearColor(int32_t screen, int32_t which) const;

    // Nothing for an index outside the screens or a disabled screen.
    void beginScreen(int32_t i) override;
    void clearBackBuffer() override;
    void updateScreenMatrix(int32_t i) override;
    void updateLogicalScreenMatrix(int32_t i);
    // Forgets the current program and puts the cached state into the 3D
    // default (alpha test on, opaque, depth test and writes on, less-equal),
    // every group dirty.
    void resetRenderState();
    // Blend, alpha test and depth writes of the cached state from one word.
    bool setBlendMode(int32_t mode);
    // A copy of the cached state, no group marked, that draws opaque with
    // depth test and writes on and the given depth function: what clears and
    // backgrounds merge in to overwrite colour and depth.
    RRenderState overwriteRequest(uint8_t depthFunctionOn, uint8_t depthFunction) const;

    // The screen table, as the application base reads and fits it.
    RAppRect unionBounds() const override { return m_unionBounds; }
    int32_t screenCount() const override { return m_screenCount; }
    RAppRect screenRect(int32_t i) const override { return screen(i).rect; }
    RAppScreenRecord screenRecord(int32_t i) const override { return screen(i).record; }
    RPointT<int32_t> viewportOffset(int32_t i) const override { return screen(i).viewportOffset; }
    void setViewportOffset(int32_t i, RPointT<int32_t> offset) override { screen(i).viewportOffset = offset; }
    RPointT<int32_t> viewportSize(int32_t i) const override { return screen(i).viewportSize; }
    void setViewportSize(int32_t i, RPointT<int32_t> size) override { screen(i).viewportSize = size; }
    int32_t drawOrderScreen(int32_t k) const override;
    bool isScreenDisabled(int32_t i) const override { return screen(i).disabled; }
    void setScreenDisabled(int32_t i, bool disabled) { screen(i).disabled = disabled; }
    void setViewportAndScissor(int32_t x, int32_t y, int32_t width, int32_t height) override;
    const RGraphicContextScreen& screenAt(int32_t i) const { return screen(i); }
    // The screen being drawn, -1 when none.
    int32_t currentScreen() const { return m_currentScreen; }

    RRenderState& renderState() { return m_renderState; }
    ShTextureStage& textureStages() { return m_stages; }
    ShTextureCombiner& textureCombiner() { return m_combiner; }

    // Frames a GPU object that nothing else holds stays alive.
    int32_t keepAliveFrames() const { return m_keepAliveFrames; }
    // The living context's keep-alive frames; 0 while there is none.
    static int32_t currentKeepAliveFrames();
    void setKeepAliveFrames(int32_t frames) { m_keepAliveFrames = frames; }
    PlanarShadow& planarShadow() { return m_planarShadow; }
    // A 2D pass asked for while the world draws waits here until the game's
    // draw has finished the world; it then becomes pass flag bit 2.
    static constexpr uint32_t kPassFlag2d = 1u << 2;
    bool isPending2d() const { return m_pending2d; }
    void setPending2d(bool on) { m_pending2d = on; }
    uint32_t passFlags() const { return m_passFlags; }
    void setPassFlags(uint32_t flags) { m_passFlags = flags; }
    void commitPending2d();
    // The renderer clock's origin, in microseconds.
    uint64_t startTime() const { return m_startTime; }
    bool isGlslEnabled() const { return m_glslEnabled; }
    void setGlslEnabled(bool on) { m_glslEnabled = on; }
    // The id of the shader bound last; kNoProgram makes the next bind issue glUseProgram.
    uint32_t currentProgram() const { return m_currentProgram; }
    void setCurrentProgram(uint32_t program) { m_currentProgram = program; }
    // Draws submitted, saturating.
    uint32_t drawCount() const { return m_drawCount; }
    void countDraw();

    // The camera the draw routines take view and projection from; null
    // allowed. beginScreen clears it.
    rs_ptr<RCameraNode> getCurrentCamera() const;
    void setCurrentCamera(const rs_ptr<RCameraNode>& camera);
    // The fog of whatever is drawn; beginScreen makes it GL's fog.
    rs_ptr<RFog> getDefaultFog() const;
    void setDefaultFog(const rs_ptr<RFog>& fog);
    // One orthographic camera per screen, made by the pipeline set-up.
    rs_ptr<RCameraNode> getScreenCamera(int32_t i) const;
    void setScreenCamera(int32_t i, const rs_ptr<RCameraNode>& camera);
    // The point in the first screen's pixels (x right, y down) with its
    // clip-space z; (0, 0, -1) when its clip w is 0 or there is no camera.
    RVector3 projectToScreen(const rs_ptr<RCameraNode>& camera, const RVector3& point) const;

    // Builds, once the GL context exists, everything the draw routines take
    // for granted: screen cameras and background nodes, the default fog,
    // materials, light, meshes, textures and skeleton, the shader table, the
    // texture-unit limits and the initial render state. May run again.
    void setupPipeline();
    // Takes it down again and deletes the GPU objects that nothing else
    // holds; the default light and skeleton stay until destruction.
    void releasePipeline();
    // Screen i's "bgClear" node over the whole screen, overwriting colour and depth.
    void drawBackground(int32_t i);

    // The default resources; null before the set-up and after the release.
    rs_ptr<RMaterial> getDefaultMaterial() const;
    rs_ptr<RTexture> getWhiteTexture() const;
    rs_ptr<RTexture> getBlackTexture() const;
    rs_ptr<RTexture> getTransparentTexture() const;
    rs_ptr<RTexture> getCheckerTexture() const;
    rs_ptr<RLightNode> getDefaultLightNode() const;
    rs_ptr<RMesh> getRectMesh() const;
    rs_ptr<RMesh> getBoxMesh() const;
    rs_ptr<RBone> getDefaultSkeleton() const;
    // The materials of types 2 and 3.
    rs_ptr<RMaterial> getTypeMaterial(int32_t type) const;
    rs_ptr<RMeshNode> getBackgroundNode(int32_t i) const;
    int32_t defaultMaterialType() const { return m_defaultMaterialType; }
    const RShaderDefinitions& shaderDefinitions() const { return m_shaderDefinitions; }

private:
    RGraphicContextScreen& screen(int32_t i) { return m_screens[static_cast<size_t>(i)]; }
    const RGraphicContextScreen& screen(int32_t i) const { return m_screens[static_cast<size_t>(i)]; }
    void sortDrawOrder();

    bool m_initialised = false;
    int32_t m_screenCount = 0;
    std::array<RGraphicContextScreen, kMaxScreens> m_screens{};
    // The bounding box of (0, 0) and every screen rectangle whose record lacks flag bit 3.
    RAppRect m_unionBounds;
    // Screen indices in draw order; -1 marks an empty entry.
    std::array<int32_t, kMaxScreens> m_drawOrder{-1, -1, -1, -1};
    int32_t m_keepAliveFrames = 0;
    int32_t m_currentScreen = -1;
    PlanarShadow m_planarShadow;
    bool m_pending2d = false;
    uint32_t m_passFlags = 0;
    RRenderState m_renderState;
    ShTextureStage m_stages;
    ShTextureCombiner m_combiner;
    uint64_t m_startTime = 0;
    bool m_glslEnabled = false;
    uint32_t m_currentProgram = kNoProgram;
    uint32_t m_drawCount = 0;
    rs_ptr<RCameraNode> m_currentCamera;
    std::array<rs_ptr<RCameraNode>, kMaxScreens> m_screenCameras;
    rs_ptr<RFog> m_defaultFog;
    RShaderDefinitions m_shaderDefinitions;
    int32_t m_defaultMaterialType = 0;
    rs_ptr<RMaterial> m_defaultMaterial;
    rs_ptr<RLightNode> m_defaultLight;
    rs_ptr<RMesh> m_rectMesh;
    rs_ptr<RMesh> m_boxMesh;
    rs_ptr<RTexture> m_whiteTexture;
    rs_ptr<RTexture> m_blackTexture;
    rs_ptr<RTexture> m_transparentTexture;
    rs_ptr<RTexture> m_checkerTexture;
    rs_ptr<RBone> m_defaultSkeleton;
    rs_ptr<RMaterial> m_type2Material;
    rs_ptr<RMaterial> m_type3Material;
    std::array<rs_ptr<RMeshNode>, kMaxScreens> m_backgroundNodes;
};
