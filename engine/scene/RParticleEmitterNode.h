#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/RMatrix34.h"
#include "engine/core/RObjectPool.h"
#include "engine/core/RVector3.h"
#include "engine/core/rs_ptr.h"
#include "engine/scene/RNode.h"
#include "engine/scene/RParticle.h"
#include "engine/scene/RParticleParam.h"

class RIndexBuffer;
class RMaterial;
class RMesh;
class RTexture;
class RVertexBuffer;

// The node that spawns, moves and draws particles: flat quads (one- or
// two-sided) or small model meshes, all of one emitter drawn in one call
// from a vertex and an index buffer written back to front each frame.
class RParticleEmitterNode : public RNode {
public:
    static constexpr int32_t kPartQuad = 0;
    static constexpr int32_t kPartQuadFrontBack = 1;
    static constexpr int32_t kPartModel = 2;
    static constexpr int32_t kGeomPoint = 0;
    static constexpr int32_t kGeomPlane = 1;
    static constexpr int32_t kGeomCube = 2;

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    // "RParticleEmitterNode", 512 blocks that never grow, once the game's
    // set-up initialises it.
    static constinit RObjectPool s_pool;

    RParticleEmitterNode();
    // The node part, and when the source is set up its set-up and every
    // setting; no live particles.
    RParticleEmitterNode(const RParticleEmitterNode& other);
    ~RParticleEmitterNode() override;

    // Pool and buffers for count particles of the part kind; quads are made
    // here from width and height, models take the meshes (format 2 only).
    // False, not set up, for a count of 0 or a mesh 0 that cannot be used.
    bool setup(uint32_t count, int32_t partKind, float width, float height, const rs_ptr<RMesh>& mesh0,
               const rs_ptr<RMesh>& mesh1, const rs_ptr<RMesh>& mesh2);
    bool setupPlaneFrontBack(uint32_t count, float width, float height);
    bool setupModel(uint32_t count, const rs_ptr<RMesh>& mesh0, const rs_ptr<RMesh>& mesh1,
                    const rs_ptr<RMesh>& mesh2);
    void releaseBuffers();

    void setTexture(const rs_ptr<RTexture>& texture);
    const rs_ptr<RTexture>& texture() const { return m_texture; }
    void setMaterial(const rs_ptr<RMaterial>& material);
    // On this emitter and every emitter below it.
    void setFollowEmitter(bool follow);
    void clearParticles();
    // One frame of the clock: retire, emit, move.
    void step();
    void restart();
    void stopEmission();
    bool isFinished() const;

    static float evaluateParam(const RParticleParam& param, float x);

    // A vertex of a mesh a particle is drawn from, after morphing.
    struct SourceVertex {
        float position[3];
        float color[4];
        float uv[2];
    };

    void prepareRender(RCameraNode* camera, const RVector3& cameraPosition, float range, float invRange,
                       int32_t depthMode) override;
    bool render() override;
    void afterRender() override;
    rs_ptr<RNode> clone() const override;
    void updateAnimation() override;
    void updateGeometry(float time) override;
    int32_t getVertexCount() const override;
    int32_t getPolygonCount() const override;
    int32_t getMeshCount() const override;
    const float* findUniformData(int32_t id) const override;

    bool isSetUp() const { return m_isSetUp; }
    uint32_t maxParticleCount() const { return m_maxParticleCount; }
    uint32_t liveCount() const { return m_liveCount; }
    uint32_t freeCount() const { return m_freeCount; }
    // The live particles, first liveCount() of them; drawing order after
    // prepareRender.
    RParticle* const* live() const { return m_live.data(); }
    bool emitting() const { return m_emitting; }
    float time() const { return m_time; }
    float lastEmitTime() const { return m_lastEmitTime; }
    uint8_t bufferIndex() const { return m_bufferIndex; }
    const rs_ptr<RVertexBuffer>& vertexBuffer(int32_t pair) const { return m_vertexBuffers[size_t(pair)]; }
    const rs_ptr<RIndexBuffer>& indexBuffer(int32_t pair) const { return m_indexBuffers[size_t(pair)]; }
    const rs_ptr<RMesh>& mesh(int32_t i) const { return m_meshes[size_t(i)]; }
    const RMatrix34& uvMatrix() const { return m_uvMatrix; }
    int32_t partGeomType() const { return m_partGeomType; }
    // Sets endTime with its inverse.
    void setEndTime(float frames);
    float endTime() const { return m_endTime; }
    float endTimeInverse() const { return m_endTimeInverse; }

