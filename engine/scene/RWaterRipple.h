#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/RObject.h"
#include "engine/core/RObjectPool.h"
#include "engine/core/RWeakPtr.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RRenderState.h"
#include "engine/scene/RNode.h"

class RCameraNode;
class RMesh;
class RMeshNode;
class RTexture;

// A water surface: a grid whose vertex heights and normals are stamped each
// frame from the images of up to 12 playing wave clips, and an upright strip
// under its front edge that follows the front row. The node draws nothing
// itself; its two mesh children do.
class RWaterRipple : public RNode {
public:
    static constexpr size_t kWaveSlots = 12;

    // One wave animation cut from an atlas: per pixel the normal in bytes
    // 0..2 (z, y, x) and the height in byte 3 above baseLevel.
    class ClipAnimeWave : public RObject {
    public:
        struct Image {
            std::vector<uint8_t> pixels;
            uint16_t width = 0;
            uint16_t height = 0;
        };

        // Cuts imageCount images of width x height, tilesX to a row, and
        // registers the clip under name, replacing one of that name. The
        // frame rate is held to 1..60 and tilesX to at least 1; an atlas too
        // small, or without an alpha byte, yields fewer images.
        ClipAnimeWave(const rs_ptr<RTexture>& atlas, int32_t imageWidth, int32_t imageHeight, float tilesX,
                      float tilesY, const std::u16string& name, int32_t frameRate, int32_t imageCount,
                      float baseLevel);
        // The atlas loaded from path, then the constructor.
        static rs_ptr<ClipAnimeWave> load(const std::u16string& path, int32_t imageWidth, int32_t imageHeight,
                                          float tilesX, float tilesY, const std::u16string& name,
                                          int32_t frameRate, int32_t imageCount, float baseLevel);

        int32_t frameRate = 1;
        int32_t framesPerImage = 60;
        float tilesX = 1.0f;
        float tilesY = 1.0f;
        int32_t imageCount = 0;
        int32_t bytesPerPixel = 0;
        std::vector<Image> images;
        float baseLevel = 0.0f;
    };

    // One wave slot.
    class WaveData : public RObject {
    public:
        float posX = 0.0f;
        float posZ = 0.0f;
        int32_t frame = 0;
        bool active = false;
        float strength = 1.0f;
        float sizeX = 50.0f;
        float sizeZ = 50.0f;
        RWeakPtr<ClipAnimeWave> clip;
    };

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    // Never initialised by the game: blocks come from heap 0.
    static constinit RObjectPool s_pool;

    // The camera (may be null) decides whether the surface is in view.
    explicit RWaterRipple(const rs_ptr<RCameraNode>& camera);
    ~RWaterRipple() override;

    // The registered clip of that name, or null; loads nothing.
    static rs_ptr<ClipAnimeWave> loadWaveTable(const std::u16string& name);
    // Empties the wave table.
    static void eraseRenderStateMap();

    // The "WaterTop" grid of columns x rows cells, each width x depth.
    void buildTopMesh(const rs_ptr<RTexture>& texture, uint32_t columns, uint32_t rows, float width, float depth);
    // The "WaterSide" strip, as many columns as the top and rows cells high;
    // after buildTopMesh.
    void buildSideMesh(const rs_ptr<RTexture>& texture, uint32_t rows, float width, float height);
    void createTopMeshFromFile(const std::u16string& texturePath, uint32_t columns, uint32_t rows, float width,
                               float depth);
    void createSideMeshFromFile(const std::u16string& texturePath, uint32_t rows, float width, float height);

    // Starts the clip in the first free slot; dropped when none is free.
    void addWave(float posX, float posZ, const rs_ptr<ClipAnimeWave>& clip, float sizeX, float sizeZ,
                 float strength);
    void updateGeometry(float time) override;
    void updateSurface();

    const std::array<rs_ptr<WaveData>, kWaveSlots>& waves() const { return m_waves; }
    int32_t frameCounter() const { return m_frameCounter; }
    const std::vector<float>& topPositions() const { return m_topPositions; }
    const std::vector<float>& topNormals() const { return m_topNormals; }
    const std::vector<float>& sidePositions() const { return m_sidePositions; }
    int32_t topColumns() const { return m_topColumns; }
    int32_t topRows() const { return m_topRows; }
    int32_t sideColumns() const { return m_sideColumns; }
    bool surfaceTouched() const { return m_surfaceTouched; }

    rs_ptr<RMeshNode> topNode;
    rs_ptr<RMeshNode> sideNode;

private:
    void applyWave(WaveData& wave);
    void resetSurface();
    // The type-19 mesh node with the hooks that turn face culling off
    // around its draw, saving the state under stateName.
    rs_ptr<RMeshNode> makeWaterNode(const char* name, const rs_ptr<RMesh>& mesh, const rs_ptr<RTexture>& texture,
                                    const char* stateName);

    std::array<rs_ptr<WaveData>, kWaveSlots> m_waves;
    int32_t m_frameCounter = 0;
    RWeakPtr<RCameraNode> m_camera;
    int32_t m_topColumns = 0;
    int32_t m_topRows = 0;
    std::vector<float> m_topPositions;
    std::vector<float> m_topNormals;
    int32_t m_sideColumns = 0;
    int32_t m_sideRows = 0;
    std::vector<float> m_sidePositions;
    bool m_surfaceTouched = false;
    std::map<std::string, RRenderState> m_savedRenderStates;
};
