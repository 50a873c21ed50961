/*
 * Declares an orbit test that swaps textures on two particle emitters. The texture table is static
 * and so shared by the class, while the scene, the emitters and the index belong to the instance.
 */
#pragma once

#include "engine/scene/RParticleEmitterNode.h"
#include "engine/scene/RSceneNode.h"
#include "game/debug/LOrbitTestMode.h"
#include "layout/LTextLayer.h"

#include <array>
#include <string>

class RTexture;

// A particle scene whose two emitters take the table's textures in turn.
class LGameMode_test_tel_SwitchParticelTexture final : public LOrbitTestMode {
public:
    struct TextureEntry {
        std::u16string name;
        std::u16string path;
        // Filled by enterObjects and emptied by exitObjects; null if there is nothing loaded.
        rs_ptr<RTexture> texture;
    };
    static std::array<TextureEntry, 4> textures;
    static const char16_t* const kScenePath;
    static const char16_t* const kEmitterNames[2];

    LGameMode_test_tel_SwitchParticelTexture();

    int32_t textureIndex() const { return m_textureIndex; }
    const rs_ptr<LTextLayer>& info() const { return m_info; }
    const rs_ptr<RParticleEmitterNode>& emitter(int32_t index) const { return m_emitters[size_t(index)]; }

private:
    void enterObjects() override;
    void exitObjects() override;
    bool trigger(int32_t player) override;
    void afterSteer() override;

    // -1 means that no texture has been handed out since entering.
    int32_t m_textureIndex = -1;
    rs_ptr<LTextLayer> m_info;
    rs_ptr<RSceneNode> m_scene;
    // In the order of kEmitterNames.
    std::array<rs_ptr<RParticleEmitterNode>, 2> m_emitters;
};
