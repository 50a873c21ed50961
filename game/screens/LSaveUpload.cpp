/*
 * Sends the user save through the card screens and polls for its end; without card screens,
 * settled() is true at once.
 */
#include "game/screens/LSaveUpload.h"

#include "game/app/GameCardScreens.h"
#include "game/app/LGameData.h"
#include "game/screens/LSubMode_dialog.h"

void LSaveUpload::send(const LGameData& data)
{
    if (GameCardScreens* cards = GameCardScreensSlot::get(); cards && cards->isOnlinePlay())
        cards->requestSaveUser(data.makeUserSaveData());
}

bool LSaveUpload::settled()
{
    GameCardScreens* cards = GameCardScreensSlot::get();
    if (!cards)
        return true;
    // A failure ends the wait too, so the caller goes on without the upload.
    if (cards->isSaveRequestFailed()) {
        cards->clearRequestSlot(0);
        LSubMode_dialog::openMessage(LSubMode_dialog::kNotice, u"データアップロードに失敗しました", kNoticeFrames);
        return true;
    }
    return !cards->isSaveRequestBusy();
}
