// Shared by every program. Each source defines VERTEX_SHADER or
// FRAGMENT_SHADER first; IN declares what a stage receives and OUT what the
// vertex stage hands on, so one declaration reads the same in both stages.
#ifdef VERTEX_SHADER
#define IN in
#define OUT out
#endif
#ifdef FRAGMENT_SHADER
#define IN in
#endif

const vec3 kLuminance = vec3(0.299, 0.587, 0.114);
