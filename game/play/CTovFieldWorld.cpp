/*
 * Builds one field from its record and keeps it running. The record is looked up first because the
 * folder, the scene lists and the light all come from it; emitters and camp points are then
 * gathered from the loaded scenes. Each update pauses emitters outside the camera's view, advances
 * the shake and the effects, and counts down the delayed sounds. Sound requests and that countdown
 * share one locked queue, and clear undoes the set-up.
 */
#include "game/play/CTovFieldWorld.h"

#include <algorithm>

#include "engine/core/RStringUtil.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/render/RGraphicContext.h"
#include "engine/scene/RLightEnvironment.h"
#include "engine/scene/RNodeUtil.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "engine/scene/RSceneOptions.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/app/TovPlayTables.h"
#include "game/play/TovFieldLoader.h"
#include "layout/LNodeBehavior_sceneNodeAnime.h"

namespace {

constexpr int32_t kFileHeap = 1;
// Reserved once in the constructor, so the queue reallocates only when it needs more than 64
// slots.
constexpr size_t kSoundCapacity = 64;
// Indexed directly by the field record's bgImg, so the row order is tied to the field data. The
// first row means no image of its own.
constexpr const char16_t* kBackgrounds[] = {
    u"NULL",
    u"/spec_win/FarBG/md_en_A.rtex",
    u"/spec_win/FarBG/md_en_B.rtex",
    u"/spec_win/FarBG/md_en_C.rtex",
    u"/spec_win/FarBG/md_en_D.rtex",
};
constexpr uint16_t kBackgroundSpriteId = 100;
constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;
// Emitters that play wherever the camera is.
constexpr const char16_t* kAlwaysPlaying[] = {u"tanpopo", u"cloud_01", u"cloud_02"};
constexpr const char16_t* kCampPointName = u"camp_point";
// Sounds are heard at full volume within this dead zone around the camera.
constexpr float kDeadZoneX = 4.0f;
constexpr float kDeadZoneY = 3.0f;

// Signed distance beyond the zone, 0 within it: with a zone of 4, an offset of 6 gives 2, -6 gives
// -2 and 3 gives 0.
float outside(float d, float zone)
{
    return d > zone ? d - zone : d < -zone ? d + zone : 0.0f;
}

}

CTovFieldWorld::CTovFieldWorld(RWorldNode* world, EffectLoader* loader) : m_world(world), m_loader(loader)
{
    m_sounds.reserve(kSoundCapacity);
}

// clear detaches scenes through the raw world pointer, so a non-null world must outlive this
// object.
CTovFieldWorld::~CTovFieldWorld()
{
    clear();
}

// Call clear before setting up another field: the scene lists are only appended to here, and a hit
// map or background already held is kept, not reloaded. When the effect pools fail, the scenes
// loaded so far stay until clear.
int32_t CTovFieldWorld::setup(int32_t fieldNumber)
{
    const TovFieldLoader* list = TovFieldLoader::instance();
    m_field = list ? list->find(fieldNumber) : nullptr;
    if (!m_field)
        return kSetupFailed;
    m_folder = kFieldFolder + m_field->fieldFolder;

    loadScenes(m_field->sceneRscn, true, m_scenes);
    loadScenes(m_field->followArrowRscn, true, m_followArrowScenes);
    loadScenes(m_field->enemyRscn, false, m_enemyScenes);
    loadScenes(m_field->fruitRscn, false, m_fruitScenes);
    loadScenes(m_field->npcRscn, false, m_npcScenes);

    if (!m_hitMapFile) {
        m_hitMapFile = RResourceUtil::loadFile(RResourceUtil::kSpecPrefix, m_folder + m_field->col, kFileHeap);
        if (m_hitMapFile)
            m_hitMap.parse(m_hitMapFile->data(), size_t(m_hitMapFile->size()));
    }
    if (!m_backgroundSprite)
        setupBackground();
    RLightEnvironment::getInstance().setDirectionFromAngles(m_field->toonDirectLightRot);
    collectEmitters();

    RNode* root = m_world;
    m_campFire = new GamePlay::TovCampFire(root);
    collectCampPoints();

    if (!m_effects.setup(root, m_loader))
        return kSetupFailed;
    m_camera = new GameCamera(m_world ? m_world->getCamera() : nullptr);
    return kSetupDone;
}

