#pragma once

#include <QString>

#include "data/Volumes.h"

namespace ModBackup {

// Where a backup goes, and the drive it goes to as the user chose it. A removable drive may be
// pulled out between the choice and the backup, and leaves its mount point behind as a folder of
// the disk above it: a backup made there would lie where the user never put it, hidden under the
// drive once it is back. The drive read at the choice tells the backup where it may write.
struct Target {
  QString path;          // trimmed
  Volumes::Drive drive;  // of the path's folder, or of the folder it would be made in, at the choice
};

// The path chosen now: trimmed, with the drive its folder lies on (Volumes::DriveOf).
Target ChosenTarget(const QString& path);

}  // namespace ModBackup
