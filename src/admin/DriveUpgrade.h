#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Upgrades taken from an update drive: a mounted volume, other than the system's, whose root holds
// Update/Client (the new version's files, laid out as they go into the program's Update folder)
// and Update/version.txt (first line: the version the drive offers).
namespace ModUdriveAuth {

struct UpdateDrive {
  QString Root;     // the volume's root, without a closing "/"
  QString Offered;  // the version text the drive offers
};

// The roots the lookup considers, in order. Tests list temporary folders instead of volumes; an
// empty function restores the mounted volumes.
using DriveRootLister = std::function<QStringList()>;
void SetDriveRootLister(DriveRootLister lister);

// The first candidate root that is an update drive; nothing when there is none. The passport is
// accepted for callers that identify the installation and is not used.
std::optional<UpdateDrive> FindUpdateDrive(const QString& passport);

// Stages the upgrade the update drive offers: its Update/Client files go into <p>/Update and the
// marker the logon looks for is written last. False, after telling the user why, when there is
// no drive, when the drive offers no newer version than `version` (the running one), or when the
// files or the marker could not be written; no marker is left then.
bool UpgradeFromDrive(const QString& passport, const QString& version);

// True when `version` is the same as `offered` or newer, comparing dotted parts as numbers
// ("1.10" is newer than "1.9").
bool IsVersionCurrent(const QString& version, const QString& offered);

}  // namespace ModUdriveAuth
