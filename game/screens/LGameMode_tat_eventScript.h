#pragma once

// The script work that the event mode and the event sub-mode share.
namespace tatevent {

// Clears the machine's execution and its wait and skip words, and resets
// the story scene.
void clearExecution();
// Starts the script that the last setEventScript recorded.
void startRecordedScript();
// True when there is no machine or its script has ended.
bool scriptEnded();
void resetVMStack();
// Clears the machine and resets the story scene.
void clearScript();

}
