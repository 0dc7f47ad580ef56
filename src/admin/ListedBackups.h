#pragma once

#include <QList>
#include <QString>

class ClsWrap;

// The backups a set's list names (<p>/Back/<set>/DB_Back.txt) are the user's files wherever the list
// says they lie: on a stick, copied from elsewhere, left as a killed program left them. Each is read
// from its still copy (StillReading), never opened where it lies.
namespace ModBackup {

// A listed backup that is there and cannot be read: the file the system would not read (the backup,
// or the log beside it), and why in the user's words.
struct UnreadBackup {
  QString path;
  QString why;
};

// The newest backup of a fiscal year the set's list names, found by reading the list newest first
// and stopping there: each backup read is a copy made, and the list may name many of other years.
struct ListedBackup {
  QString path;        // "" where the list names none that is there, reads and holds the year
  QString nameInside;  // the set name it calls itself by inside
  // The backups listed after it (all of the list, where none answered) that are there and cannot be
  // read, newest first: any of them may be a newer backup of the year.
  QList<UnreadBackup> unread;
};
ListedBackup LastListedBackup(const QString& setName, int year);

// What a backup of a damaged year file says: that the year file is damaged and cannot be backed up,
// naming it; each listed backup that cannot be read and may be the year's, with why; and the newest
// one of the year that reads, which restores it, or that the list names none of the year.
QString DamagedYearBackupText(const ClsWrap& wrap);

}  // namespace ModBackup
