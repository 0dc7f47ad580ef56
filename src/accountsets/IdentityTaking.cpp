/*
 * Changes a set's identity in all its year files so that a stop part way can be made good later. A
 * two-line note in the set's folder holds the old and the new identity. Settling it rewrites the
 * years that still carry the old one, adds that one to the given-up record, and removes the note
 * last. While the note stands, the work can be run again from the top, since years already changed
 * no longer match the old identity. The two functions that go through the database folder settle
 * whatever notes they find there.
 */
#include "accountsets/IdentityTaking.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "accountsets/SetIdentity.h"
#include "accountsets/WrapFiles.h"
#include "data/FileHelpers.h"
#include "data/InTheWay.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "platform/StepPoints.h"

namespace ModAccountWrap {
namespace {

void Log(const QString& what) {
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccountWrap.IdentityTaken"), what));
}

QString GivenUpPath(const QString& setName) {
  return ProgramFolder::WrapFolder(setName) + QStringLiteral("/.given-up-identities");
}

// Adds `id` to the record, written whole. What cannot be written is only logged: the backups of
// before are then asked about, as another set's, and nothing is lost.
void RecordGivenUp(const QString& setName, const QString& id) {
  // The file is replaced as a whole, so the identities already recorded are read first and written
  // back with the new one after them.
  QStringList ids = IdentitiesGivenUp(setName);
  // Settling a note a second time comes here with the same identity, which must not be listed
  // twice.
  if (ids.contains(id)) return;
  ids << id;
  QString why;
  if (!ModCommon::WriteWhole(GivenUpPath(setName), (ids.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), &why)) {
    Log(why);
  }
}

}  // namespace

QStringList IdentitiesGivenUp(const QString& setName) {
  QFile file(GivenUpPath(setName));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList ids;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    if (!line.trimmed().isEmpty()) ids << line.trimmed();
  }
  return ids;
}

QString IdentityTakenNotePath(const QString& setName) {
  return ProgramFolder::WrapFolder(setName) + QStringLiteral("/.taking-identity");
}

bool NoteIdentityTaken(const QString& setName, const QString& from, const QString& to, QString* why) {
  // The order matters: settling takes the first line as the identity to replace and the second as
  // its replacement.
  return ModCommon::WriteWhole(IdentityTakenNotePath(setName), (from + QLatin1Char('\n') + to + QLatin1Char('\n')).toUtf8(), why);
}

void DropIdentityTaken(const QString& setName) {
  if (QFileInfo::exists(IdentityTakenNotePath(setName)) && !QFile::remove(IdentityTakenNotePath(setName))) {
    Log(QStringLiteral("cannot remove ") + IdentityTakenNotePath(setName));
  }
}

QString SettleIdentityTaken(const QString& setName) {
  const QString note = IdentityTakenNotePath(setName);
  if (!QFileInfo::exists(note)) return QString();
  QFile file(note);
  if (!file.open(QIODevice::ReadOnly)) {
    Log(QStringLiteral("cannot read ") + note + QStringLiteral(": ") + file.errorString());
    return InTheWay::kCannotRead + QDir::toNativeSeparators(note);
  }
  // Skipping empty parts drops the piece after the last line break, so a note of two identities
  // gives exactly two lines.
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  file.close();
  // A note of any other shape is none of ours to act on: identities are written only as noted.
  if (lines.size() == 2 && !lines.at(0).trimmed().isEmpty() && !lines.at(1).trimmed().isEmpty()) {
    const QString from = lines.at(0).trimmed();
    const QString to = lines.at(1).trimmed();
    for (const QString& year : GetWrapYears(setName)) {
      const QString path = ProgramFolder::WrapFilePath(setName, year.toInt());
      // A year that cannot be read says nothing to change: once restored, its backup is judged
      // against the years that took the identity.
      const SetIdReading reading = ReadSetId(path);
      if (reading.Unread()) Log(reading.why + QStringLiteral(": ") + path);
      // This also passes over years changed by an earlier run: if that run stopped after the first
      // of three years, the first now carries the new identity and only the other two are written.
      if (reading.id != from) continue;
      QString why;
      if (!ReplaceSetId(path, to, &why)) {
        Log(why);
        // Returning here leaves the note in place and the old identity unrecorded, so a later run
        // takes up the remaining years.
        return InTheWay::kCannotWrite + QDir::toNativeSeparators(path);
      }
      Platform::StepDone("identity taken: a year");
    }
    // Recorded while the note still stands: a stop between the two steps only repeats this one,
    // whereas removing the note first could lose the old identity.
    RecordGivenUp(setName, from);
  } else {
    Log(QStringLiteral("not a note of an identity taken, removed: ") + note);
  }
  if (!QFile::remove(note)) {
    Log(QStringLiteral("cannot remove ") + note);
    return InTheWay::kCannotRemove + QDir::toNativeSeparators(note);
  }
  return QString();
}

QStringList UnsettledIdentityTexts() {
  QStringList texts;
  for (const QString& name : QDir(ProgramFolder::DbFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (!QFileInfo::exists(IdentityTakenNotePath(name))) continue;
    // This tries the settling again rather than reporting an earlier result, so a set whose
    // obstacle has gone since is finished here and gives no message.
    const QString line = SettleIdentityTaken(name);
    if (line.isEmpty()) continue;
    texts << QStringLiteral("账套【") + name +
                 QStringLiteral("】恢复或导入备份时改用的账套标识，没能写入它的每一个年度：\n") + line +
                 QStringLiteral("\n请检查这个文件，系统下次启动时将继续。");
  }
  return texts;
}

void SettleInterruptedIdentityTakings() {
  for (const QString& name : QDir(ProgramFolder::DbFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    // The returned line is dropped here; the failure is in the log, and the user's message comes
    // from UnsettledIdentityTexts, which meets the same note again.
    if (QFileInfo::exists(IdentityTakenNotePath(name))) SettleIdentityTaken(name);
  }
}

}  // namespace ModAccountWrap
