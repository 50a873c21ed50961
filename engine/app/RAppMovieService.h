#pragma once

#include "engine/app/RAppServiceSlot.h"

// What the application base asks of the movie player, which lives above it.
// The movie library installs its implementation while a movie object exists.
class RAppMovieService : public RAppServiceSlot<RAppMovieService> {
public:
    virtual ~RAppMovieService() = default;

    // Once per fixed step, after the input sampling: the skip check.
    virtual void checkSkip() = 0;
    // Once per drawn frame, before the back buffer is cleared.
    virtual void advanceFrame() = 0;
    // The application's shutdown: fade out or stop the movie's sound, stop
    // the decoder and release the movie.
    virtual void stopForShutdown() = 0;
};