void CTovFieldWorld::loadScenes(const std::vector<std::u16string>& names, bool attached,
                                std::vector<rs_ptr<RSceneNode>>& out)
{
    // Skipped and failed scenes leave no gap in out, so an index into it need not match the index
    // in names.
    for (const std::u16string& name : names) {
        if (isRscnUnused(name))
            continue;
        // Plain concatenation: the record's folder has to bring its own trailing slash.
        const std::u16string path = m_folder + name;
        rs_ptr<RSceneNode> scene =
            RNodeUtil::asSceneNode(RResourceUtil::loadScene(RResourceUtil::kSpecPrefix, path, kFileHeap, RSceneOptions()));
        if (!scene)
            continue;
        if (attached) {
            if (m_world)
                m_world->addChild(scene.get());
            if (const RJsonValue defs = LNodeBehavior_sceneNodeAnime::readDefFile(path); defs.type() != RJsonValue::Null)
                LNodeBehavior_sceneNodeAnime::loadDefs(scene, defs);
            scene->startAnimation();
        }
        out.push_back(std::move(scene));
    }
}

void CTovFieldWorld::setupBackground()
{
    const int32_t row = m_field->bgImg;
    const std::u16string image = kBackgrounds[row];
    if (image != u"NULL")
        m_backgroundTexture = RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, image);
    // A missing image takes the default texture too, so that the sprite
    // always has a size to cover the screen with.
    if (!m_backgroundTexture || m_backgroundTexture->imageWidth() == 0 || m_backgroundTexture->imageHeight() == 0) {
        RGraphicContext* context = RGraphicContext::instance();
        m_backgroundTexture = context ? context->textureStages().defaultTexture() : nullptr;
    }
    if (!m_backgroundTexture || m_backgroundTexture->imageWidth() == 0 || m_backgroundTexture->imageHeight() == 0)
        return;
    const int16_t width = int16_t(m_backgroundTexture->imageWidth());
    const int16_t height = int16_t(m_backgroundTexture->imageHeight());
    m_backgroundSprite = RSprite::createOnScreen(0, kBackgroundSpriteId, 0, m_backgroundTexture, 0, 0, 0, 0, width,
                                                 height, 1.0f, 0, 0, RVector4(1, 1, 1, 1));
    // Stretches the image to the screen on each axis separately: 640 by 360 is scaled by 2 both
    // ways. The size check above keeps zero out of these divisions.
    if (m_backgroundSprite)
        m_backgroundSprite->setScaleXY(kScreenWidth / float(width), kScreenHeight / float(height));
}

// Only the main scenes are searched. Emitters named in kAlwaysPlaying are left out of the list,
// which is why updateEmitters never pauses them. The list holds weak references, so it does not
// keep a removed node alive.
void CTovFieldWorld::collectEmitters()
{
    for (const rs_ptr<RSceneNode>& scene : m_scenes) {
        for (const rs_ptr<RNode>& node : scene->getNodes()) {
            if (!node || node->getNodeKind() != RNodeKind::kParticleEmitter)
                continue;
            const std::u16string name = scene->getNodeName(node);
            if (std::find(std::begin(kAlwaysPlaying), std::end(kAlwaysPlaying), name) == std::end(kAlwaysPlaying))
                m_emitters.emplace_back(node);
        }
    }
}

void CTovFieldWorld::collectCampPoints()
{
    m_campFire->campPoints.clear();
    for (const rs_ptr<RSceneNode>& scene : m_npcScenes) {
        for (const rs_ptr<RNode>& node : scene->findNodes(kCampPointName)) {
            // Takes the node's own position, not its world matrix, and only once at set-up.
            if (node && node->getNodeKind() == RNodeKind::kNull)
                m_campFire->campPoints.push_back(node->position);
        }
    }
}

// With no quest running every scene is used. Quest types 1 to 3 each consult their own exclusion
// list, while any other type leaves out every scene, as does a missing field record.
bool CTovFieldWorld::isRscnUnused(const std::u16string& name) const
{
    if (!m_field)
        return true;
    const LGameData* play = LGameData::instance();
    const TovQuestInfo* quest = play && play->questRunning ? play->questRow() : nullptr;
    if (!quest)
        return false;
    const std::vector<std::u16string>* unused = nullptr;
    switch (quest->questType) {
    case 1:
        unused = &m_field->questNoUseRscn;
        break;
    case 2:
        unused = &m_field->timeAttackNoUseRscn;
        break;
    case 3:
        unused = &m_field->challengeNoUseRscn;
        break;
    default:
        return true;
    }
    return std::find(unused->begin(), unused->end(), name) != unused->end();
}

void CTovFieldWorld::update()
{
    updateEmitters();
    if (m_camera)
        m_camera->updateShake();
    m_effects.update();
    drainSounds();
}

void CTovFieldWorld::updateEmitters()
{
    if (!m_camera || !m_camera->node() || m_emitters.empty())
        return;
    // The view box is recomputed here before it is read, so the culling uses the camera as it
    // stands in this step.
    m_camera->updateBoxes();
    const GameCamera::Box& box = m_camera->viewBox;
    for (const RWeakPtr<RNode>& weak : m_emitters) {
        const rs_ptr<RNode> node = weak.lock();
        if (!node)
            continue;
        const RVector3 at = node->getWorldMatrix().getTranslation();
        // The low edges count as inside and the high edges as outside.
        const bool inside = box.x0 <= at.x && at.x < box.x1 && box.y0 <= at.y && at.y < box.y1;
        // The cast relies on collectEmitters having admitted particle emitter nodes only.
        static_cast<RParticleEmitterNode&>(*node).paused = !inside;
    }
}

