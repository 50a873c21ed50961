/*
 * Runs the top menu as a machine of numbered steps. After enter has built the layers, step 0 sets
 * up the background field and goes to 201, so a quest list opens before the menu itself is shown.
 * Step 202 looks at the list's result: a chosen quest goes through 210 and 211 to startQuest,
 * anything else through 205, 1, 2 and 950 to step 100, where chooseEntry reads the buttons. From
 * there 200 leads back to a list and 900 to the quit question.
 */
#include "game/screens/LGameMode_topMenu.h"

#include <algorithm>

#include "engine/fs/RResourceUtil.h"
#include "engine/input/RInputManager.h"
#include "engine/input/RInputSnapshot.h"
#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameAppServices.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/app/TovPlayTables.h"
#include "game/screens/LSubMode_dialog.h"
#include "game/screens/LSubMode_questList.h"
#include "game/screens/LSubMode_saveData_confData.h"
#include "script/TatManager.h"

namespace {

constexpr int32_t kSeEnter = 1;
constexpr int32_t kSeChime = 4;
constexpr int32_t kSeSelect = 135;
constexpr int32_t kMenuMusic = 30;
constexpr int32_t kGuideHidden = 1;
constexpr int32_t kGuideSelect = 4;
constexpr int32_t kEnableTimeAttackFlag = 4;
constexpr int32_t kEnableChallengeFlag = 5;
constexpr int32_t kQuestOpenBase = 32;
constexpr int32_t kCourseOpenBase = 40;
constexpr int16_t kOnce = 1;
constexpr int16_t kLoop = 2;
constexpr int16_t kHold = 3;
constexpr size_t kFirstEntryLayer = 3;
constexpr size_t kPictureLayer = 11;
constexpr int16_t kPictureIn = 66;
constexpr int16_t kPictureOut = 67;
constexpr float kLateFrame = 25.0f;
constexpr int32_t kTextFirstFrame = 37;
constexpr int32_t kTextFrameStep = 3;
constexpr int32_t kFadeInFrames = 25;
constexpr int32_t kTransitionFrames = 45;
constexpr int32_t kQuitPlayTime = 60;
constexpr float kDark = 16.0f / 255.0f;
constexpr float kLight = 240.0f / 255.0f;
constexpr float kDisabledAlpha = 128.0f / 255.0f;
// One priority per layer, added to 400, so the table must be at least as long as layers.
constexpr std::array<int32_t, 14> kLayerPriorities{9, 9, 9, 6, 5, 6, 5, 6, 5, 6, 2, 2, 2, 2};
constexpr const char16_t* kMenuPicturePath = u"/spec_win/ssdata/sys_ui/title_mainmenu.rtex";
constexpr const char16_t* kQuitMessage = u"ゲームを終了してタイトル画面へ戻りますか？";

struct EntryRow {
    const char16_t* text;
    int32_t flag;
    int16_t appear;
    int16_t selected;
    int16_t leave;
};
// Indexed by entry id, and the code tests ids directly: 0 opens the tutorial list and 2 asks about
// quitting. Reordering the rows means changing those tests too. The last three numbers are the
// animations an entry plays when it appears, is selected and is left.
constexpr std::array<EntryRow, LGameMode_topMenu::kEntryCount> kEntries{{
    {u"チュートリアル", 7, 3, 5, 8},
    {u"タイムアタック", 10, 9, 11, 13},
    {u"タイトルへ", 13, 15, 17, 19},
}};

// The script's camp values (camp 0 first) and the four field-exit values.
constexpr int32_t kFirstCampValue = 40;
constexpr int32_t kLastCampValue = 71;
constexpr int32_t kLastExitValue = 75;

LGameMode* createTopMenu()
{
    return new LGameMode_topMenu();
}

// The flag tested is base plus id, so id 125 with base 32 reads flag 157. A kListEnd entry stops
// the search before the span's end.
bool anyFlag(std::span<const int32_t> ids, int32_t base)
{
    for (int32_t id : ids) {
        if (id == LSubMode_questList::kListEnd)
            break;
        if (SystemSaveData::getFlag(base + id))
            return true;
    }
    return false;
}

}

// Static, so it outlives the mode object, but enter sets it back to 1; step 0 then puts the cursor
// on the time-attack entry.
int32_t LGameMode_topMenu::s_lastEntry = 1;

