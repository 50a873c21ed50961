#pragma once

// The movie front's view of the game: the movie table, the movie and master
// volumes and the system flags. Installed while the sound front-end is.
namespace GameMovieService {

void install();
void uninstall();

}