void CTovFieldWorld::drainSounds()
{
    std::lock_guard guard(m_soundLock);
    // Finished slots stay in place while others wait, and the queue is emptied only by a pass that
    // finds none waiting. A lone request with delay 2 drops to 1, plays on the second pass, and is
    // cleared on the third.
    bool waiting = false;
    for (TovSeRequest& request : m_sounds) {
        if (request.delay == 0)
            continue;
        waiting = true;
        if (--request.delay == 0 && request.id != 0)
            GameSound::playSe(request.id, false);
    }
    if (!waiting)
        m_sounds.clear();
}

int32_t CTovFieldWorld::requestSe(float x, float y, int32_t id, float volumeScale, float value, int32_t delay)
{
    const RVector3 from = m_camera ? m_camera->position() : RVector3();
    const float dx = x - from.x;
    const float dy = y - from.y;
    const float ex = outside(dx, kDeadZoneX);
    const float ey = outside(dy, kDeadZoneY);
    // Inside the dead zone this is 18 / 15 - 0.2 = 1. It reaches 0 when the squared distance
    // beyond the zone is 75, so straight to the side a sound is refused from about 12.7 units
    // away.
    const float v = 18.0f / (ex * ex + ey * ey + 15.0f) - 0.2f;
    if (v < 0.0f)
        return -1;
    // Runs from -1 on the left to 1 on the right without reaching either: dx of 1.5 gives 0.5,
    // -1.5 gives -0.5 and 0 gives 0. It uses the full offset, not the part beyond the dead zone.
    const float pan = dx >= 0.0f ? 1.0f - 1.5f / (dx + 1.5f) : 1.5f / (1.5f - dx) - 1.0f;
    if (delay <= 0) {
        GameSound::playSe(id, false);
        return 1;
    }
    std::lock_guard guard(m_soundLock);
    // A slot whose countdown has ended is reused before the queue grows.
    auto slot = std::find_if(m_sounds.begin(), m_sounds.end(), [](const TovSeRequest& r) { return r.delay == 0; });
    if (slot == m_sounds.end())
        slot = m_sounds.insert(m_sounds.end(), TovSeRequest());
    *slot = {id, delay, v * volumeScale, value, pan};
    return 1;
}

// Returns a copy made under the lock; it can include free slots, whose delay is 0.
std::vector<TovSeRequest> CTovFieldWorld::pendingSounds() const
{
    std::lock_guard guard(m_soundLock);
    return m_sounds;
}

// The file name repeats the folder's first part: folder "abc/" and index 3 give
// "/spec_win/Fld/abc/abcg03.rxmodel".
std::u16string CTovFieldWorld::gimmickModelPath(int32_t index) const
{
    const std::u16string folder = m_field ? m_field->fieldFolder : std::u16string();
    const std::u16string prefix = folder.substr(0, folder.find(u'/'));
    return kFieldFolder + folder + prefix + RStringUtil::format(u"g%02d.rxmodel", index);
}

rs_ptr<CTovModel> CTovFieldWorld::loadGimmickModel(int32_t index) const
{
    rs_ptr<CTovModel> model = new CTovModel();
    const std::u16string textures = kFieldFolder + (m_field ? m_field->fieldFolder : std::u16string());
    model->loadWithTextures({gimmickModelPath(index), textures});
    return model;
}

void CTovFieldWorld::clear()
{
    m_effects.clear();
    m_camera = nullptr;
    m_field = nullptr;
    m_campFire = nullptr;
    m_hitMap.release();
    m_hitMapFile = nullptr;
    m_backgroundSprite = nullptr;
    m_backgroundTexture = nullptr;
    // Only these two lists were joined to the world by loadScenes. The ancestor check skips a
    // scene that has already left it.
    for (auto* attached : {&m_scenes, &m_followArrowScenes}) {
        for (const rs_ptr<RSceneNode>& scene : *attached) {
            if (m_world && m_world->isAncestorOf(scene.get()))
                scene->detachFromParent();
        }
    }
    m_scenes.clear();
    m_followArrowScenes.clear();
    m_fruitScenes.clear();
    m_enemyScenes.clear();
    m_npcScenes.clear();
    m_emitters.clear();
    // The light environment is shared, so the field's light direction would otherwise outlast the
    // field.
    RLightEnvironment::getInstance().setDirectionFromAngles(TovFieldInfo::kDefaultLightRotation);
}
