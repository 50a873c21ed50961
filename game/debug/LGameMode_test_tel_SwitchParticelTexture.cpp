/*
 * Loads a particle scene and four textures, then gives the next texture to one of two emitters on
 * each press of A. enterObjects fills the scene, the emitters and the static texture table;
 * trigger advances m_textureIndex; afterSteer writes the matching name on screen. exitObjects
 * releases what was loaded, but leaves the table's names and paths for the next visit.
 */
#include "game/debug/LGameMode_test_tel_SwitchParticelTexture.h"

#include "engine/fs/RResourceUtil.h"
#include "engine/input/RInputUtil.h"
#include "engine/scene/RNodeUtil.h"
#include "engine/scene/RSceneLoader.h"
#include "game/app/GameApp.h"
#include "game/debug/DebugInput.h"

std::array<LGameMode_test_tel_SwitchParticelTexture::TextureEntry, 4>
    LGameMode_test_tel_SwitchParticelTexture::textures = {{
        {u"PT_A", u"/spec_win/effect/pt_test/PT_A.rtex", nullptr},
        {u"PT_B", u"/spec_win/effect/pt_test/PT_B.rtex", nullptr},
        {u"PT_C", u"/spec_win/effect/pt_test/PT_C.rtex", nullptr},
        {u"PT_D", u"/spec_win/effect/pt_test/PT_D.rtex", nullptr},
    }};
const char16_t* const LGameMode_test_tel_SwitchParticelTexture::kScenePath = u"/spec_win/effect/pt_test/PT_test.rscn";
const char16_t* const LGameMode_test_tel_SwitchParticelTexture::kEmitterNames[2] = {u"PT_test_01", u"PT_test_02"};

LGameMode_test_tel_SwitchParticelTexture::LGameMode_test_tel_SwitchParticelTexture()
    : LOrbitTestMode({0.0f, 45.0f, 15.0f, 0.1f, 2000.0f, 0.3f, 0})
{
}

void LGameMode_test_tel_SwitchParticelTexture::enterObjects()
{
    m_textureIndex = -1;
    m_info = new LTextLayer(0, 1, 1, -1, -2);
    m_scene = RNodeUtil::asSceneNode(RSceneLoader::load(kScenePath, RSceneOptions{}));
    // Without a scene the emitters stay null, and trigger then finds no target to change.
    if (m_scene) {
        if (RWorldNode* world = GameApp::world())
            world->addChild(m_scene.get());
        m_scene->startAnimation();
        for (size_t i = 0; i < m_emitters.size(); ++i)
            m_emitters[i] = RNodeUtil::asParticleEmitterNode(m_scene->findNode(kEmitterNames[i]));
    }
    for (TextureEntry& entry : textures) {
        // Dropping the old reference first keeps it from being held while its replacement loads.
        entry.texture = nullptr;
        entry.texture = RResourceUtil::loadTexture(u"/spec_win/", entry.path);
    }
}

void LGameMode_test_tel_SwitchParticelTexture::exitObjects()
{
    // The world was given the scene too, so clearing m_scene alone would not take it out.
    if (m_scene)
        m_scene->detachFromParent();
    m_scene = nullptr;
    m_emitters = {};
    m_info = nullptr;
    for (TextureEntry& entry : textures)
        entry.texture = nullptr;
}

bool LGameMode_test_tel_SwitchParticelTexture::trigger(int32_t player)
{
    if (!RInputUtil::isTriggered(player, debuginput::kA))
        return false;
    // The index starts at -1, so the first press gives 0; after 3 it returns to 0.
    m_textureIndex = (m_textureIndex + 1) % static_cast<int32_t>(textures.size());
    // Even indices go to the first emitter and odd ones to the second: PT_A and PT_C to
    // PT_test_01, PT_B and PT_D to PT_test_02.
    const rs_ptr<RParticleEmitterNode>& target = m_emitters[static_cast<size_t>(m_textureIndex % 2)];
    const TextureEntry& entry = textures[static_cast<size_t>(m_textureIndex)];
    // A missing emitter or texture skips only the switch; the index has moved on already.
    if (target && entry.texture)
        target->setTexture(entry.texture);
    return true;
}

void LGameMode_test_tel_SwitchParticelTexture::afterSteer()
{
    m_info->setColorRGBA(0.7f, 0.7f, 1.0f, 1.0f);
    m_info->setPosition(10.0f, 20.0f);
    m_info->setScale(0.5f, 0.5f);
    // Before the first press the index is -1, which must not reach the table.
    if (m_textureIndex < 0 || m_textureIndex >= static_cast<int32_t>(textures.size()))
        m_info->setText(u"Null");
    else
        m_info->setTextf(u"Texture name : %ls\n", textures[static_cast<size_t>(m_textureIndex)].name);
}
