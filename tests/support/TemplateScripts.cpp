/*
 * Builds SQLite databases at a chosen version by running the numbered SQL scripts in the Qt
 * resources in name order. A script's version is the number before the first underscore in its
 * name, and a build stops at the first script above the version asked for. MakeSetFileAtVersion
 * places such a build where ProgramFolder keeps a set's year file.
 */
#include "support/TemplateScripts.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "data/DbConnection.h"
#include "data/ProgramFolder.h"

namespace {

const QString kScripts = QStringLiteral(":/sql/template");

int VersionOf(const QString& scriptName) { return scriptName.section(QLatin1Char('_'), 0, 0).toInt(); }

// Sorted as text, so the numbers must be padded to one width: 10_ would come before 9_.
QStringList ScriptNames() { return QDir(kScripts).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name); }

}  // namespace

int NewestTemplateVersion() {
  const QStringList names = ScriptNames();
  return names.isEmpty() ? 0 : VersionOf(names.last());
}

void BuildFromTemplateScripts(const QString& path, int version) {
  // A journal left beside an earlier file of that name would be played back into the new one.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(path + QString::fromLatin1(suffix));
  {
    QFile empty(path);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly)) << path.toStdString();
  }
  DbConnection db;
  ASSERT_TRUE(db.Open(path, true)) << db.LastError().toStdString();
  ASSERT_GE(db.Execute(QStringLiteral("PRAGMA foreign_keys=OFF")), 0);
  for (const QString& name : ScriptNames()) {
    if (VersionOf(name) > version) break;
    QFile script(kScripts + QLatin1Char('/') + name);
    ASSERT_TRUE(script.open(QIODevice::ReadOnly)) << name.toStdString();
    ASSERT_TRUE(db.ExecuteScript(QString::fromUtf8(script.readAll())))
        << name.toStdString() << ": " << db.LastError().toStdString();
  }
  ASSERT_GE(db.Execute(QStringLiteral("PRAGMA user_version=%1").arg(version)), 0);
}

QString MakeSetFileAtVersion(const QString& setName, int year, int version) {
  const QString path = ProgramFolder::WrapFilePath(setName, year);
  QDir().mkpath(ProgramFolder::WrapFolder(setName));
  // A failed ASSERT returns only from the build, so the path is handed back even then.
  BuildFromTemplateScripts(path, version);
  return path;
}