    bool paused = false;
    bool sortByDepth = true;
    int32_t geomType = kGeomPoint;
    RVector3 geomSize{1.0f, 1.0f, 1.0f};
    bool loopFlag = true;
    int32_t startOffsetFrame = 0;

    RParticleParam emitRate{2.0f};
    RParticleParam morph{0.0f};
    RParticleParam lifeTime{90.0f};
    RParticleParam velocity{0.1f};
    RParticleParam orientX{0.0f};
    RParticleParam orientY{0.0f};
    RParticleParam scaleParam{1.0f};
    RParticleParam scaleX{1.0f};
    RParticleParam scaleY{1.0f};
    RParticleParam scaleZ{1.0f};
    RParticleParam rotateX{0.0f};
    RParticleParam rotateY{0.0f};
    RParticleParam rotateZ{0.0f};
    RParticleParam colorR{1.0f};
    RParticleParam colorG{1.0f};
    RParticleParam colorB{1.0f};
    RParticleParam colorA{1.0f};
    RParticleParam gravityIntensity{0.0f};
    RParticleParam anim_moveSpeed{1.0f};
    RParticleParam anim_scaleXYZ{1.0f};
    RParticleParam anim_scaleX{1.0f};
    RParticleParam anim_scaleY{1.0f};
    RParticleParam anim_scaleZ{1.0f};
    RParticleParam anim_rotateX{0.0f};
    RParticleParam anim_rotateY{0.0f};
    RParticleParam anim_rotateZ{0.0f};
    RParticleParam anim_colorR{1.0f};
    RParticleParam anim_colorG{1.0f};
    RParticleParam anim_colorB{1.0f};
    RParticleParam anim_colorA{1.0f};

    bool scaleSettingXYZ = true;
    bool anim_scaleSettingXYZ = true;
    bool followEmitter = false;
    bool billboardEnable = false;
    rs_ptr<RNode> referenceNode;
    bool pivotEnable = false;
    RVector3 pivotOffset;
    bool uvTileAnimeEnable = false;
    // 0 stands for 256 and more, counted as 1.
    uint8_t uvTileAnimeTileCountX = 3;
    uint8_t uvTileAnimeTileCountY = 3;
    uint16_t uvTileAnimeTileStartIndex = 0;
    uint16_t uvTileAnimeTileEndIndex = 8;
    float uvTileAnimePlaySpeed = 1.0f;
    bool gravityEnable = false;
    bool gravityBounceEnable = false;
    float gravityBounceY = 0.0f;
    float gravityBounceIntensity = 0.1f;

private:
    struct SortKey {
        float distance;
        RParticle* particle;
    };

    // Where this step's particles are born.
    struct SpawnFrame {
        RVector3 origin;
        RVector3 angles;
        RVector3 axisScale;
        float time = 0.0f;
    };

    bool createBuffers(uint32_t count);
    void resetSettings();
    void copySettings(const RParticleEmitterNode& other);
    void spawn(RParticle& p, const SpawnFrame& frame);
    void moveParticles(float emitterTime);
    void sortFarthestFirst();
    void buildMatrices(const RVector3& cameraPosition);
    void writeVertices();
    bool hasMorphMeshes() const { return m_meshes[1] || m_meshes[2]; }

    bool m_isSetUp = false;
    uint32_t m_maxParticleCount = 0;
    // The emission cap: the count asked for, above the pool when the 16-bit
    // limit lowered it.
    uint32_t m_requestedCount = 0;
    std::array<rs_ptr<RMesh>, 3> m_meshes;
    std::array<rs_ptr<RIndexBuffer>, 2> m_indexBuffers;
    std::array<rs_ptr<RVertexBuffer>, 2> m_vertexBuffers;
    uint8_t m_bufferIndex = 0;
    uint32_t m_liveCount = 0;
    std::vector<RParticle*> m_live;
    std::array<std::vector<SortKey>, 2> m_sortKeys;
    uint32_t m_freeCount = 0;
    RParticle* m_freeList = nullptr;
    std::vector<RParticle> m_pool;
    std::vector<RMatrix34> m_matrices;
    std::vector<SourceVertex> m_sourceVertices;
    bool m_emitting = false;
    float m_time = 0.0f;
    float m_lastEmitTime = -1.0f;
    rs_ptr<RMaterial> m_material;
    rs_ptr<RTexture> m_texture;
    RMatrix34 m_uvMatrix;
    int32_t m_partGeomType = kPartQuad;
    float m_planeWidth = 0.0f;
    float m_planeHeight = 0.0f;
    float m_endTime = 180.0f;
    float m_endTimeInverse = 1.0f / 180.0f;
};
