#include "accountsets/SetIdentity.h"

#include <QFileInfo>
#include <QUuid>

#include "accountsets/WrapFiles.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/ProgramFolder.h"

namespace ModAccountWrap {

QString NewSetId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString SetIdOf(DbConnection& db) {
  // Every column, for a file made before the identity was kept has no such column to name.
  const auto row = db.Query(QStringLiteral("SELECT * FROM TBL_AccountWrapInfo"));
  if (!row || row->RecordCount() != 1) return QString();
  const int column = row->FieldIndex(QStringLiteral("AWI_SetId"));
  return column < 0 ? QString() : row->Value(0, column).ToString().trimmed();
}

QString SetIdInside(const QString& file) {
  if (!QFileInfo(file).isFile()) return QString();
  DbConnection db;
  return db.Open(file) ? SetIdOf(db) : QString();
}

QString SetIdOfOtherYears(const QString& setName, int exceptYear) {
  QString found;
  for (const QString& year : GetWrapYears(setName)) {
    if (year.toInt() == exceptYear) continue;
    const QString id = SetIdInside(ProgramFolder::WrapFilePath(setName, year.toInt()));
    if (id.isEmpty()) continue;
    if (!found.isEmpty() && id != found) return QString();
    found = id;
  }
  return found;
}

bool GiveSetId(const QString& file, const QString& setId, QString* why) {
  DbConnection db;
  const auto fail = [&] {
    if (why) *why = file + QStringLiteral(": ") + db.LastError();
    return false;
  };
  if (!db.Open(file)) return fail();
  // A file of an older release is brought up to date first: left without the column, it would
  // take none when it is opened and upgraded, and the set would go on without its identity.
  if (!Database::HasTable(db, QStringLiteral("TBL_AccountWrapInfo"), QStringLiteral("AWI_SetId"))) {
    QString upgrade;
    if (!ProgramFolder::UpgradeYearFile(db, &upgrade, ProgramFolder::YearFileCopy::None)) {
      if (why) *why = file + QStringLiteral(": ") + upgrade;
      return false;
    }
    if (!Database::HasTable(db, QStringLiteral("TBL_AccountWrapInfo"), QStringLiteral("AWI_SetId"))) return true;
  }
  if (db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_SetId=? WHERE AWI_SetId=''"), {DbValue(setId)}) < 0) {
    return fail();
  }
  return true;
}

}  // namespace ModAccountWrap
