#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RVector3.h"
#include "engine/core/RWeakPtr.h"
#include "engine/data/RJsonValue.h"
#include "layout/LNodeBehavior.h"

class RModelNode;
class RSceneNode;

// Plays a scene's "SceneAnimeDef" document: per named node, key arrays of
// position, rotation and scale, and on model nodes of UV transform and
// blend colour, sampled per frame stepped or linear, looping or stopping.
class LNodeBehavior_sceneNodeAnime : public LNodeBehavior {
public:
    static constexpr int32_t kMaxVersion = 100;

    LNodeBehavior_sceneNodeAnime(const rs_ptr<RSceneNode>& scene, const RJsonValue& document);
    int32_t step(const rs_ptr<RNode>& node) override;

    // The scene file's base name with ".anime.json" in its folder, loaded
    // under "/spec_win/"; null when there is no such file.
    static RJsonValue readDefFile(const std::u16string& scenePath);
    // Links a behaviour for the scene when the document is a SceneAnimeDef
    // of version 100 or lower.
    static bool loadDefs(const rs_ptr<RSceneNode>& scene, const RJsonValue& document);

private:
    struct Definition {
        RWeakPtr<RNode> node;
        RWeakPtr<RModelNode> model;
        RJsonValue uvAnime;
        RJsonValue srtAnime;
        RJsonValue colorAnime;
        float frameCount = 0.0f;
        bool loop = false;
        float speed = 0.0f;
        bool uvLinear = false;
        bool srtLinear = false;
        bool colorLinear = false;
        bool playing = false;
        float frame = 0.0f;
        // u, v, sx, sy, rotate (degrees).
        std::array<float, 5> uv{0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
        RVector3 position;
        RVector3 scale{1.0f, 1.0f, 1.0f};
        RVector3 rotation;
        int32_t blendColorMode = 0;
        std::array<float, 4> colour{1.0f, 1.0f, 1.0f, 1.0f};
    };

    void stepDefinition(Definition& d);

    RWeakPtr<RSceneNode> m_scene;
    RJsonValue m_document;
    std::vector<Definition> m_definitions;
};