const std::array<int32_t, 21> LGameMode_topMenu::kChallengeIds{125, 126, 140, 132, 127, 137, 139, 133, 138, 128, 141,
                                                              134, 129, 135, 130, 131, 136, 111, 113, 115, 284};

void LGameMode_topMenu::install()
{
    LGameMode::registerCreator(kModeId, createTopMenu);
}

LGameMode_topMenu::~LGameMode_topMenu() = default;

void LGameMode_topMenu::setupEntries()
{
    entryCount = 0;
    entryIds.fill(kNoEntry);
    entryEnabled.fill(false);
    // The two flags are raised but not lowered here, and they don't decide which entries appear:
    // the loop below adds them all, enabled.
    if (anyFlag(LSubMode_questList::kTimeAttackIds, kCourseOpenBase))
        SystemSaveData::setFlag(kEnableTimeAttackFlag, true);
    if (anyFlag(kChallengeIds, kQuestOpenBase))
        SystemSaveData::setFlag(kEnableChallengeFlag, true);
    for (int32_t id = 0; id < kEntryCount; ++id) {
        // Ids are added in order with no gaps, so entryIds[i] equals i. showMenu and highlight
        // rely on that, using one index for both the position and the kEntries row.
        entryIds[size_t(entryCount)] = id;
        entryEnabled[size_t(entryCount)] = true;
        ++entryCount;
    }
}

void LGameMode_topMenu::buildLayers()
{
    rs_ptr<LAnimeData> cells;
    if (GameApp* app = GameApp::instance())
        app->getAnimeData(cells, 6);
    for (size_t i = 0; i < layers.size(); ++i) {
        layers[i] = new LSsLayer(0, 400 + kLayerPriorities[i], cells, 0);
        layers[i]->setPosition(640.0f, 360.0f);
        layers[i]->setVisible(false);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        rs_ptr<LTextLayer> text = new LTextLayer(0, 400, 2, 0, -4);
        const bool enabled = entryEnabled[i];
        text->setColorRGBA(kDark, kDark, kDark, enabled ? 1.0f : kDisabledAlpha);
        text->setScale(0.8f, 0.8f);
        text->setText(entryIds[i] == kNoEntry ? u"" : kEntries[size_t(entryIds[i])].text);
        text->rebuild();
        // Centres the text on x 224: a width of 100 starts at 174. The width depends on the text,
        // so it is read after setText and rebuild. Rows are 48 apart, from y 138.
        text->setPosition(224.0f - text->textWidth / 2.0f, 138.0f + 48.0f * static_cast<float>(i));
        text->setVisible(false);
        texts[i] = text;
    }
}

void LGameMode_topMenu::enter()
{
    LGameData* data = LGameData::instance();
    if (data)
        data->startedFromTopMenu = 0;
    step = 0;
    cursor = 0;
    // Comes first because buildLayers reads entryIds and entryEnabled.
    setupEntries();
    buildLayers();
    if (data) {
        data->loadItemsFromSave();
        data->questIndex = 0;
        data->questRunning = 0;
        data->getBackpack()->clearStock();
    }
    menuPicture = RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, kMenuPicturePath);
    GameApp* app = GameApp::instance();
    field = std::make_unique<CTovFieldWorld>(GameApp::world(), app ? app->effectLoader() : nullptr);
    if (app)
        app->fadeOut(1, 0.0f, 0.0f, 0.0f, 1.0f, 0);
    GameSound::playBgm(kMenuMusic, 0, true);
    s_lastEntry = 1;
}

void LGameMode_topMenu::exit()
{
    if (RInputManager* input = RInputManager::instance())
        input->setRandomInputBlocked(false);
}

void LGameMode_topMenu::showMenu()
{
    for (int32_t i = 0; i < kEntryCount; ++i) {
        LSsLayer& layer = *layers[kFirstEntryLayer + size_t(i)];
        layer.play(kEntries[size_t(i)].appear, kOnce);
        layer.setVisible(true);
    }
    LSsLayer& picture = *layers[kPictureLayer];
    picture.setPartOverride(1, menuPicture);
    picture.play(kPictureIn, kOnce);
    picture.setVisible(true);
}

