#pragma once

#include <QList>
#include <QString>
#include <utility>

// What the user reads where a year file holds what the program's scripts never made (a trigger, a
// view of somebody else's, a table changed: YearSchema): the restore and the import refuse every
// copy of it, so none is made or kept as a backup or an export, and the user is told which file,
// what differs, and what can be done.
namespace ModBackup {

// How a refusal names a year file before what differs: "年度文件【<file name>】".
QString YearFileNamed(const QString& path);

// The refusal of a backup of `yearFile`, `notOwn` saying what differs (YearCopy::notOwn): the file
// and what differs, the window's state line.
QString NotOwnBackupLines(const QString& yearFile, const QString& notOwn);
// The same followed by why no backup is made and what the user can do: the message.
QString NotOwnBackupText(const QString& yearFile, const QString& notOwn);

// The lines of an export's refusal, for each year file (its path, and what differs) in turn.
QString NotOwnExportText(const QList<std::pair<QString, QString>>& years);

// Said after a replacement where the year file replaced was kept apart at `kept` instead of as a
// backup: `replaced` names it as the replacement does ("恢复前的年度文件").
QString NotOwnKeptLines(const QString& replaced, const QString& notOwn, const QString& kept);

}  // namespace ModBackup
