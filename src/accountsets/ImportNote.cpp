#include "accountsets/ImportNote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "accountsets/FormerNames.h"
#include "data/WorkNames.h"

namespace ModImportNote {
namespace {

bool IsYearFileName(const QString& name) { return name.endsWith(QStringLiteral(".qzr"), Qt::CaseInsensitive); }

// What an import puts in place: the year files, and the set's record of former names merged with
// the one the import brought.
bool IsImportedFileName(const QString& name) { return IsYearFileName(name) || ModAccountWrap::IsFormerNamesFile(name); }

}  // namespace

QString Path(const QString& setFolder) { return setFolder + QStringLiteral("/.importing"); }

bool Readable(const QString& setFolder) {
  QFile note(Path(setFolder));
  return QFileInfo(note).isFile() && note.open(QIODevice::ReadOnly);
}

// Only plain names of year files and of the record are taken: the note is the program's, but what lies in a set's folder
// anyone with the folder can change, and no line may reach out of it.
QStringList PlacesNoted(const QString& setFolder, QString* why) {
  QFile note(Path(setFolder));
  if (!QFileInfo(note).isFile() || !note.open(QIODevice::ReadOnly)) {
    if (why) *why = QStringLiteral("cannot read ") + note.fileName() + QStringLiteral(": ") + note.errorString();
    return {};
  }
  QStringList places;
  for (const QString& file : QString::fromUtf8(note.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    if (file != QFileInfo(file).fileName() || !IsImportedFileName(file)) continue;
    places << setFolder + QLatin1Char('/') + file;
  }
  return places;
}

QStringList PlacesWaiting(const QString& setFolder) {
  QStringList places;
  if (!QFileInfo::exists(Path(setFolder))) return places;
  if (!Readable(setFolder)) {
    const QString copyMark = CopyOf(QString());
    for (const QString& file : QDir(setFolder).entryList(QDir::Files | QDir::Hidden)) {
      const QString place = file.chopped(std::min(file.size(), copyMark.size()));
      if (file.endsWith(copyMark) && IsImportedFileName(place)) places << setFolder + QLatin1Char('/') + place;
    }
    return places;
  }
  for (const QString& place : PlacesNoted(setFolder)) {
    if (QFileInfo(CopyOf(place)).isFile()) places << place;
  }
  return places;
}

QString CopyOf(const QString& place) { return WorkNames::BackupCopy(place); }

}  // namespace ModImportNote
