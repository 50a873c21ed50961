#pragma once

// The platform's per-frame call and the game's end. The stand-in's only
// work there is saving the backup records that changed; at shutdown the
// game calls releaseBackupRecords (ArcadeBackup.h). Whether the platform
// asks the game to end, or has failed, is the test control's answer
// (ArcadeTestControl.h).
namespace qx::arcadelib {

void Core_execute();
bool Core_isExitNeeded();
void Core_exitGame(bool flag);
bool Error_isOccurred();

}
