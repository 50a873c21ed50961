#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/RObject.h"
#include "engine/core/RVector3.h"
#include "engine/core/RWeakPtr.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"
#include "engine/scene/RSceneOptions.h"

class RNode;
class RParticleEmitterNode;
struct RParticleParam;

// An rxscene document read into a tree of node descriptions and the list of
// model files its model nodes index. It builds no node itself; a reader
// object serves one load, since each read appends to modelPaths.
class RXSceneData {
public:
    struct ParticleParam {
        int32_t mode = 0;  // 0 fixed, 1 curve, 2 random
        float fixedValue = 0.0f;
        float randomMin = 0.0f;
        float randomMax = 0.0f;
        std::vector<std::array<float, 2>> curve;
    };

    // The emitter settings, set by the reader on particle emitters only.
    struct ParticleSettings {
        int32_t maxParticleCount = 0;
        float endTime = 0.0f;
        int32_t startOffsetFrame = 0;
        bool loopFlag = false;
        int32_t geomType = 0;
        RVector3 geomSize;
        int32_t partGeomType = 0;
        std::array<float, 2> planePartGeomSize{1.0f, 1.0f};
        ParticleParam emitRate, lifeTime, velocity, orientX, orientY;
        bool scaleSettingXYZ = true;
        ParticleParam scale, scaleX, scaleY, scaleZ, rotateX, rotateY, rotateZ;
        ParticleParam colorR, colorG, colorB, colorA;
        bool pivotEnable = false;
        float pivotOffsetUnitX = 0.0f;
        float pivotOffsetUnitY = 0.0f;
        bool uvTileAnimeEnable = false;
        int32_t uvTileAnimeTileCountX = 3;
        int32_t uvTileAnimeTileCountY = 3;
        int32_t uvTileAnimeTileStartIndex = 0;
        int32_t uvTileAnimeTileEndIndex = 8;
        float uvTileAnimePlaySpeed = 1.0f;
        bool gravityEnable = false;
        ParticleParam gravityIntensity;
        bool gravityBounceEnable = false;
        float gravityBounceY = 0.0f;
        float gravityBounceIntensity = 0.0f;
        ParticleParam anim_moveSpeed, anim_scaleXYZ;
        bool anim_scaleSettingXYZ = true;
        ParticleParam anim_scaleX, anim_scaleY, anim_scaleZ, anim_rotateX, anim_rotateY, anim_rotateZ;
        ParticleParam anim_colorR, anim_colorG, anim_colorB, anim_colorA;
        bool billboardEnable = true;
        std::u16string texFilePath;
        std::array<int32_t, 3> particleModelIds{-1, -1, -1};
        ParticleParam morph;
    };

    class NodeDesc : public RObject {
    public:
        RWeakPtr<RNode> builtNode;
        int32_t type = 0;
        std::u16string aliasName;
        int32_t blendMode = 0;
        bool visible = false;
        bool scaleIndependent = false;
        bool cameraBillboardX = false;
        bool cameraBillboardY = false;
        bool cameraBillboardZ = false;
        int32_t renderingId = 1;
        int32_t renderPriority = 0;
        int32_t renderOrder = 0;
        RVector3 position;
        RVector3 rotate;
        // Zero, not one: a node written without a scale keeps it.
        RVector3 scale;
        RVector3 offsetPosition;
        RVector3 pivot;
        RVector3 preRotate;
        std::vector<rs_ptr<NodeDesc>> children;
        std::array<uint8_t, 4> blendColor{255, 255, 255, 255};
        int32_t blendColorMode = 0;
        std::u16string shaderExtension;
        int32_t modelId = -1;
        ParticleSettings particle;
    };

    // What the scene loader may impose on a named node; only value is used.
    struct NodeOverride {
        uint32_t value = 0;
        uint32_t extra = 0;
        rs_ptr<RObject> data;
    };

    // False for a wrong "@fileType" or a "@version" other than 100 or 101.
    bool read(const RJsonValue& document);
    // A new root description; incomplete cleared.
    void reset();
    // False when the value is not a table (the description keeps its defaults).
    bool readNode(const rs_ptr<NodeDesc>& desc, const RJsonValue& node, int32_t version);
    static void readParticleParam(ParticleParam& param, const RJsonValue& value, float fixedDefault);

    // Strict: the value only when its JSON kind is exactly bool, int or real.
    static void getBool(const RJsonValue& value, bool& out, bool fallback);
    static void getInt(const RJsonValue& value, int32_t& out, int32_t fallback);
    static void getReal(const RJsonValue& value, float& out, float fallback);
    // An array of at least two elements, else the fallback.
    static void getVector2(const RJsonValue& value, std::array<float, 2>& out, const std::array<float, 2>& fallback);
    // Arrays of at least three (four) elements; out is kept otherwise.
    static void getVector3(const RJsonValue& value, RVector3& out);
    static void getColor(const RJsonValue& value, std::array<uint8_t, 4>& out);
    static void geomTypeFromName(const RJsonValue& value, int32_t& out);
    static void partGeomTypeFromName(const RJsonValue& value, int32_t& out, int32_t fallback);
    // Version-100 curves ran over endTime frames; later ones over 180.
    static void rescaleCurveV100(ParticleParam& param, float endTime);

    // The scene root built from the descriptions, or null when the root is
    // no scene or fails; a child that fails is skipped and sets incomplete.
    rs_ptr<RNode> instantiate(const std::u16string& baseDirectory, const RSceneOptions& options);
    // One node and, recursively, its children; null on failure.
    // The mode and values, and the curve when it has the four points a
    // curve needs (at most ten kept), else the flat four-point default.
    static void copyParticleParam(RParticleParam& record, const ParticleParam& param);
    rs_ptr<RNode> instantiateNode(NodeDesc& desc, const std::u16string& baseDirectory,
                                  const RSceneOptions& options, int32_t& counter);

    rs_ptr<NodeDesc> root;
    std::vector<std::u16string> modelPaths;
    std::map<std::u16string, NodeOverride> nodeOverrides;
    bool incomplete = false;
    rs_ptr<RTextureServer> textureServer;

private:
    // The emitter's geometry, settings and texture; false for a particle
    // geometry without a builder.
    bool setupEmitter(RParticleEmitterNode& emitter, const NodeDesc& desc, const std::u16string& baseDirectory,
                      const RSceneOptions& options) const;
    static void readParticle(ParticleSettings& p, const RJsonValue& node, int32_t version);
};
