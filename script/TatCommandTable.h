#pragma once

#include <array>

#include "script/TatCommandEntry.h"
#include "script/TatCommandNames.h"

// The game's commands in command-index order, ended by {null, null}; the
// manager registers entry i as C function i.
using TatCommandTable = std::array<TatCommandEntry, kTatCommandNames.size() + 1>;
const TatCommandTable& tatCommandTable();

// The one function of every command that does nothing.
int32_t tatCommandNothing(TatVM& vm);
// The commands that read their arguments and change nothing.
int32_t tatCommandReadArgs(TatVM& vm);