void LGameMode_topMenu::highlight()
{
    for (int32_t i = 0; i < kEntryCount; ++i) {
        LSsLayer& layer = *layers[kFirstEntryLayer + size_t(i)];
        LTextLayer& text = *texts[size_t(i)];
        const bool enabled = entryEnabled[size_t(i)];
        if (i == cursor) {
            layer.play(kEntries[size_t(i)].selected, kLoop);
            // A disabled entry under the cursor keeps the colour it had, so light text marks only
            // an entry that can be chosen.
            if (enabled)
                text.setColorRGBA(kLight, kLight, kLight, 1.0f);
        } else {
            layer.play(kEntries[size_t(i)].leave, kHold);
            text.setColorRGBA(kDark, kDark, kDark, enabled ? 1.0f : kDisabledAlpha);
        }
    }
}

void LGameMode_topMenu::showTexts(bool shown)
{
    for (const rs_ptr<LTextLayer>& text : texts)
        text->setVisible(shown);
}

void LGameMode_topMenu::chooseEntry(int32_t player)
{
    const int32_t previous = cursor;
    // Adding entryCount keeps the remainder from going negative: up from 0 gives (0 - 1 + 3) % 3 =
    // 2. Up wins when both are pressed.
    if (RInputUtil::isTriggered(player, RInputButton::kUp))
        cursor = (cursor - 1 + entryCount) % entryCount;
    else if (RInputUtil::isTriggered(player, RInputButton::kDown))
        cursor = (cursor + 1) % entryCount;
    if (cursor != previous) {
        GameSound::playSe(kSeSelect, false);
        highlight();
    }
    // Accept is read after the move, so pressing both on one run chooses the entry just moved to.
    if (!RInputUtil::isTriggered(player, RInputButton::kAccept))
        return;
    if (!entryEnabled[size_t(cursor)]) {
        GameSound::playSe(kSeChime, false);
        return;
    }
    const int32_t id = entryIds[size_t(cursor)];
    step = id == 2 ? 900 : 200;
    const int32_t flag = kEntries[size_t(id)].flag;
    if (!SystemSaveData::getFlag(flag))
        SystemSaveData::setFlag(flag, true);
    GameSound::playSe(kSeEnter, false);
    if (LGameData* data = LGameData::instance())
        data->guideBar().set(kGuideHidden);
}

int32_t LGameMode_topMenu::startQuest()
{
    LGameData* data = LGameData::instance();
    const int32_t q = data ? data->questIndex : 0;
    const TovQuestInfo* row = TovQuestTable::row(q);
    if (!data || !row) {
        // Step 0 rebuilds the field, fades in again and reopens a list.
        step = 0;
        return 0;
    }
    // List result 2 uses the course flags and other results the quest flags, so quest 3 is flag 43
    // or 35.
    const int32_t mark = q + (LSubMode_questList::s_result == 2 ? kCourseOpenBase : kQuestOpenBase);
    // Must be read before clearFlagNew, or longPlayTime would be 0 on a first attempt too.
    data->longPlayTime = SystemSaveData::isFlagNew(mark) ? 1 : 0;
    SystemSaveData::clearFlagNew(mark);

    data->startedFromTopMenu = 1;
    data->beginQuestAttempt(q);
    data->questRunning = 1;

    if (TatManager* manager = TatManager::instance()) {
        // std::fill stops before its end position, hence the + 1: values 41 to 71 become 0, then
        // 40 becomes 1 and 72 to 75 become 1.
        std::fill(manager->namedValues.begin() + kFirstCampValue + 1, manager->namedValues.begin() + kLastCampValue + 1,
                  0);
        manager->namedValues[kFirstCampValue] = 1;
        std::fill(manager->namedValues.begin() + kLastCampValue + 1, manager->namedValues.begin() + kLastExitValue + 1,
                  1);
    }
    const std::u16string path = RResourceUtil::scriptPath(row->startScript);
    // A tutorial's event returns to this menu; other quests go on to mode 6. The event mode reads
    // the path and the mode back from TatManager, so both must be recorded before it is requested.
    const GameModeId next = row->questType == LSubMode_questList::kTutorialKind ? kModeId : 6;
    if (!TatManager::setEventScript(path, next)) {
        step = 0;
        return 0;
    }
    if (GameApp* app = GameApp::instance())
        app->requestChangeMode(kGameModeTatEvent);
    s_lastEntry = entryIds[size_t(cursor)];
    data->resetGuideBar();
    LSubMode_saveData_confData::open();
    field->clear();
    if (GameOverlayService* overlays = GameOverlayServiceSlot::get())
        overlays->startPlayTimeLimit();
    return 1;
}

