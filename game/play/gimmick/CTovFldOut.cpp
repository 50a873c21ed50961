/*
 * Asks the game data for a field change when the heroine stands in the box with her line neither
 * flying nor fastened. update() finds her through the manager, writes the destination and her
 * place within the box, then clears active so that the request is made once per setup().
 */
#include "game/play/gimmick/CTovFldOut.h"

#include "game/app/LGameData.h"
#include "game/play/gimmick/CTovGimmickManager.h"
#include "game/play/heroine/CTovPlayer.h"

void CTovFldOut::setup(const TovGimmickBox& area, int16_t sectionIndex, uint16_t param, TovColObject* objectRecord)
{
    box = area;
    section = sectionIndex;
    parameter = param;
    record = objectRecord;
    active = 1;
}

int32_t CTovFldOut::update()
{
    const CTovPlayer* heroine = manager ? manager->heroine() : nullptr;
    LGameData* data = LGameData::instance();
    if (active != 1 || !heroine || !data || !box.contains(heroine->x, heroine->y))
        return 1;
    TovPlayerContactInfo info;
    heroine->getContactInfo(info);
    if (info.lineState == CTovLure::kFlying || info.lineState == CTovLure::kFastened)
        return 1;
    data->nextFacing = heroine->state & CTovPlayer::kFacingLeft;
    // Parameter 0x0203 leads to field 2, entry 3.
    data->nextFieldNumber = parameter >> 8;
    data->nextEntryNumber = parameter & 0xff;
    // Her place across the box, 0 at the left border and 1 at the right: with centre 10, half
    // width 2 and x 11 it is (11 - 8) / 4 = 0.75.
    data->nextEntryX = (heroine->x - (box.centreX - box.halfWidth)) / (2.0f * box.halfWidth);
    data->nextEntryY = (heroine->y - (box.centreY - box.halfHeight)) / (2.0f * box.halfHeight);
    data->tableExit = 0;
    data->fieldChangeRequested = 1;
    data->restoreFlag = 0;
    active = 0;
    return 1;
}
