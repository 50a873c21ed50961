#pragma once

#include <cstdint>
#include <string_view>

// The sound effects of the message window and the choice menu, played by
// name through the game's sound front-end, or through a player that a test
// installs to record them.
namespace advsound {

using Player = void (*)(int32_t seId);

void play(std::u16string_view seName);
// Null restores the sound front-end.
void setPlayer(Player player);

}
