#pragma once

// The movie front's state that the movie-texture behaviours share: set
// while a full-screen movie plays.
namespace LMovieFront {

bool isFullScreen();
void setFullScreen(bool on);

} // namespace LMovieFront
