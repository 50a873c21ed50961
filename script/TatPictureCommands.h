#pragma once

#include <cstdint>

class TatVM;

// The commands that place and move the story pictures. A slot outside
// 0..15, or one without a picture, is left alone.
namespace tatpicturecmd {
int32_t imageLoad(TatVM& vm);
int32_t imageParts(TatVM& vm);
int32_t imageInit(TatVM& vm);
int32_t bgInit(TatVM& vm);
int32_t chrInit(TatVM& vm);
int32_t imagePos(TatVM& vm);
int32_t imageRate(TatVM& vm);
int32_t imageReverse(TatVM& vm);
int32_t imageBlend(TatVM& vm);
int32_t imagePry(TatVM& vm);
int32_t imageMove(TatVM& vm);
int32_t imageFade(TatVM& vm);
int32_t imageShake(TatVM& vm);
int32_t imageShake2(TatVM& vm);
int32_t imageMoveRotate(TatVM& vm);
}
