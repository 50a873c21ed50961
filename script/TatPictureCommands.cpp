/*
 * Carries out the script's picture commands on the sixteen slots. Each command reads its numbered
 * arguments from the machine, finds the slot or slots it is for, changes them and returns 0, also
 * when there was nothing to do. Motions are only started here; the slots are stepped by their own
 * frame update. A motion that waits also suspends the script, once it has been started.
 */
#include "script/TatPictureCommands.h"

#include <algorithm>
#include <string>

#include "script/AdvPictureManager.h"
#include "script/TatCommandArgs.h"
#include "script/TatPictureFiles.h"
#include "script/TatPictureSlots.h"
#include "script/TatVM.h"

namespace {

constexpr int32_t kTopPriority = 249;
constexpr int32_t kLowestPriorityStep = 60;
constexpr int32_t kBlendBits = 0x3F;

// The slot of argument 1 when it holds a picture, else null.
PictureSlot* pictureArg(const TatVM& vm)
{
    // instance() is null while no slots have been set; the command then does nothing.
    TatPictureSlots* slots = TatPictureSlots::instance();
    PictureSlot* slot = slots ? slots->slot(tatargs::getIntArg(vm, 1)) : nullptr;
    return slot && slot->hasPicture() ? slot : nullptr;
}

// "ON" at argument i, or the default when the command stops before it.
bool waitArg(const TatVM& vm, int32_t i, bool byDefault)
{
    // A given argument outweighs the default, and then only the exact text "ON" waits: imageMove
    // waits with four arguments, but not with "OFF" as the fifth.
    if (tatargs::count(vm) < i)
        return byDefault;
    return tatargs::text(vm, i) == u"ON";
}

int8_t accelerationArg(const TatVM& vm, int32_t i)
{
    const std::u16string text = tatargs::text(vm, i);
    return text == u"+" ? 1 : text == u"-" ? -1 : 0;
}

// A waiting motion holds the script until the slots are idle.
void holdScript(TatVM& vm, const PictureSlot& slot)
{
    // Asks the slot and not the command's argument, so the start call has to come first.
    if (slot.motionWait)
        tatargs::suspend(vm);
}

}

int32_t tatpicturecmd::imageLoad(TatVM& vm)
{
    TatPictureSlots* slots = TatPictureSlots::instance();
    const int32_t index = tatargs::getIntArg(vm, 1);
    PictureSlot* slot = slots ? slots->slot(index) : nullptr;
    if (!slot)
        return 0;
    // A name such as "bg/sky.png" becomes "/spec_win/bg/sky.png" before the file search.
    slot->load(tatpicture::findPicture(tatpicture::enginePath(tatargs::text(vm, 2))), index);
    // A new character stops every running motion where its picture stands.
    if (index != 0) {
        // The loop takes in the slot just loaded as well; loading the background, slot 0, skips it
        // and cuts no motion here.
        for (PictureSlot& other : slots->pictures) {
            if (other.hasPicture())
                other.cutMotion();
        }
    }
    return 0;
}

int32_t tatpicturecmd::imageParts(TatVM& vm)
{
    if (PictureSlot* slot = pictureArg(vm))
        slot->pastePart(tatpicture::findPicture(tatpicture::enginePath(tatargs::text(vm, 2))), tatargs::getIntArg(vm, 3),
                        tatargs::getIntArg(vm, 4));
    return 0;
}

int32_t tatpicturecmd::imageInit(TatVM& vm)
{
    TatPictureSlots* slots = TatPictureSlots::instance();
    if (PictureSlot* slot = slots ? slots->slot(tatargs::getIntArg(vm, 1)) : nullptr)
        slot->empty();
    return 0;
}

int32_t tatpicturecmd::bgInit(TatVM&)
{
    if (TatPictureSlots* slots = TatPictureSlots::instance())
        slots->pictures[0].empty();
    return 0;
}

int32_t tatpicturecmd::chrInit(TatVM&)
{
    if (TatPictureSlots* slots = TatPictureSlots::instance()) {
        // Starts at 1 so that the background stays.
        for (int32_t i = 1; i < TatPictureSlots::kCount; ++i)
            slots->pictures[size_t(i)].empty();
    }
    // A new cast starts without the free-text layout asked for the old one.
    AdvPictureManager::clearFreeText();
    return 0;
}

int32_t tatpicturecmd::imagePos(TatVM& vm)
{
    if (PictureSlot* slot = pictureArg(vm)) {
        slot->x = float(tatargs::getIntArg(vm, 2));
        slot->y = float(tatargs::getIntArg(vm, 3));
    }
    return 0;
}

