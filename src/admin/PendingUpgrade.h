#pragma once

#include <QString>
#include <optional>

// What the next start does with an upgrade waiting in the update folder. An upgrade staged from a
// drive came from whatever stick was plugged in, not from the maker's service: it runs only when
// the user, told which drive and which version, says so, in the automatic mode as well.
namespace ModPendingUpgrade {

struct DriveOrigin {
  QString drive;    // the drive's mount point when it was staged
  QString version;  // the version the drive offered
};

// <p>/Update/download/drive.txt: beside the marker, written by the drive upgrade before its first
// file comes in, and gone only once the user has agreed to run what waits. An upgrade downloaded
// over it replaces only the files it brings: the drive's others still wait, and are asked about.
QString DriveOriginPath();
bool RecordDriveOrigin(const DriveOrigin& origin, QString* why = nullptr);
// Nothing when the waiting upgrade did not come from a drive (or says nothing readable about it).
std::optional<DriveOrigin> ReadDriveOrigin();
bool ForgetDriveOrigin(QString* why = nullptr);

// Asked when the marker is there: true when the updater is to run now. An upgrade from a drive is
// asked about by name, its default 否; 否 or Esc leaves it waiting, and the question comes back
// at the next start; 是 forgets the drive. Any other upgrade is asked as before, and taken without asking in the
// automatic mode.
bool AgreeToRun(bool automatic);

}  // namespace ModPendingUpgrade
