#include "platform/arcade/ArcadeCore.h"

#include "platform/arcade/ArcadeBackup.h"

namespace qx::arcadelib {

void Core_execute()
{
    saveChangedBackupRecords();
}

void Core_exitGame(bool)
{
    saveChangedBackupRecords();
}

}
