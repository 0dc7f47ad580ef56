#pragma once

#include <QString>

// The drive a folder lies on, as far as a later start can tell it is there again: a removable drive
// that is away leaves at most its empty mount point behind, and a device number does not survive a
// remount, so a folder is known by the mount point it was found under.
namespace Volumes {

// The top folder of the file system that holds the folder (the mount point it lies under): the
// folder and its parents while they lie on one device. "" when the folder is not there.
QString MountRoot(const QString& folder);

// Whether the folder is there on the drive `mountRoot` was read from: it exists, and its mount root
// is still a mount point (or the root of everything). An empty `mountRoot` asks for the folder only.
bool IsThere(const QString& folder, const QString& mountRoot);

// Whether the file can be taken out of its folder now, removed or renamed: the folder takes changes
// (not a read-only drive, not a protected folder) and neither the file nor the folder is marked
// immutable or append-only. The reason in *why otherwise. Asks nothing of the file's content.
bool CanTakeAway(const QString& path, QString* why = nullptr);

}  // namespace Volumes
