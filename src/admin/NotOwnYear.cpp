/*
 * Builds the texts shown when a year file cannot be backed up, exported or kept as a backup
 * because of what it holds. The functions only join strings and do not open the files. The backup
 * and export messages both end with UndoOrRestore, so they offer the same ways out.
 */
#include "admin/NotOwnYear.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace ModBackup {
namespace {

// Either road back to a year the restore takes: the change undone by whatever made it, or the
// year restored by a role that may restore.
QString UndoOrRestore(const QString& again, const QString& years) {
  // Both arguments land in the middle of a sentence: `again` is the bare verb to repeat and
  // `years` the bare object to restore, without punctuation.
  return QStringLiteral("请用改动年度文件的程序撤销这些改动后重新") + again +
         QStringLiteral("，或由“管理员”、“审核员”或“主管”在“恢复”页恢复") + years + QStringLiteral("以前的备份。");
}

}  // namespace

QString YearFileNamed(const QString& path) {
  return QStringLiteral("年度文件【") + QFileInfo(path).fileName() + QStringLiteral("】");
}

QString NotOwnBackupLines(const QString& yearFile, const QString& notOwn) {
  return YearFileNamed(yearFile) + notOwn + QStringLiteral("\n无法备份：") + QDir::toNativeSeparators(yearFile);
}

QString NotOwnBackupText(const QString& yearFile, const QString& notOwn) {
  return NotOwnBackupLines(yearFile, notOwn) + QStringLiteral("\n用它做成的备份不能用来恢复。") +
         UndoOrRestore(QStringLiteral("备份"), QStringLiteral("这个年度"));
}

QString NotOwnExportText(const QList<std::pair<QString, QString>>& years) {
  QStringList lines;
  for (const auto& [path, notOwn] : years) {
    // Two lines for each file, then one closing line for all: three years give seven lines.
    lines << YearFileNamed(path) + notOwn << QStringLiteral("无法导出：") + QDir::toNativeSeparators(path);
  }
  lines << QStringLiteral("导入不接受这样的年度文件，没有导出任何文件。") +
               UndoOrRestore(QStringLiteral("导出"), years.size() > 1 ? QStringLiteral("这些年度") : QStringLiteral("这个年度"));
  return lines.join(QLatin1Char('\n'));
}

QString NotOwnKeptLines(const QString& replaced, const QString& notOwn, const QString& kept) {
  return replaced + notOwn + QStringLiteral("\n它不能用来恢复，没有列为备份，另存为：") + QDir::toNativeSeparators(kept);
}

}  // namespace ModBackup
