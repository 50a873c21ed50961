#pragma once

#include <cstdint>
#include <vector>

// The stand-in's answers that a cabinet gives from its hardware and its
// operator: tests set them here. A reset gives a cabinet with no switch on,
// no error, no exit asked for and no play sequence running.
namespace qx::arcadelib::testControl {

void reset();
void setSwitchOn(int32_t switchNumber, bool on);
void setExitNeeded(bool needed);
void setErrorOccurred(bool occurred);
void setSequencePlaying(bool playing);
// The flags of every Core_exitGame since the last reset.
std::vector<bool> exitGameCalls();
int32_t executeCalls();

}
