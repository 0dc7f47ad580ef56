#include "admin/ListedBackups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include "accountsets/AccountWrap.h"
#include "accountsets/FormerNames.h"
#include "admin/Backup.h"
#include "data/BackupList.h"
#include "data/DbConnection.h"
#include "data/DbFiles.h"
#include "data/ModLog.h"
#include "data/StillReading.h"

namespace ModBackup {
namespace {

QString DamagedOrForeign(const QString& path) {
  return DbFiles::BeginsAsDatabase(path) ? QStringLiteral("它已损坏") : QStringLiteral("它不是本程序的年度文件");
}

// Why a listed backup that did not say its year cannot be read, and which file the system would not
// read where that is why. `noYearFile`: it read as a database without the set's information.
UnreadBackup WhyUnread(const QString& path, const StillReading& reading, bool noYearFile) {
  const DbStillCopy::Result& copied = reading.Copied();
  switch (copied.outcome) {
    case DbStillCopy::Outcome::Copied: break;
    case DbStillCopy::Outcome::Moving: return {path, QStringLiteral("其它程序正在写入它")};
    case DbStillCopy::Outcome::Unwritable:
      return {path, copied.failure == DbFailure::DiskFull ? QStringLiteral("磁盘空间不足，无法复制它来读取")
                                                          : QStringLiteral("无法复制它来读取")};
    case DbStillCopy::Outcome::Unreadable:
      if (copied.unreadable.isEmpty()) return {path, DamagedOrForeign(path)};
      return {copied.unreadable, QFileInfo(copied.unreadable).isReadable() ? QStringLiteral("系统无法读取它")
                                                                            : QStringLiteral("没有读取它的权限")};
  }
  return {path, noYearFile ? QStringLiteral("它不是本程序的年度文件") : DamagedOrForeign(path)};
}

}  // namespace

ListedBackup LastListedBackup(const QString& setName, int year) {
  ListedBackup found;
  const QStringList listed = BackupList::Backups(setName);
  QSet<QString> seen;
  for (auto backup = listed.crbegin(); backup != listed.crend(); ++backup) {
    const QString& path = *backup;
    if (!QFileInfo(path).isFile() || seen.contains(path)) continue;
    seen.insert(path);
    StillReading reading(path);
    const auto row = reading.Ask(QStringLiteral("SELECT AWI_KJND, AWI_AccountWrapName FROM TBL_AccountWrapInfo"));
    DbConnection* db = reading.Db();
    if (row && row->RecordCount() == 1) {
      if (row->Value(0, 0).ToString().trimmed().toInt() != year) continue;
      found.path = path;
      found.nameInside = row->Value(0, 1).ToString().trimmed();
      return found;
    }
    QString why = reading.Why();
    if (why.isEmpty() && row) why = QStringLiteral("no set information in ") + path;
    if (why.isEmpty() && db) why = path + QStringLiteral(": ") + db->LastError();
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmBackup"), QStringLiteral("a listed backup cannot be read: ") + why));
    // A database without the set's information is no year file, however sound.
    const bool noYearFile = row || (db && db->LastFailure() == DbFailure::Statement);
    found.unread << WhyUnread(path, reading, noYearFile);
    // Where no copy can be made, none of the older ones would be read either.
    if (reading.Copied().outcome == DbStillCopy::Outcome::Unwritable) break;
  }
  return found;
}

QString DamagedYearBackupText(const ClsWrap& wrap) {
  ListedBackup last = LastListedBackup(wrap.Named, wrap.Yeared);
  // A set renamed since its last backup of the year keeps that backup listed under the name it had.
  const QStringList former = ModAccountWrap::FormerNames(wrap.Named);
  for (auto name = former.crbegin(); name != former.crend() && last.path.isEmpty() && last.unread.isEmpty(); ++name) {
    if (*name != wrap.Named) last = LastListedBackup(*name, wrap.Yeared);
  }
  QStringList lines{QStringLiteral("年度文件已损坏，无法备份：") + QDir::toNativeSeparators(wrap.FullPath())};
  for (const UnreadBackup& unread : last.unread) {
    lines << QStringLiteral("备份无法读取（") + unread.why + QStringLiteral("）：") + QDir::toNativeSeparators(unread.path);
  }
  if (!last.path.isEmpty()) {
    // Below a newer one that cannot be read, the one named is not the year's newest backup.
    lines << (last.unread.isEmpty() ? QStringLiteral("请在“恢复”页恢复最近的备份：")
                                    : QStringLiteral("请在“恢复”页恢复能够读取的最近的备份：")) +
                 QDir::toNativeSeparators(last.path);
  } else if (last.unread.isEmpty()) {
    lines << QStringLiteral("没有找到这个年度的备份。");
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace ModBackup
