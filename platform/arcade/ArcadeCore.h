#pragma once

// The platform's per-frame call and the game's end. The stand-in's only
// work there is saving the backup records that changed; at shutdown the
// game calls releaseBackupRecords (ArcadeBackup.h).
namespace qx::arcadelib {

void Core_execute();
void Core_exitGame(bool flag);

}
