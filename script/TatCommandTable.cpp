/*
 * Joins the command names and the functions that carry them out into one table. The two lists run
 * in parallel, and buildTable pairs them by index at compile time, so a command's number, name and
 * function agree only while both lists keep the same order. tatCommandTable hands out that single
 * constant table.
 */
#include "script/TatCommandTable.h"

#include "script/TatAnimeCommands.h"
#include "script/TatCommandArgs.h"
#include "script/TatFlowCommands.h"
#include "script/TatMessageCommands.h"
#include "script/TatPictureCommands.h"
#include "script/TatStateCommands.h"
#include "script/TatStorySoundCommands.h"
#include "script/TatTransitionCommands.h"

namespace {

using namespace tatanimecmd;
using namespace tatflow;
using namespace tatpicturecmd;
using namespace tatstate;
using namespace tatmessage;
using namespace tatsound;
using namespace tattransition;

// A command without effect still needs an entry here, since leaving it out would shift the
// functions of the commands after it.
constexpr TatCFunction none = tatCommandNothing;
constexpr TatCFunction reads = tatCommandReadArgs;

// Command i's function, in the order of the command names.
constexpr std::array<TatCFunction, kTatCommandNames.size()> kFunctions = {
    imageInit, imageLoad, imagePos, none, reads, imageReverse, reads, imageRate,            // 0-7
    imageMove, imageFade, imageShake, imageShake2, imagePry, imageParts, none, none,        // 8-15
    none, none, none, none, imageMoveRotate, imageBlend, none, none,                        // 16-23
    none, none, none, none, update, bgInit, chrInit, none,                                  // 24-31
    setSystemFlag, ifSystemFlagOn, ifSystemFlagOff, getQuestClearCount, mov, add, sub, mul, // 32-39
    div, mod, inc, dec, rnd, time, ifCondition, jump,                                       // 40-47
    jumpR, returnJump, none, sltDel, sltAdd, sltRun, none, none,                            // 48-55
    none, none, none, guideMess, nameMess, freeText, guideMessTag, nameMessTag,             // 56-63
    none, none, winFrame, none, winClear, none, none, none,                                 // 64-71
    none, none, none, winFontSize, endWinFontSize, none, none, none,                        // 72-79
    none, none, keyWait, timedWait, reads, titleReturn, none, none,                         // 80-87
    none, none, soundLoad, soundRun, none, soundLoop, none, none,                           // 88-95
    soundVolume, none, none, bgmVolumeDown, bgmVolumeReset, none, none, none,               // 96-103
    none, none, none, none, none, none, none, none,                                         // 104-111
    none, none, none, none, none, none, none, imageMovieLoad,                               // 112-119
    none, none, none, fadeOut, fadeOutBlack, fadeIn, setFontSize, setTextOffset,           // 120-127
    animeLoad, animePlay, animeStop, animeSetFoodId, titleReturn, none, setEventSkip, setTextAutoFeed, // 128-135
    setOpEvent, setTutorialEvent, none, none, none, reads, reads, initQuestBonusMoney,      // 136-143
    addQuestBonusMoney, addQuestBonusItem, addItemCount,                                    // 144-146
};

// The function array takes its length from the names. One function too many does not compile, but
// one too few leaves a null function at the end.
constexpr TatCommandTable buildTable()
{
    TatCommandTable table{};
    // Entry 46, for example, pairs "If" with ifCondition. data() can serve as a plain C string
    // because the names are views of whole literals, which end in a zero.
    for (size_t i = 0; i < kFunctions.size(); ++i)
        table[i] = {kTatCommandNames[i].data(), kFunctions[i]};
    // The table has one entry more than there are commands, and this one marks the end for code
    // that walks it without a count.
    table[kFunctions.size()] = {nullptr, nullptr};
    return table;
}

constexpr TatCommandTable kTable = buildTable();

}

const TatCommandTable& tatCommandTable()
{
    return kTable;
}

int32_t tatCommandNothing(TatVM&)
{
    return 0;
}

int32_t tatCommandReadArgs(TatVM& vm)
{
    // The texts are built and dropped; the bound comes from the frame, so any number of arguments
    // is accepted.
    for (int32_t i = 1; i <= tatargs::count(vm); ++i)
        tatargs::text(vm, i);
    return 0;
}
