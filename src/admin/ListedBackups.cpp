#include "admin/ListedBackups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "accountsets/AccountWrap.h"
#include "admin/Backup.h"
#include "data/DbConnection.h"
#include "data/ModLog.h"
#include "data/StillReading.h"

namespace ModBackup {

ListedBackup LastListedBackup(const QString& setName, int year) {
  ListedBackup found;
  QFile list(ListPath(setName));
  if (!list.open(QIODevice::ReadOnly)) return found;
  const QStringList lines = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  QSet<QString> seen;
  for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
    const QString path = line->trimmed();
    if (!QFileInfo(path).isFile() || seen.contains(path)) continue;
    seen.insert(path);
    StillReading reading(path);
    DbConnection* db = reading.Db();
    const auto row = db ? db->Query(QStringLiteral("SELECT AWI_KJND, AWI_AccountWrapName FROM TBL_AccountWrapInfo"))
                        : std::nullopt;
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
  }
  return found;
}

QString DamagedYearBackupText(const ClsWrap& wrap) {
  const QString last = LastListedBackup(wrap.Named, wrap.Yeared).path;
  return QStringLiteral("年度文件已损坏，无法备份：") + QDir::toNativeSeparators(wrap.FullPath()) + QLatin1Char('\n') +
         (last.isEmpty() ? QStringLiteral("没有找到这个年度的备份。")
                         : QStringLiteral("请在“恢复”页恢复最近的备份：") + QDir::toNativeSeparators(last));
}

}  // namespace ModBackup
