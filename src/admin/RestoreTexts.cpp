/*
 * Builds the Chinese lines that tell the user why a chosen backup is refused, what to do instead
 * and which backup is meant; it only composes text and looks at files, changing nothing.
 */
#include "admin/RestoreTexts.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "admin/Backup.h"
#include "data/ProgramFolder.h"

namespace ModRestore {

// An empty reason or remedy adds no line, so with both empty the headline stands alone.
QString RefusalText(const QString& reason, const QString& remedy) {
  QStringList lines{QStringLiteral("不能用所选文件恢复。")};
  if (!reason.isEmpty()) lines << reason;
  if (!remedy.isEmpty()) lines << remedy;
  return lines.join(QLatin1Char('\n'));
}

QString ChooseOtherLine(const QString& setName, int year) {
  // The year is filled into the last literal alone, before the joining, so a set name containing
  // "%1" stays as it is.
  return QStringLiteral("请选择账套【") + setName + QStringLiteral("】%1年度的其它备份。").arg(year);
}

QString OtherYearRemedy(const QString& setName, int fileYear, int year) {
  const QString choose = ChooseOtherLine(setName, year);
  // The other year is suggested only where its year file exists in this set; a fileYear of 0 gives
  // just the choose-another line.
  if (fileYear <= 0 || !QFileInfo(ProgramFolder::WrapFilePath(setName, fileYear)).isFile()) return choose;
  return QStringLiteral("这个备份可以在账套【") + setName + QStringLiteral("】的%1年度中恢复。\n").arg(fileYear) + choose;
}

QString OtherSetRemedy(const QString& otherSet, const QString& setName, int year) {
  return QStringLiteral("这个备份可以在账套【") + otherSet + QStringLiteral("】中恢复。\n") + ChooseOtherLine(setName, year);
}

QString BackupNamed(const QString& file) {
  const QFileInfo info(file);
  // The moment in the file's name is preferred, since copying can change the modification time;
  // the label says which one is shown.
  const QDateTime stamped = ModBackup::MomentInName(info.fileName());
  const QString time = stamped.isValid() ? QStringLiteral("\n备份时间：") + stamped.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                         : QStringLiteral("\n文件修改时间：") +
                                               info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return QDir::toNativeSeparators(file) + time;
}

}  // namespace ModRestore
