/*
 * Puts three 3D texts into the world and steps the background colour on a key. enterObjects
 * creates the texts, trigger handles the key, and exitObjects undoes both.
 */
#include "game/debug/LGameMode_test_tel_DynamicText.h"

#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/debug/DebugInput.h"
#include "game/debug/TestClearColorTable.h"
#include "layout/LImageTextLayer2.h"

#include <array>

namespace {

const std::array<const char16_t*, 3> kSamples = {u"!AjlMobbb \nkk", u"NPC", u"GGGGGG"};

}

LGameMode_test_tel_DynamicText::LGameMode_test_tel_DynamicText()
    : LOrbitTestMode({90.0f, 85.0f, 50.0f, 0.1f, 2000.0f, 1.0f, 0})
{
}

void LGameMode_test_tel_DynamicText::enterObjects()
{
    m_colorIndex = 0;
    RWorldNode* world = GameApp::world();
    // The texts stand below one another at heights 10, 7 and 4.
    float y = 10.0f;
    for (const char16_t* sample : kSamples) {
        rs_ptr<util::World3DText> text = new util::World3DText();
        text->textLayer()->setText(sample);
        text->setFont(0);
        text->setPositionXYZ(0.0f, y, 0.0f);
        if (world)
            world->addChild(text.get());
        // The list's reference lets exitObjects find the text again and detach it.
        m_texts.push_back(text);
        y -= 3.0f;
    }
}

void LGameMode_test_tel_DynamicText::exitObjects()
{
    for (const rs_ptr<util::World3DText>& text : m_texts)
        text->detachFromParent();
    m_texts.clear();
    // The clear colour outlasts the texts, so it has to be put back for the next mode.
    debugclear::restoreDefault();
}

bool LGameMode_test_tel_DynamicText::trigger(int32_t player)
{
    if (!RInputUtil::isTriggered(player, debuginput::kColour))
        return false;
    m_colorIndex = debugclear::next(m_colorIndex);
    return true;
}
