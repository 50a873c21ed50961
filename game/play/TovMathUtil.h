#pragma once

#include <array>
#include <cstdint>

// The helpers play code shares for randomness, easing, frame counters, angle
// wrapping and 4 x 4 matrices (row by row; row 3 is the translation). None
// of them allocates; the generator's four words are the only state.
namespace TovMathUtil {

// The play generator's words, stepped by randU32 and, with the same formula,
// by a few creature routines inline: one sequence for all of them.
struct RandomState {
    uint32_t x = 123456789u;
    uint32_t y = 362436069u;
    uint32_t z = 521288629u;
    uint32_t w = 88675123u;
};
extern RandomState randomState;

// The four words every entry of the play mode starts from, so every play
// draws the same sequence.
void seedPlayRandom();

uint32_t randU32();
// -1 to 1 in 4096 steps.
float randSigned();
// Eight values from -pi to pi; returns the low 12 bits of the last step.
uint32_t randomAngles(float out[8]);

float ease(int32_t type, float t);
// Steps a signed frame counter toward 0; true when it is 0 afterwards.
bool countDown(int16_t& counter);
// Into -pi..pi, pi itself mapping to -pi. A non-finite angle comes back
// unchanged.
float wrapAngle(float angle);
std::array<float, 2> absX(const std::array<float, 2>& v);

void setIdentity(float m[16]);
void setMatrixElement(float m[16], int32_t row, float value, int32_t column);
// out = a * b; out may be a or b.
void multiplyMatrix(float out[16], const float a[16], const float b[16]);
void rotationY(float m[16], float angle);
// The three rotation angles, axis lengths and translation of a transform;
// any output may be null.
void decomposeMatrix(float* angles, float* scales, float* translation, const float m[16]);

} // namespace TovMathUtil
