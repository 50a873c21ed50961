// Saving at a camp: the question when the heroine reaches one, and what the
// answer does to the restart point.
#include "game/play/LGameMode_GamePlay.h"

#include <algorithm>

#include "engine/core/RStringUtil.h"
#include "game/app/GameDialogService.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/app/TextTable.h"
#include "game/app/TovPlayTables.h"
#include "game/play/TovCampPrice.h"

namespace {

constexpr int32_t kSeChime = 4;
constexpr int32_t kDialogStandard = 2;
// The question's cursor starts on no.
constexpr int32_t kCursorNo = 1;

void openMessage(const std::u16string& text)
{
    if (GameDialogService* dialogs = GameDialogSlot::get())
        dialogs->openMessage(kDialogStandard, text, 0);
}

}

void LGameMode_GamePlay::onDialogResult(int32_t choice)
{
    // Button 0 is stored as 1, because 0 has to mean no: openCampDialog clears the field first, so
    // a question without an answer counts as declined.
    m_dialogAnswer = choice == 0 ? 1 : 0;
}

void LGameMode_GamePlay::openCampDialog()
{
    m_dialogAnswer = 0;
    const LGameData* data = LGameData::instance();
    const int32_t camp = data ? data->getRestartCamp() : -1;
    if (camp < 0) {
        m_state = kStatePlay;
        return;
    }
    std::u16string text;
    bool affordable = false;
    // Camp 0 is paid for with one camp set from the items, a higher camp with money at its own
    // price. A negative number means no camp and has already returned to play.
    if (camp == 0) {
        text = TextTable::getUiText(u"GAMEDIALOG:CAMP_CAMPSET_INFO");
        affordable = data->itemCount(TovItemTable::kCampSet) > 0;
    } else {
        const int32_t price = GamePlay::campPrice(camp);
        text = RStringUtil::format(TextTable::getUiText(u"GAMEDIALOG:CAMP_MONEY_INFO"), price);
        affordable = data->money >= price;
    }
    if (affordable) {
        if (GameDialogService* dialogs = GameDialogSlot::get())
            dialogs->openYesNo(this, text + TextTable::getUiText(u"GAMEDIALOG:CAMP_SAVE_CONFIRM"), kCursorNo);
    } else {
        // Without the means to pay there is no question, so m_dialogAnswer stays 0 and
        // applyCampResult takes the path for no.
        openMessage(text);
    }
    GameSound::playSe(kSeChime, false);
    m_state = kStateCampResult;
}

void LGameMode_GamePlay::applyCampResult()
{
    m_state = kStateAfterCamp;
    LGameData* data = LGameData::instance();
    if (!data)
        return;
    if (!m_dialogAnswer) {
        // Declining spends nothing and leaves the earlier restart point in force; only the pending
        // camp record is reset.
        data->campRecord = LGameRecord();
        return;
    }
    const int32_t camp = data->campRecord.camp;
    // Payment is taken only after a yes. Money stops at 0: 120 at a price of 100 leaves 20, while
    // 80 would leave 0 and not -20.
    if (camp == 0)
        data->consumeItem(TovItemTable::kCampSet);
    else
        data->money = std::max(data->money - GamePlay::campPrice(camp), 0);
    // The copy must come before campRecord is reset below. The valid mark is what placeCampFire
    // and the restart choice test.
    data->restartRecord = data->campRecord;
    data->restartRecord.valid = 1;
    data->campRecord = LGameRecord();
    openMessage(TextTable::getUiText(u"GAMEDIALOG:CAMP_SAVE_INFO"));
}
