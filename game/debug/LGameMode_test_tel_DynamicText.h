/*
 * Declares an orbit test that owns its texts and remembers the background colour's index. Its
 * overrides are private because calls reach them through the base class.
 */
#pragma once

#include "engine/render/RMesh.h"
#include "game/app/World3DText.h"
#include "game/debug/LOrbitTestMode.h"

#include <vector>

// Three 3D texts in the world; 0x10 steps the background colour.
class LGameMode_test_tel_DynamicText final : public LOrbitTestMode {
public:
    LGameMode_test_tel_DynamicText();

    int32_t colorIndex() const { return m_colorIndex; }
    const std::vector<rs_ptr<util::World3DText>>& texts() const { return m_texts; }

private:
    void enterObjects() override;
    void exitObjects() override;
    bool trigger(int32_t player) override;

    // Set to 0 by enterObjects, then replaced by what debugclear::next returns.
    int32_t m_colorIndex = 0;
    std::vector<rs_ptr<util::World3DText>> m_texts;
};
