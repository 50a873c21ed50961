#include "script/TatCommandTable.h"

#include "script/TatCommandArgs.h"
#include "script/TatFlowCommands.h"
#include "script/TatPictureCommands.h"
#include "script/TatStateCommands.h"
#include "script/TatStorySoundCommands.h"
#include "script/TatTransitionCommands.h"

namespace {

using namespace tatflow;
using namespace tatpicturecmd;
using namespace tatstate;
using namespace tatsound;
using namespace tattransition;

constexpr TatCFunction none = tatCommandNothing;
constexpr TatCFunction reads = tatCommandReadArgs;
// The commands of the story pictures, the message window, transitions,
// sound, movies and fades: empty until those parts bind theirs.
constexpr TatCFunction scene = tatCommandNothing;

// Command i's function, in the order of the command names.
constexpr std::array<TatCFunction, kTatCommandNames.size()> kFunctions = {
    imageInit, imageLoad, imagePos, none, reads, imageReverse, reads, imageRate,    // 0-7
    imageMove, imageFade, imageShake, imageShake2, imagePry, scene, none, none,     // 8-15
    none, none, none, none, imageMoveRotate, imageBlend, none, none,                // 16-23
    none, none, none, none, update, bgInit, chrInit, none,                          // 24-31
    setSystemFlag, ifSystemFlagOn, ifSystemFlagOff, getQuestClearCount,             // 32-35
    mov, add, sub, mul, div, mod, inc, dec,                                         // 36-43
    rnd, time, ifCondition, jump, jumpR, returnJump, none, scene,                   // 44-51
    scene, scene, none, none, none, none, none, scene,                              // 52-59
    scene, scene, scene, scene, none, none, scene, none,                            // 60-67
    scene, none, none, none, none, none, none, scene,                               // 68-75
    scene, none, none, none, none, none, scene, scene,                              // 76-83
    reads, titleReturn, none, none, none, none, soundLoad, soundRun,                // 84-91
    none, soundLoop, none, none, soundVolume, none, none, bgmVolumeDown,            // 92-99
    bgmVolumeReset, none, none, none, none, none, none, none,                       // 100-107
    none, none, none, none, none, none, none, none,                                 // 108-115
    none, none, none, imageMovieLoad, none, none, none, scene,                      // 116-123
    scene, scene, scene, scene, scene, scene, scene, scene,                         // 124-131
    titleReturn, none, setEventSkip, setTextAutoFeed, setOpEvent, setTutorialEvent, // 132-137
    none, none, none, reads, reads, initQuestBonusMoney, addQuestBonusMoney,        // 138-144
    addQuestBonusItem, addItemCount,                                                // 145-146
};

constexpr TatCommandTable buildTable()
{
    TatCommandTable table{};
    for (size_t i = 0; i < kFunctions.size(); ++i)
        table[i] = {kTatCommandNames[i].data(), kFunctions[i]};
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
    for (int32_t i = 1; i <= tatargs::count(vm); ++i)
        tatargs::text(vm, i);
    return 0;
}
