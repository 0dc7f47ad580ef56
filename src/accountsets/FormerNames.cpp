#include "accountsets/FormerNames.h"

#include <QFile>

#include "data/DbConnection.h"
#include "data/FileHelpers.h"
#include "data/ProgramFolder.h"

namespace ModAccountWrap {

namespace {
const QString kRecordName = QStringLiteral(".former-names");
}  // namespace

QString FormerNamesPath(const QString& setName) { return ProgramFolder::WrapFolder(setName) + QLatin1Char('/') + kRecordName; }

bool IsFormerNamesFile(const QString& fileName) { return fileName == kRecordName; }

QStringList FormerNames(const QString& setName) {
  QFile file(FormerNamesPath(setName));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList names;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    if (const QString name = line.trimmed(); !name.isEmpty()) names << name;
  }
  names.removeDuplicates();
  return names;
}

QString NameInside(const QString& file) {
  DbConnection db;
  if (!QFile::exists(file) || !db.Open(file)) return QString();
  const auto row = db.Query(QStringLiteral("SELECT AWI_AccountWrapName FROM TBL_AccountWrapInfo"));
  return row && row->RecordCount() == 1 ? row->Value(0, 0).ToString().trimmed() : QString();
}

bool RecordNameBeforeRename(const QString& setName, QString* why) {
  QStringList names = FormerNames(setName);
  if (names.contains(setName.trimmed())) return true;
  names << setName.trimmed();
  const QString path = FormerNamesPath(setName);
  ModCommon::RemoveUnfinishedSave(path);
  return ModCommon::WriteWhole(path, (names.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), why);
}

}  // namespace ModAccountWrap
