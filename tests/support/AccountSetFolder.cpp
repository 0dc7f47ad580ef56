/*
 * Builds a program folder with the template files written and the supervisor logged on, and closes
 * the open set again before the folder goes. Reads of a database file go through a connection
 * opened for that one call rather than through the current set.
 */
#include "support/AccountSetFolder.h"

#include <QFile>

#include "accountsets/AccountWrap.h"
#include "accountsets/TemplateFiles.h"
#include "accountsets/WrapOpen.h"
#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "data/User.h"

void AccountSetFolder::SetUp() {
  TempProgramFolder::SetUp();
  ASSERT_TRUE(ModTemplateFiles::Prepare());
  LogOn(ClsUser::Supervisor);
}

void AccountSetFolder::TearDown() {
  ModAccountWrap::CloseWrap();
  TempProgramFolder::TearDown();
}

void AccountSetFolder::OpenNewSet(const QString& name, int year) {
  MakeSetFile(name, year);
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(name, year)));
}

void AccountSetFolder::ConfigureService(const QString& base) const {
  const QString path = ProgramFolder::DbFolder() + QStringLiteral("/Config/config.txt");
  // Removed before the empty check, so an empty base leaves no file behind from an earlier call.
  QFile::remove(path);
  if (base.isEmpty()) return;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write((base + QStringLiteral("\nsecond line is ignored\n")).toUtf8());
}

QStringList AccountSetFolder::Column(const QString& dbPath, const QString& sql) {
  DbConnection db;
  QStringList values;
  // Failures come back as one bracketed text, so a comparison fails showing the reason instead of
  // passing as no rows.
  if (!db.Open(dbPath)) return {QStringLiteral("<cannot open>")};
  const auto rows = db.Query(sql);
  if (!rows) return {QStringLiteral("<failed: ") + db.LastError() + QLatin1Char('>')};
  for (int r = 0; r < rows->RecordCount(); ++r) values << rows->Value(r, 0).ToString();
  return values;
}

QString AccountSetFolder::Scalar(const QString& dbPath, const QString& sql) {
  const QStringList values = Column(dbPath, sql);
  return values.isEmpty() ? QString() : values.first();
}
