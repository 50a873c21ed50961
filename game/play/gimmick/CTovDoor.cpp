/*
 * Times a door's sounds by counting updates. open() sets kOpened and starts frame at 0; update()
 * then plays one sound at 0 and the other at kCloseFrame, and frame comes to rest at 73. The
 * matrix is rebuilt on each update, open or not, so it follows a moving section.
 */
#include "game/play/gimmick/CTovDoor.h"

#include "game/play/CTovFieldWorld.h"

namespace {

constexpr int32_t kOpenSe = 24;
constexpr int32_t kCloseSe = 25;

} // namespace

int32_t CTovDoor::setup(float atX, float atY, int16_t sectionIndex, uint16_t param, TovColObject* objectRecord)
{
    release();
    x = atX;
    y = atY;
    section = sectionIndex;
    parameter = param;
    record = objectRecord;
    makeSectionMatrix(x, y, matrix, 0.0f, section);
    doorId = parameter & 0xf;
    // kLocked is a bit of the record's parameter, kPending one of flags: parameter 0x13 gives door
    // 3, pending.
    flags = (parameter & kLocked) ? kPending : 0;
    return 1;
}

void CTovDoor::open()
{
    if (flags & kOpened)
        return;
    flags |= kOpened;
    frame = 0;
}

int32_t CTovDoor::update()
{
    if (flags & kOpened) {
        if (world && frame == 0)
            world->playSeAt(x, y, kOpenSe);
        if (world && frame == kCloseFrame)
            world->playSeAt(x, y, kCloseSe);
        // Counting stops once the door has closed, so the sounds never come
        // round again.
        if (frame <= kCloseFrame)
            ++frame;
    }
    makeSectionMatrix(x, y, matrix, 0.0f, section);
    return 1;
}
