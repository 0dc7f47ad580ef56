#pragma once

#include <QString>
#include <optional>

// Upgrades taken from an update drive: a volume on a removable drive (a stick or a card, as the
// system marks it; ModRemovableDrives), other than the system's, whose root holds Update/Client
// (the new version's files, laid out as they go into the program's Update folder) and
// Update/version.txt (first line: the version the drive offers).
namespace ModUdriveAuth {

struct UpdateDrive {
  QString Root;     // the volume's root, without a closing "/"
  QString Offered;  // the version text the drive offers
};

// The first removable volume that is an update drive; nothing when there is none. The passport is
// taken and not looked at: the drive carries nothing made for one installation (its files are the
// same for every installation that upgrades from it), so there is nothing on it to hold the
// passport against.
std::optional<UpdateDrive> FindUpdateDrive(const QString& passport);

// Stages the upgrade the update drive offers: its Update/Client files go into <p>/Update with the
// program's own modes, then the drive and its version are recorded for the question at the next
// start (ModPendingUpgrade), and the marker the logon looks for is written last. False, after telling the user why, when there is
// no drive, when the drive offers no newer version than `version` (the running one), or when the
// files or the marker could not be written; no marker is left then.
bool UpgradeFromDrive(const QString& passport, const QString& version);

// True when `version` is the same as `offered` or newer, comparing dotted parts as numbers
// ("1.10" is newer than "1.9").
bool IsVersionCurrent(const QString& version, const QString& offered);

}  // namespace ModUdriveAuth
