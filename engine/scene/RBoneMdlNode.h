#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/RBoneAnimeState.h"
#include "engine/render/RVertexBuffer.h"
#include "engine/scene/RDaxDrawState.h"
#include "engine/scene/RDaxModelSource.h"
#include "engine/scene/RNode.h"

class RBoneMdlRenderNode;

// The node of a Dax bone model: plays one motion at a time on the model's
// skeleton, switches mesh variants from the motion, moves nodes attached to
// bones, and draws through five pass children with processor skinning into
// its own copies of the model's vertex buffers.
class RBoneMdlNode : public RNode {
public:
    static constexpr int32_t kPassCount = 5;
    static constexpr int32_t kAttachmentSlots = 16;
    static constexpr int32_t kVariantGroups = 16;
    static constexpr uint16_t kNoMotion = 0xFFFF;

    // control bits
    static constexpr uint8_t kPoseDirty = 0x01;
    static constexpr uint8_t kPaused = 0x02;
    static constexpr uint8_t kHideWhenFinished = 0x04;
    static constexpr uint8_t kFinished = 0x08;
    // animation status bits (the animation state's flags while stepping)
    static constexpr uint8_t kStatusPoseChanged = 0x01;
    static constexpr uint8_t kStatusClamped = 0x02;
    static constexpr uint8_t kStatusWrapped = 0x04;
    // play modes
    static constexpr uint8_t kPlayAsMotion = 0;
    static constexpr uint8_t kPlayLoop = 1;
    static constexpr uint8_t kPlayOnce = 2;

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    // "RBoneMdlNode", 256 blocks per chunk once the game's set-up initialises it.
    static constinit RObjectPool s_pool;

    RBoneMdlNode();
    RBoneMdlNode(const RBoneMdlNode& other);
    ~RBoneMdlNode() override;

    // Takes the source, makes this node's buffers and skeleton and starts
    // motion 0 (force as setMotion's).
    bool build(const RDaxModelSource& source, bool force);
    // Restarts the motion; true without restarting for the current one.
    // False for an index outside the motions or a motion that does not fit
    // its block (with force, only the index changes).
    bool setMotion(int32_t index, bool force);
    // The pose at the current frame when it must be recomputed: bone
    // matrices, variant and alpha tracks, the skin-matrix buffer, the palette.
    void updateBones();
    // Moves the attached nodes to their bones; drops those not moved.
    void updateAttachments();
    // The draw of one pass (1..5).
    bool drawPass(int32_t pass);

    rs_ptr<RNode> clone() const override;
    void prepareRender(RCameraNode* camera, const RVector3& cameraPosition, float range, float invRange,
                       int32_t depthMode) override;
    void updateAnimation() override;
    void updateGeometry(float time) override;
    void collectVisible(RWorldNode& world) override;
    void computeBounds() override;
    int32_t getVertexCount() const override;
    int32_t getPolygonCount() const override;
    int32_t getMeshCount() const override;

    const RDaxModelSource& source() const { return m_source; }
    const std::vector<rs_ptr<RVertexBuffer>>& skinnedBuffers() const { return m_skinnedBuffers; }
    RBoneMdlRenderNode* renderNode(int32_t pass) const { return m_renderNodes[size_t(pass - 1)].get(); }
    uint16_t motionIndex() const { return m_motionIndex; }
    // The current motion's block (null for none) and its header fields.
    const RMemBlock* motionBlock() const { return m_motion; }
    // The group's variant: the override when set, else the motion's, plus the offset.
    int32_t currentVariant(int32_t group) const;

    RDaxDrawState drawState;
    RBoneAnimeState animeState;
    int16_t rootBone = 0;
    float speed = 1.0f;
    uint8_t control = 0;
    uint8_t playMode = kPlayAsMotion;
    std::array<uint8_t, kVariantGroups> variantDefault{};
    std::array<uint8_t, kVariantGroups> variantOverride{};
    std::array<int8_t, kVariantGroups> variantOffset{};
    float alphaFactor = 1.0f;
    float parameterFactor = 1.0f;
    std::array<float, 4> colourOffset{};
    uint8_t rimLight = 0;
    uint8_t updateInGeometry = 0;
    std::array<rs_ptr<RNode>, kAttachmentSlots> followPosition;
    std::array<rs_ptr<RNode>, kAttachmentSlots> followFull;

private:
    struct MotionHeader {
        uint16_t firstFrame = 0;
        uint16_t lastFrame = 0;
        uint16_t loopStart = 0;
        uint16_t loopEnd = 0;
        uint8_t flags = 0;
        uint8_t framesPerSecond = 60;
    };

    void makeRenderNodes();
    void clearAttachments();
    void updateValueTracks();
    void copySkinMatrices();
    MotionHeader motionHeader() const;

    std::array<rs_ptr<RBoneMdlRenderNode>, kPassCount> m_renderNodes;
    RDaxModelSource m_source;
    std::vector<rs_ptr<RVertexBuffer>> m_skinnedBuffers;
    const RMemBlock* m_motion = nullptr;
    uint16_t m_motionIndex = kNoMotion;
    // Which of the draw state's two palette buffers takes the next pose.
    uint8_t m_paletteBuffer = 0;
};
