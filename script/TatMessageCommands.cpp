/*
 * Turns the message, wait, window and choice commands of a script into calls on the story
 * pictures. Each command reads its arguments from the machine, numbered from 1, and hands them
 * over inside withPictures, which skips the call when no picture manager exists; freeText alone
 * goes through a static call instead. All of them return 0, so a script cannot tell from the
 * result whether anything was shown.
 */
#include "script/TatMessageCommands.h"

#include "script/AdvPictureManager.h"
#include "script/TatCommandArgs.h"

namespace {

using namespace tatargs;

// Without the story pictures a command does nothing.
template <class Action>
int32_t withPictures(Action action)
{
    // The action runs before this function returns, which is why the commands can capture their
    // locals and the machine by reference.
    if (AdvPictureManager* pictures = AdvPictureManager::instance())
        action(*pictures);
    return 0;
}

}

int32_t tatmessage::guideMess(TatVM& vm)
{
    return withPictures([&](AdvPictureManager& p) { p.guideMessage(text(vm, 1)); });
}

int32_t tatmessage::nameMess(TatVM& vm)
{
    return withPictures([&](AdvPictureManager& p) { p.nameMessage(text(vm, 1), text(vm, 2)); });
}

int32_t tatmessage::guideMessTag(TatVM& vm)
{
    return withPictures([&](AdvPictureManager& p) { p.guideMessageTag(text(vm, 1)); });
}

int32_t tatmessage::nameMessTag(TatVM& vm)
{
    return withPictures([&](AdvPictureManager& p) { p.nameMessageTag(text(vm, 1), text(vm, 2)); });
}

int32_t tatmessage::freeText(TatVM& vm)
{
    // A static request that needs no picture manager, so it is made even when none exists.
    AdvPictureManager::requestFreeText(getIntArg(vm, 1));
    return 0;
}

int32_t tatmessage::keyWait(TatVM&)
{
    return withPictures([](AdvPictureManager& p) { p.keyWait(); });
}

int32_t tatmessage::timedWait(TatVM& vm)
{
    // The button flag is read only with exactly two arguments.
    const bool button = count(vm) == 2 && text(vm, 2) == u"ON";
    return withPictures([&](AdvPictureManager& p) { p.timedWait(getIntArg(vm, 1), button); });
}

int32_t tatmessage::winFrame(TatVM& vm)
{
    // Only the exact text "ON" gives true; any other spelling, such as "on", gives false.
    return withPictures([&](AdvPictureManager& p) { p.windowFrame(text(vm, 1) == u"ON"); });
}

int32_t tatmessage::winClear(TatVM&)
{
    return withPictures([](AdvPictureManager& p) { p.clearWindow(); });
}

int32_t tatmessage::winFontSize(TatVM& vm)
{
    return withPictures([&](AdvPictureManager& p) { p.setWindowFontSize(getIntArg(vm, 1)); });
}

int32_t tatmessage::endWinFontSize(TatVM&)
{
    return withPictures([](AdvPictureManager& p) { p.resetWindowFontSize(); });
}

int32_t tatmessage::setFontSize(TatVM& vm)
{
    return withPictures([&](AdvPictureManager& p) { p.setFontSize(getIntArg(vm, 1)); });
}

int32_t tatmessage::setTextOffset(TatVM& vm)
{
    return withPictures([&](AdvPictureManager& p) { p.setTextOffset(getIntArg(vm, 1), getIntArg(vm, 2)); });
}

int32_t tatmessage::sltDel(TatVM&)
{
    return withPictures([](AdvPictureManager& p) { p.clearChoices(); });
}

int32_t tatmessage::sltAdd(TatVM& vm)
{
    const int32_t arguments = count(vm);
    // Any other count adds no choice, because the positions below hold only for these two forms.
    if (arguments != 3 && arguments != 4)
        return 0;
    const std::u16string file = arguments == 4 ? text(vm, 2) : std::u16string();
    // Label and item text are counted from the end, so one expression serves both forms: with 3
    // arguments they are 2 and 3, with 4 they are 3 and 4, which leaves 2 for the file.
    const std::u16string label = text(vm, arguments - 1);
    const std::u16string item = text(vm, arguments);
    return withPictures([&](AdvPictureManager& p) {
        // The short form passes null and not an empty name, so the receiver can tell that no file
        // was given. The pointer belongs to the local string and is valid only during this call.
        p.addChoice(getIntArg(vm, 1), arguments == 4 ? file.c_str() : nullptr, label, item);
    });
}

int32_t tatmessage::sltRun(TatVM&)
{
    return withPictures([](AdvPictureManager& p) { p.runChoices(); });
}
