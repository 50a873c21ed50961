#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/scene/RDaxAnimeFile.h"
#include "engine/scene/RDaxMdlFile.h"

// A loaded bone model and its skeleton and motions, copied and released as
// a pair.
struct RDaxModelSource {
    void reset()
    {
        model = nullptr;
        anime = nullptr;
    }

    rs_ptr<RDaxMdlFile> model;
    rs_ptr<RDaxAnimeFile> anime;
};
