#pragma once

// The platform's per-frame call and the game's end. Core_execute is the
// simulator's clock: each call steps the card reader one frame and saves
// the backup records that changed; at shutdown the game calls
// releaseBackupRecords (ArcadeBackup.h). Whether the platform asks the game
// to end, or has failed, is the test control's answer (ArcadeTestControl.h).
namespace qx::arcadelib {

void Core_execute();
bool Core_isExitNeeded();
void Core_exitGame(bool flag);
bool Error_isOccurred();

}
