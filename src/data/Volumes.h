#pragma once

#include <QString>

// The drive a folder lies on, as far as a later start can tell it is there again: a removable drive
// that is away leaves at most its empty mount point behind, and a device number does not survive a
// remount, so a folder is known by the mount point it was found under and, where the system gives
// one, by what identifies its file system: two sticks of one label mount at the same place.
namespace Volumes {

// The top folder of the file system that holds the folder (the mount point it lies under): the
// folder and its parents while they lie on one device. "" when the folder is not there.
QString MountRoot(const QString& folder);

// What identifies the file system that holds the folder across remounts, where the system gives it:
// "uuid:<uuid>" where the system names its block device by the file system's UUID (a FAT stick's
// volume serial among them), else "fsid:<hex>", the file system id statfs reports (derived from
// the UUID on ext4, btrfs and xfs; random for each tmpfs). "" where it gives neither (a network
// share), or the folder is not there.
QString DriveIdentity(const QString& folder);

// Whether the drive `mountRoot` and `identity` were read from stands at its mount point: the root
// of everything always does; any other mount root is still a mount point, and the file system
// there the one `identity` names (an empty `identity` asks for a mount point only).
bool IsMounted(const QString& mountRoot, const QString& identity = QString());

// Whether the folder is there on the drive `mountRoot` and `identity` were read from: it exists, and
// it lies under the root of everything, or its mount root is still a mount point and the file system
// holding it the one `identity` names. An empty `mountRoot` asks for the folder only, an empty
// `identity` for the mount point only.
bool IsThere(const QString& folder, const QString& mountRoot, const QString& identity = QString());

// The label the file system holding the folder was given, where the system tells it; "" otherwise.
QString DriveLabel(const QString& folder);

// Where a file system of that identity is mounted whole now: the mount point, "" where none is (or
// only under another file system mounted over it, which hides it as well as its absence would).
QString FindMounted(const QString& identity);

// The drive a folder lies on, as read at one moment: of the folder, or where it is not there yet of
// the nearest folder above it that is, which is where it would be made.
struct Drive {
  QString mountRoot;  // MountRoot
  QString identity;   // DriveIdentity
};
Drive DriveOf(const QString& folder);
// Whether the folder, or where it is not there the nearest folder above it that is, lies on the
// drive: under the same mount root, in a file system of the same identity. A drive pulled out
// leaves its mount point as a folder of the file system above it, which is on another drive.
bool IsOnDrive(const QString& folder, const Drive& drive);

// Whether the file can be taken out of its folder now, removed or renamed: the folder takes changes
// (not a read-only drive, not a protected folder) and neither the file nor the folder is marked
// immutable or append-only. The reason in *why otherwise. Asks nothing of the file's content.
bool CanTakeAway(const QString& path, QString* why = nullptr);
// The same question, answered with what refuses: the file itself or its folder; "" when neither does.
QString WhatHolds(const QString& path, QString* why = nullptr);

// Whether the file is marked immutable: nobody, root included, can change it while the mark is on.
bool IsImmutable(const QString& path);
// Whether the file system holding the path takes no change at all: read-only as a whole, not merely
// seen through one read-only mount (a bind mount) of a file system written through another. False
// where the system's table of mounts does not name it.
bool IsReadOnlyFileSystem(const QString& path);
// Whether the file system holding the path is served from elsewhere: a network share, or a file
// system a program serves (FUSE). Who may write there is decided there, whatever the permissions
// and mount options read here say.
bool IsServedFromElsewhere(const QString& path);

}  // namespace Volumes
