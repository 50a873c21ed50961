#pragma once

#include <cstdint>

class TatVM;

// The commands of the message window and the choice menu: each reads its
// arguments and hands them to the story pictures, which suspend the script
// where the scene has to play out first.
namespace tatmessage {
int32_t guideMess(TatVM& vm);
int32_t nameMess(TatVM& vm);
int32_t guideMessTag(TatVM& vm);
int32_t nameMessTag(TatVM& vm);
int32_t freeText(TatVM& vm);
int32_t keyWait(TatVM& vm);
int32_t timedWait(TatVM& vm);
int32_t winFrame(TatVM& vm);
int32_t winClear(TatVM& vm);
int32_t winFontSize(TatVM& vm);
int32_t endWinFontSize(TatVM& vm);
int32_t setFontSize(TatVM& vm);
int32_t setTextOffset(TatVM& vm);
int32_t sltDel(TatVM& vm);
int32_t sltAdd(TatVM& vm);
int32_t sltRun(TatVM& vm);
}
