#pragma once

#include <cstdint>
#include <string>

#include "engine/core/rs_ptr.h"

class LImageLayer;
class RNode;

// Starts a movie and shows its frames on a layer, on a node, or on a new
// full-screen image layer.
namespace LMovieUtil {

inline constexpr int32_t kEndingMovie = 6;
inline constexpr int32_t kMovieChannels = 8;
inline constexpr uint32_t kFadeMs = 100;

// The movie table's row at its own volume; false for an id outside the
// table or a row without a path. Movie 6 first marks the ending as seen.
bool playMovieById(const rs_ptr<LImageLayer>& layer, const rs_ptr<RNode>& node, bool loop, int32_t id);
// False, attaching nothing, when the file does not open as a new movie.
bool playMovie(const rs_ptr<LImageLayer>& layer, const rs_ptr<RNode>& node, float volume, bool loop,
               const std::u16string& path);

}
