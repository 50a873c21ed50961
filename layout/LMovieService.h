#pragma once

#include <cstdint>
#include <string>

#include "engine/app/RAppServiceSlot.h"

// What the movie front needs of the game application: its movie table,
// its volumes and the system flags. The game application installs it.
class LMovieService : public RAppServiceSlot<LMovieService> {
public:
    struct Movie {
        // Empty: nothing plays.
        std::u16string path;
        float volume = 1.0f;
    };

    virtual ~LMovieService() = default;

    // The row of a movie id; an id outside the table gives an empty row.
    virtual Movie movie(int32_t id) const = 0;
    // The movie volume times the master volume.
    virtual float movieVolume() const = 0;
    // Marks the ending as seen ("SYSTEMFLAG_ENDING") with its new mark.
    virtual void setEndingFlag() = 0;
};
