#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/RWeakPtr.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RNode.h"
#include "engine/scene/RSceneNode.h"
#include "engine/scene/RSprite.h"
#include "engine/scene/RWorldNode.h"
#include "game/app/CTovModel.h"
#include "game/play/CTovEffectManager.h"
#include "game/play/GameCamera.h"
#include "game/play/TovCampFire.h"
#include "game/play/TovFieldInfo.h"
#include "game/play/collision/CTovFieldCol.h"

class EffectLoader;

// One queued positional sound effect.
struct TovSeRequest {
    int32_t id = 0;
    // Steps left; 0 is a free slot.
    int32_t delay = 0;
    float volume = 0.0f;
    float value = 0.0f;
    float pan = 0.0f;
};

// The static world of one field: its record, scenes, far background, hit
// map, effects, camera, camp fire and the queue of positional sounds. The
// heroine, the enemies and the gimmicks reach them through it.
class CTovFieldWorld {
public:
    // Set-up answers: done, or a failure no further call mends (no record
    // of the field, no memory for the effect pools).
    static constexpr int32_t kSetupDone = 1;
    static constexpr int32_t kSetupFailed = -1;
    static constexpr const char16_t* kFieldFolder = u"/spec_win/Fld/";

    // world is the 3-D world the scenes join; loader the game's effect
    // loader. Either may be null.
    CTovFieldWorld(RWorldNode* world, EffectLoader* loader);
    ~CTovFieldWorld();
    CTovFieldWorld(const CTovFieldWorld&) = delete;
    CTovFieldWorld& operator=(const CTovFieldWorld&) = delete;

    int32_t setup(int32_t fieldNumber);
    void update();
    void clear();

    // True when this play kind leaves the scene out.
    bool isRscnUnused(const std::u16string& name) const;
    // -1 when the camera is too far to hear it, else 1.
    int32_t requestSe(float x, float y, int32_t id, float volumeScale, float value, int32_t delay);
    int32_t playSeAt(float x, float y, int32_t id) { return requestSe(x, y, id, 1.0f, 1.0f, 0); }
    int32_t playSeAtDelayed(float x, float y, int32_t id, int32_t delay)
    {
        return requestSe(x, y, id, 1.0f, 1.0f, delay);
    }
    rs_ptr<CTovModel> loadGimmickModel(int32_t index) const;
    // The gimmick model file of the index in this field's folder.
    std::u16string gimmickModelPath(int32_t index) const;

    RWorldNode* rootNode() const { return m_world; }
    const TovFieldInfo* fieldInfo() const { return m_field.get(); }
    GameCamera* camera() const { return m_camera.get(); }
    CTovEffectManager& effects() { return m_effects; }
    CTovFieldCol& hitMap() { return m_hitMap; }
    GamePlay::TovCampFire* campFire() const { return m_campFire.get(); }
    const rs_ptr<RSprite>& backgroundSprite() const { return m_backgroundSprite; }
    const std::vector<rs_ptr<RSceneNode>>& scenes() const { return m_scenes; }
    const std::vector<rs_ptr<RSceneNode>>& fruitScenes() const { return m_fruitScenes; }
    const std::vector<rs_ptr<RSceneNode>>& enemyScenes() const { return m_enemyScenes; }
    const std::vector<rs_ptr<RSceneNode>>& npcScenes() const { return m_npcScenes; }
    const std::vector<rs_ptr<RSceneNode>>& followArrowScenes() const { return m_followArrowScenes; }
    const std::vector<RWeakPtr<RNode>>& emitters() const { return m_emitters; }
    std::vector<TovSeRequest> pendingSounds() const;

private:
    // The list's scenes this play kind uses; attached ones join the world
    // with their animation definitions started.
    void loadScenes(const std::vector<std::u16string>& names, bool attached, std::vector<rs_ptr<RSceneNode>>& out);
    void setupBackground();
    void collectEmitters();
    void collectCampPoints();
    void updateEmitters();
    void drainSounds();

    RWorldNode* m_world;
    EffectLoader* m_loader;
    std::u16string m_folder;
    rs_ptr<TovFieldInfo> m_field;
    rs_ptr<RSprite> m_backgroundSprite;
    rs_ptr<RTexture> m_backgroundTexture;
    rs_ptr<GameCamera> m_camera;
    std::vector<rs_ptr<RSceneNode>> m_scenes;
    std::vector<rs_ptr<RSceneNode>> m_fruitScenes;
    std::vector<rs_ptr<RSceneNode>> m_enemyScenes;
    std::vector<rs_ptr<RSceneNode>> m_npcScenes;
    std::vector<rs_ptr<RSceneNode>> m_followArrowScenes;
    CTovEffectManager m_effects;
    CTovFieldCol m_hitMap;
    rs_ptr<RMemBlock> m_hitMapFile;
    rs_ptr<GamePlay::TovCampFire> m_campFire;
    std::vector<RWeakPtr<RNode>> m_emitters;
    mutable std::mutex m_soundLock;
    std::vector<TovSeRequest> m_sounds;
};
