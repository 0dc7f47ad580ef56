#include "accountsets/SetIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include "accountsets/WrapFiles.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/InTheWay.h"
#include "data/ProgramFolder.h"

namespace ModAccountWrap {

QString SetIdReading::Told() const {
  if (!Unread()) return QString();
  return QStringLiteral("年度文件无法读取，不能用其中的账套标识核对（") + why + QStringLiteral("）：") +
         QDir::toNativeSeparators(unreadFile);
}

QString NewSetId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

SetIdReading ReadSetId(DbConnection& db) {
  // Every column, for a file made before the identity was kept has no such column to name.
  const auto row = db.Query(QStringLiteral("SELECT * FROM TBL_AccountWrapInfo"));
  if (!row) return SetIdReading{QString(), db.Path(), db.LastError()};
  if (row->RecordCount() != 1) return SetIdReading{};
  const int column = row->FieldIndex(QStringLiteral("AWI_SetId"));
  return SetIdReading{column < 0 ? QString() : row->Value(0, column).ToString().trimmed(), QString(), QString()};
}

SetIdReading ReadSetId(const QString& file) {
  if (!QFileInfo(file).isFile()) {
    const QString why =
        QFileInfo(file).isDir() ? QStringLiteral("同名的文件夹占用了它的位置") : QStringLiteral("文件不存在");
    return SetIdReading{QString(), file, why};
  }
  DbConnection db;
  if (!db.Open(file)) return SetIdReading{QString(), file, db.LastError()};
  SetIdReading reading = ReadSetId(db);
  if (reading.Unread()) reading.unreadFile = file;
  return reading;
}

QString SetIdInside(const QString& file) { return ReadSetId(file).id; }

SetIdReading ReadSetIdOfOtherYears(const QString& setName, int exceptYear) {
  SetIdReading found;
  SetIdReading unread;
  for (const QString& year : GetWrapYears(setName)) {
    if (year.toInt() == exceptYear) continue;
    const SetIdReading reading = ReadSetId(ProgramFolder::WrapFilePath(setName, year.toInt()));
    if (reading.Unread() && !unread.Unread()) unread = reading;
    if (reading.id.isEmpty()) continue;
    if (!found.id.isEmpty() && reading.id != found.id) return SetIdReading{};
    found = reading;
  }
  return found.id.isEmpty() ? unread : found;
}

QString SetIdOfOtherYears(const QString& setName, int exceptYear) {
  return ReadSetIdOfOtherYears(setName, exceptYear).id;
}

SetIdCarrier FindSetCarrying(const QString& setId, const QString& exceptSet) {
  SetIdCarrier carrier;
  if (setId.isEmpty()) return carrier;
  // Each set is its own folder, and two names apart only in their letters' case are two folders:
  // the set of the other case is another set.
  for (const QString& name : GetWrapList()) {
    if (name == exceptSet.trimmed()) continue;
    for (const QString& year : GetWrapYears(name)) {
      const SetIdReading reading = ReadSetId(ProgramFolder::WrapFilePath(name, year.toInt()));
      if (reading.id == setId) return SetIdCarrier{name, SetIdReading{}};
      if (reading.Unread() && !carrier.unread.Unread()) carrier.unread = reading;
    }
  }
  return carrier;
}


namespace {

// Writes `setId` into the file's set row where `where` holds, the file first brought up to the
// program's schema where it is older than the identity.
bool WriteSetId(const QString& file, const QString& setId, const QString& where, QString* why) {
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
  if (db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_SetId=?") + where, {DbValue(setId)}) < 0) {
    return fail();
  }
  return true;
}

}  // namespace

bool GiveSetId(const QString& file, const QString& setId, QString* why) {
  return WriteSetId(file, setId, QStringLiteral(" WHERE AWI_SetId=''"), why);
}

bool ReplaceSetId(const QString& file, const QString& setId, QString* why) {
  return WriteSetId(file, setId, QString(), why);
}

bool FreshWhereTaken::Settle(const QString& file, QString* why) {
  const QString id = SetIdInside(file);
  if (id.isEmpty() || id == fresh_) return true;
  if (id != taken_) {
    // A year file that cannot be read may be another set's carrying it: two sets would then share
    // one, and each take the other's backups. A fresh one costs only the old backups' question.
    const SetIdCarrier carrier = FindSetCarrying(id, setName_);
    if (carrier.NoneForCertain()) return true;
    taken_ = id;
    otherSet_ = carrier.set;
    unread_ = carrier.unread;
    if (fresh_.isEmpty()) fresh_ = NewSetId();
  }
  return ReplaceSetId(file, fresh_, why);
}

}  // namespace ModAccountWrap
