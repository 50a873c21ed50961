/*
 * Plays the language menu with scripted buttons and checks the cursor, the sounds and the moment
 * at which a choice takes effect. The fixture enters the mode and runs it to step 100 before a
 * test begins, so the first scripted press already reaches the menu. A choice lands in two stages:
 * the text language changes on the press itself, the application's language only after the pushed
 * save flow has ended and the menu runs again.
 */
#include "game/app/TextTable.h"
#include "game/debug/DebugInput.h"
#include "game/debug/DebugModeIds.h"
#include "game/debug/LGameMode_debug_languageSelect.h"
#include "game/app/GameScriptData.h"
#include "script/TatManager.h"
#include "script/TatNamedValueTable.h"
#include "tests/game/debug/DebugModeFixture.h"
#include "tests/support/RecordingSound.h"
#include "tests/support/ScriptedInput.h"

#include <vector>

using namespace debuginput;

namespace qx::test {
namespace {

class LanguageSelectTest : public DebugModeFixture {
protected:
    void SetUp() override
    {
        DebugModeFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TextTable::setTextLanguage(TextTable::kLanguageBeforeSetUp);
        sound = std::make_unique<RecordingSound>(root());
        // With this request already pending, a nextId() that still reads kGameModeRelease means
        // the menu has asked for no other mode.
        app->requestChangeMode(kGameModeRelease);
        mode = make<LGameMode_debug_languageSelect>(kGameModeDebugLanguageSelect);
        ASSERT_TRUE(mode);
        mode->enter();
        reachMain(*mode);
    }
    void TearDown() override
    {
        // The mode leaves while the application still exists, since the base TearDown destroys it.
        // The null check covers a SetUp that stopped before the mode was made.
        if (mode)
            mode->exit();
        mode.reset();
        sound.reset();
        TextTable::setTextLanguage(TextTable::kLanguageBeforeSetUp);
        DebugModeFixture::TearDown();
    }
    std::u16string cursorName() const { return mode->rows()[size_t(mode->cursor())]->text(); }

    // The SE ids the steps since the last call played.
    std::vector<int32_t> sounds()
    {
        sound->poll();
        return sound->take();
    }

    std::unique_ptr<RecordingSound> sound;
    std::unique_ptr<LGameMode_debug_languageSelect> mode;
};

TEST_F(LanguageSelectTest, StartsOnJapaneseAndWrapsOnlyOnANewPress)
{
    EXPECT_EQ(mode->title()->text(), u"表示言語の変更");
    EXPECT_EQ(cursorName(), u"Japanese (日本語)");
    press(*mode, kUp);
    // The press above went from row 1 to row 0. The first held step counts as a new press and
    // wraps to row 3; the repeats then climb to row 0 and stop there.
    for (int32_t i = 0; i < 60; ++i)
        step(*mode, kUp);
    EXPECT_EQ(mode->cursor(), 0);
    step(*mode, 0);
    press(*mode, kUp);
    EXPECT_EQ(cursorName(), u"Korean (韓国語)");
    // Held, Down climbs back to the last row and stays there.
    for (int32_t i = 0; i < 60; ++i)
        step(*mode, kDown);
    EXPECT_EQ(mode->cursor(), 3);
    step(*mode, 0);
    press(*mode, kDown);
    EXPECT_EQ(cursorName(), u"English");
}

TEST_F(LanguageSelectTest, BackingOutKeepsTheLanguage)
{
    press(*mode, kDown);
    // Drops the cursor's own sound, so the empty list at the end speaks for backing out alone.
    sounds();
    press(*mode, 0x4);
    EXPECT_EQ(app->modes().nextId(), kGameModeRelease);
    int32_t finished = 0;
    for (int32_t i = 0; i < 10 && !finished; ++i)
        finished = step(*mode, 0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(TextTable::textLanguage(), TextTable::kLanguageBeforeSetUp);
    EXPECT_EQ(app->modes().subModeCount(), 0);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(LanguageSelectTest, AStoresTheTextLanguageAndSetsTheGameLanguageOnlyAfterTheSaveFlow)
{
    GameScriptData scriptData;
    rs_ptr<TatManager> tat = new TatManager(scriptData);
    TatManager::setInstance(tat.get());
    press(*mode, kDown);
    step(*mode, kA);
    EXPECT_EQ(TextTable::textLanguage(), 2);
    step(*mode, 0);
    ASSERT_EQ(app->modes().subModeCount(), 1);
    // Held under the save flow, the mode itself does not run.
    int32_t subSteps = 0;
    // Steps the save flow directly instead of the menu; the bound of 100 ends the loop if the flow
    // never closes.
    for (; subSteps < 100 && app->modes().subModeCount() > 0; ++subSteps) {
        EXPECT_NE(app->language(), 2);
        EXPECT_EQ(app->modes().nextId(), kGameModeRelease);
        app->updateTopSubMode();
    }
    EXPECT_EQ(app->modes().subModeCount(), 0);
    EXPECT_GT(subSteps, 1);
    EXPECT_NE(app->language(), 2);
    int32_t finished = 0;
    for (int32_t i = 0; i < 10 && !finished; ++i)
        finished = step(*mode, 0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(app->language(), 2);
    EXPECT_EQ(tat->namedValues[size_t(tatnamedvalues::kNowLocale)], 2);
    EXPECT_EQ(app->modes().nextId(), kGameModeRelease);
    // The manager belongs to this test, so the global pointer is cleared before the local
    // reference goes.
    TatManager::setInstance(nullptr);
}

TEST_F(LanguageSelectTest, EveryPlayerIsRead)
{
    ScriptedInput seventh;
    input.registerPlayer(7, &seventh);
    seventh.buttons = kDown;
    step(*mode, 0);
    seventh.buttons = 0;
    step(*mode, 0);
    EXPECT_EQ(cursorName(), u"Traditional Chinese (繁体中文)");
    input.removeInput(&seventh);
}

}
}
