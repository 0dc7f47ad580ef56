#pragma once

#include <QString>

class ClsWrap;

// The backups a set's list names (<p>/Back/<set>/DB_Back.txt) are the user's files wherever the list
// says they lie: on a stick, copied from elsewhere, left as a killed program left them. Each is read
// from its still copy (StillReading), never opened where it lies.
namespace ModBackup {

// The newest backup of a fiscal year the set's list names, found by reading the list newest first
// and stopping there: each backup read is a copy made, and the list may name many of other years.
struct ListedBackup {
  QString path;        // "" where the list names none that is there, reads and holds the year
  QString nameInside;  // the set name it calls itself by inside
};
ListedBackup LastListedBackup(const QString& setName, int year);

// What a backup of a damaged year file says: that the year file is damaged and cannot be backed up,
// naming it, and the last backup of the year that restores it (or that there is none).
QString DamagedYearBackupText(const ClsWrap& wrap);

}  // namespace ModBackup
