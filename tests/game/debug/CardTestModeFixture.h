#pragma once

#include "game/debug/GameDebugModes.h"
#include "game/screens/LGameMode_title.h"
#include "tests/support/TitleFixture.h"

#include <gtest/gtest.h>

namespace qx::test {

// A card or ranking test mode on the full path, opened over the title,
// which it returns to.
inline constexpr uint32_t kDown = 0x4000;

template <class Mode>
class CardTestModeFixture : public CardScreenFixture {
protected:
    void SetUp() override
    {
        CardScreenFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        GameDebugModes::install();
        LGameMode_title::install();
        m_tree.put(kTitleSsPath, titleAnimation());
    }
    Mode* mode() const { return dynamic_cast<Mode*>(bench->app.modes().currentMode()); }
    int32_t step() const override { return mode() ? mode()->step() : -1; }
    void open(GameModeId id)
    {
        bench->app.requestChangeMode(kGameModeTitle);
        for (int32_t n = 0; n < 100 && bench->app.modes().currentId() != kGameModeTitle; ++n)
            gameFrame();
        bench->app.requestChangeMode(id);
        for (int32_t n = 0; n < 100 && !mode(); ++n)
            gameFrame();
        ASSERT_TRUE(mode());
        ASSERT_EQ(bench->app.modes().previousId(), kGameModeTitle);
    }
    // Takes the row of the open list dialog.
    void choose(int32_t row)
    {
        for (int32_t n = 0; n < 20; ++n)
            gameFrame();
        for (int32_t n = 0; n < row; ++n) {
            gameFrame(kDown);
            gameFrame();
        }
        answerYes();
    }
    // Frames until a dialog is open; its text.
    std::u16string nextDialog(int32_t limit = 20000)
    {
        for (int32_t n = 0; n < limit && bench->subModes() == 0; ++n)
            gameFrame();
        return dialogText();
    }
};

}
