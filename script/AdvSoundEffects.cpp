/*
 * Turns a sound effect's name into its number and hands that to the installed player, or else to
 * GameSound.
 */
#include "script/AdvSoundEffects.h"

#include "game/app/GameSound.h"
#include "game/app/GameSoundTables.h"

namespace {

advsound::Player s_player = nullptr;

}

void advsound::play(std::u16string_view seName)
{
    const int32_t id = GameSound::findSe(seName);
    if (s_player)
        s_player(id);
    else
        GameSound::playSe(id, false);
}

void advsound::setPlayer(Player player)
{
    s_player = player;
}
