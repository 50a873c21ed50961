/*
 * Answers the movie front's questions from the sound tables, the volume settings and the system
 * save data, through one static object that is registered while installed.
 */
#include "game/app/GameMovieService.h"

#include "game/app/GameSound.h"
#include "game/app/GameSoundTables.h"
#include "game/app/SystemSaveData.h"
#include "layout/LMovieService.h"

namespace {

constexpr int32_t kEndingFlag = 1;

class Service : public LMovieService {
public:
    Movie movie(int32_t id) const override
    {
        // An id outside the table gets an empty Movie, not an error.
        if (id < 0 || id >= GameSound::kMovieCount)
            return {};
        const GameSound::MovieTableEntry& row = GameSound::movieTable()[size_t(id)];
        return {row.path, row.volume};
    }
    float movieVolume() const override
    {
        // Both settings scale the result: movie 0.5 with master 0.8 gives 0.4.
        return GameSound::volume(GameSound::kMovie) * GameSound::volume(GameSound::kMaster);
    }
    void setEndingFlag() override { SystemSaveData::setFlag(kEndingFlag, true); }
};

Service g_service;

}

void GameMovieService::install()
{
    LMovieService::install(&g_service);
}

void GameMovieService::uninstall()
{
    // Another service installed since then is left in place.
    if (LMovieService::get() == &g_service)
        LMovieService::install(nullptr);
}