int32_t tatpicturecmd::imageRate(TatVM& vm)
{
    // The argument is a percentage: 150 gives a scale of 1.5.
    if (PictureSlot* slot = pictureArg(vm))
        slot->scale = float(tatargs::getIntArg(vm, 2)) / 100.0f;
    return 0;
}

int32_t tatpicturecmd::imageReverse(TatVM& vm)
{
    if (PictureSlot* slot = pictureArg(vm))
        slot->picture->setFlipX(tatargs::text(vm, 2) == u"ON");
    return 0;
}

int32_t tatpicturecmd::imageBlend(TatVM& vm)
{
    PictureSlot* slot = pictureArg(vm);
    if (!slot)
        return 0;
    const std::u16string name = tatargs::text(vm, 2);
    // The three names give the same numbers as their rows in the named value table; anything else
    // goes through getIntArg. The mask keeps the low six bits, so 65 becomes 1.
    const int32_t mode = name == u"BLEND_ALPHA" ? 1
                         : name == u"BLEND_ADD" ? 2
                         : name == u"BLEND_SUB" ? 3
                                                : tatargs::getIntArg(vm, 2);
    slot->picture->setBlendMode(mode & kBlendBits);
    return 0;
}

int32_t tatpicturecmd::imagePry(TatVM& vm)
{
    PictureSlot* slot = pictureArg(vm);
    if (!slot)
        return 0;
    // A larger argument gives a lower priority: 0 gives 249, 60 and above give 189, -249 and below
    // give 498. Clamping first keeps the result positive and inside 16 bits.
    slot->priority = uint16_t(kTopPriority - std::clamp(tatargs::getIntArg(vm, 2), -kTopPriority, kLowestPriorityStep));
    // The draw order keeps 511 - priority: the render order.
    slot->picture->setDrawOrder(slot->priority);
    return 0;
}

int32_t tatpicturecmd::imageMove(TatVM& vm)
{
    if (PictureSlot* slot = pictureArg(vm)) {
        // The wait flag is argument 5, before the two accelerations. Moves and fades wait unless
        // told otherwise; the shakes wait only when told to.
        slot->startMove(tatargs::getIntArg(vm, 2), float(tatargs::getIntArg(vm, 3)), float(tatargs::getIntArg(vm, 4)),
                        accelerationArg(vm, 6), accelerationArg(vm, 7), waitArg(vm, 5, true));
        holdScript(vm, *slot);
    }
    return 0;
}

int32_t tatpicturecmd::imageFade(TatVM& vm)
{
    if (PictureSlot* slot = pictureArg(vm)) {
        slot->startFade(tatargs::getIntArg(vm, 2), tatargs::text(vm, 3) == u"ON", waitArg(vm, 4, true));
        holdScript(vm, *slot);
    }
    return 0;
}

int32_t tatpicturecmd::imageShake(TatVM& vm)
{
    if (PictureSlot* slot = pictureArg(vm)) {
        slot->startShake(tatargs::getIntArg(vm, 2), tatargs::getIntArg(vm, 3), tatargs::getIntArg(vm, 4),
                         waitArg(vm, 5, false));
        holdScript(vm, *slot);
    }
    return 0;
}

int32_t tatpicturecmd::imageShake2(TatVM& vm)
{
    if (PictureSlot* slot = pictureArg(vm)) {
        slot->startWaveShake(tatargs::getIntArg(vm, 2), tatargs::getIntArg(vm, 3), tatargs::getIntArg(vm, 4),
                             tatargs::getIntArg(vm, 5), tatargs::getIntArg(vm, 6), waitArg(vm, 7, false));
        holdScript(vm, *slot);
    }
    return 0;
}

int32_t tatpicturecmd::imageMoveRotate(TatVM& vm)
{
    PictureSlot* slot = pictureArg(vm);
    if (!slot)
        return 0;
    // The argument count is part of the match: the stop form takes exactly 2, the pendulum form 6
    // or 7, where the seventh can ask to keep the angle. Other forms change nothing, and this
    // command never holds the script.
    const int32_t n = tatargs::count(vm);
    const std::u16string kind = tatargs::text(vm, 2);
    if (kind == u"OFF" && n == 2)
        slot->stopSwing();
    else if (kind == u"振り子" && (n == 6 || n == 7))
        slot->startSwing(tatargs::getIntArg(vm, 3), tatargs::getIntArg(vm, 4), float(tatargs::getIntArg(vm, 5)),
                         float(tatargs::getIntArg(vm, 6)), n == 7 && tatargs::text(vm, 7) == u"角度維持");
    return 0;
}