int32_t LGameMode_topMenu::runStep(int32_t player)
{
    GameApp* app = GameApp::instance();
    LGameData* data = LGameData::instance();
    switch (step) {
    case 0:
        // A refused quest start comes back here with the field still built.
        field->clear();
        // Until setup reports done the step stays 0, and the next run clears the field and tries
        // again.
        if (field->setup(kBackgroundField) == CTovFieldWorld::kSetupDone) {
            if (app)
                app->fadeIn(1, kFadeInFrames);
            const auto* found = std::ranges::find(entryIds, s_lastEntry);
            cursor = found == entryIds.end() ? 0 : static_cast<int32_t>(found - entryIds.begin());
            if (data)
                data->guideBar().set(kGuideSelect);
            step = 201;
        }
        break;
    case 1:
        for (int32_t i = 0; i < kEntryCount; ++i) {
            // The texts wait for their layers to reach frames 37, 40 and 43. Step 205 starts the
            // layers at frame 25, so that is 12, 15 and 18 frames later.
            if (layers[kFirstEntryLayer + size_t(i)]->framePosition() >= float(kTextFirstFrame + kTextFrameStep * i))
                texts[size_t(i)]->setVisible(true);
        }
        // The counter runs down even while the fade is on, and the step ends only when both are
        // over.
        if (counter != 0 || (app && app->isFading(1))) {
            if (counter != 0)
                --counter;
            break;
        }
        step = 2;
        [[fallthrough]];
    case 2:
        // Replaces the appear animations, so it waits until step 1 has let them run.
        highlight();
        showTexts(true);
        step = 950;
        break;
    case 950:
        if (data)
            data->guideBar().set(kGuideSelect);
        step = 100;
        break;
    case 100:
        chooseEntry(player);
        field->update();
        break;
    case 200:
        for (int32_t i = 0; i < kEntryCount; ++i)
            layers[kFirstEntryLayer + size_t(i)]->play(kEntries[size_t(i)].leave, kOnce);
        showTexts(false);
        layers[kPictureLayer]->play(kPictureOut, kOnce);
        step = 201;
        // Falls through so that the list opens on the run that closes the menu. Step 0 goes
        // straight to 201 because no menu is up yet.
        [[fallthrough]];
    case 201: {
        const bool tutorial = entryIds[size_t(cursor)] == 0;
        if (app)
            app->pushSubMode(new LSubMode_questList(tutorial ? LSubMode_questList::kTutorialList
                                                             : LSubMode_questList::kTimeAttackList));
        step = 202;
        break;
    }
    case 202: {
        const int32_t result = LSubMode_questList::s_result;
        // Needs a chosen quest as well as a result of 1 to 3; enter zeroes questIndex, so 0 means
        // none.
        step = result >= 1 && result <= 3 && data && data->questIndex != 0 ? 210 : 205;
        break;
    }
    case 205:
        layers[2]->stop();
        layers[2]->setVisible(false);
        showMenu();
        for (int32_t i = 0; i < kEntryCount; ++i) {
            // The menu comes back part-way into its intro.
            LSsLayer& layer = *layers[kFirstEntryLayer + size_t(i)];
            layer.startFrame = kLateFrame;
            layer.playRange(kEntries[size_t(i)].appear, kOnce);
        }
        counter = 25;
        step = 1;
        break;
    case 210:
        counter = kTransitionFrames;
        if (app)
            app->playTransitionOut(1);
        step = 211;
        break;
    case 211:
        // The counter starts at 45, so the 45th run of this step starts the quest.
        if (--counter <= 0)
            return startQuest();
        break;
    case 900:
        // Cleared before asking, so a yes to an earlier question can't count.
        quitAnswer = false;
        LSubMode_dialog::openYesNo(this, kQuitMessage, 1);
        step = 901;
        break;
    case 901:
        if (quitAnswer) {
            if (data)
                data->playTimer().remaining = kQuitPlayTime;
            // Step 905 has no case of its own: after cutting the remaining play time to 60, the
            // mode requests nothing itself and returns 0 until exitRequested ends it.
            step = 905;
        } else {
            step = 100;
        }
        break;
    default:
        break;
    }
    return 0;
}

int32_t LGameMode_topMenu::update()
{
    if (exitRequested)
        return 1;
    return runStep(RInputUtil::getActivePlayer());
}
