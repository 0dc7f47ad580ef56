/*
 * Reads one-line text files from the configuration folder, and makes the installation's passport
 * when its file cannot be read or its first line is blank.
 */
#include "admin/Installation.h"

#include <QFile>
#include <QSaveFile>
#include <QUuid>

#include "data/FileHelpers.h"
#include "data/ProgramFolder.h"

namespace ModInstallation {
namespace {

QString ConfigFile(const QString& name) { return ProgramFolder::DbFolder() + QStringLiteral("/Config/") + name; }

QString FirstLine(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readLine()).trimmed();
}

}  // namespace

QString Passport() {
  const QString path = ConfigFile(QStringLiteral("passport.txt"));
  QString passport = FirstLine(path);
  if (!passport.isEmpty()) return passport;
  passport = QUuid::createUuid().toString(QUuid::WithoutBraces);
  // QSaveFile writes to a temporary file that takes the target's place on commit, so an
  // interrupted write leaves no partial passport to be read as the identity next time.
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(passport.toUtf8() + '\n');
    ModCommon::CommitWhole(file);
  }
  return passport;
}

QString ContactPageUrl() { return FirstLine(ConfigFile(QStringLiteral("contact.txt"))); }

}  // namespace ModInstallation
