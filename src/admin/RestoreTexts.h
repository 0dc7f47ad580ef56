#pragma once

#include <QString>

// What the restore says of a chosen file it will not take, and of one it takes only once asked:
// why, and what the user can do next.
namespace ModRestore {

// "不能用所选文件恢复。", the reason's lines and the remedy's, each where there is one.
QString RefusalText(const QString& reason, const QString& remedy);
// The remedy where nothing better can be said: another backup of the set's year.
QString ChooseOtherLine(const QString& setName, int year);
// Where the file is a backup of another year of the set: that year restores it where the set has it.
QString OtherYearRemedy(const QString& setName, int fileYear, int year);
// Where the file is a backup of another set here: restored there, not here.
QString OtherSetRemedy(const QString& otherSet, const QString& setName, int year);
// The file named, with the moment of its backup: the one its name carries, else when it was last written.
QString BackupNamed(const QString& file);

}  // namespace ModRestore
