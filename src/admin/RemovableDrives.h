#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Which mounted volumes lie on a removable drive (a stick or a card the user plugs in), as the
// system tells it: the mount table names each volume's block device, and the device's disk in
// /sys carries the kernel's removable flag. A tmpfs, a network share, an overlay, a loop device or
// a fixed disk never counts, whoever mounted it and whatever it holds.
namespace ModRemovableDrives {

// Where the system's tables are read. Tests point them at a fake tree; the program reads the
// system's own.
struct SystemTables {
  QString mountTable = QStringLiteral("/proc/self/mountinfo");
  QString sysRoot = QStringLiteral("/sys");
};
void SetSystemTables(const SystemTables& tables);
const SystemTables& CurrentSystemTables();

struct Mount {
  QString device;      // "major:minor"
  QString mountPoint;  // as the system spells it, escapes undone
  QString fsType;
};

// The mounts the table lists (the kernel's mountinfo format), in its order; empty when it cannot
// be read.
QList<Mount> ReadMountTable(const QString& path);

// True when the block device "major:minor" is, or is a partition of, a disk the kernel marks
// removable below `sysRoot`. A device that is no block device (major 0: tmpfs, overlay, network
// file systems) has no entry there and is not removable.
bool IsRemovableDevice(const QString& sysRoot, const QString& device);

// The mount points of the volumes on removable drives, the system's root excepted, in the mount
// table's order.
QStringList RemovableMountPoints(const SystemTables& tables = CurrentSystemTables());

}  // namespace ModRemovableDrives
