#include "data/BackupList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/ProgramFolder.h"

namespace BackupList {
namespace {

// The program folder, whole and cleaned, with the slash below which its files lie.
QString ProgramFolderPrefix() {
  const QString folder = QDir::cleanPath(QDir(ProgramFolder::Path()).absolutePath());
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Where the whole path an older list named a backup by stands in this program folder's Back, the
// folders below a "Back" of that path kept; "" where nothing there answers it.
QString InThisBack(const QString& place) {
  const QStringList parts = place.split(QLatin1Char('/'));
  // The farthest "Back" from the file first: the program folder above it may lie below a folder of
  // that name, and the longer the path kept, the less a file of the same name elsewhere answers it.
  for (qsizetype at = 1; at + 1 < parts.size(); ++at) {
    if (parts.at(at) != QLatin1String("Back")) continue;
    const QString here = ProgramFolder::BackFolder() + QLatin1Char('/') + parts.mid(at + 1).join(QLatin1Char('/'));
    if (!QFileInfo(here).isFile()) continue;
    if (!QFileInfo::exists(place)) return here;
    // Both stand: the program folder was copied, and the old one is still there. Its file is the
    // old copy's, which that copy may replace or delete at any time without this one knowing, and
    // which a user who copied the folder to keep a separate set of books does not expect this one
    // to lean on: this folder's own is taken. A place that is no program folder's (a stick with a
    // folder named Back, which holds no DB beside it) is a backup of its own and stays as written.
    const QString above = parts.mid(0, at).join(QLatin1Char('/'));
    return QFileInfo(above + QStringLiteral("/DB")).isDir() ? here : QString();
  }
  return QString();
}

}  // namespace

QString Path(const QString& setName) {
  return ProgramFolder::BackFolder() + QLatin1Char('/') + setName + QStringLiteral("/DB_Back.txt");
}

QString LineFor(const QString& path) {
  const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  const QString folder = ProgramFolderPrefix();
  return file.startsWith(folder) ? file.mid(folder.size()) : file;
}

QString PlaceOf(const QString& line) {
  if (line.isEmpty()) return QString();
  if (QDir::isAbsolutePath(line)) return QDir::cleanPath(line);
  // Written below the program folder, a line leads nowhere else: one that does was not written here,
  // and names no backup of this folder's.
  const QString below = QDir::cleanPath(line);
  if (below == QLatin1String(".") || below == QLatin1String("..") || below.startsWith(QLatin1String("../"))) {
    return QString();
  }
  return ProgramFolderPrefix() + below;
}

QString Listed(const QString& line) {
  const QString place = PlaceOf(line);
  // Lines below the program folder, whether this release wrote them or an older one wrote them
  // whole before the folder moved, name what stands there now.
  if (place.isEmpty() || place.startsWith(ProgramFolderPrefix())) return place;
  const QString here = InThisBack(place);
  return here.isEmpty() ? place : here;
}

bool Names(const QString& line, const QString& path) {
  const QString listed = Listed(line);
  return !listed.isEmpty() && listed == Listed(LineFor(path));
}

QStringList Backups(const QString& setName) {
  QFile list(Path(setName));
  if (!list.open(QIODevice::ReadOnly)) return {};
  QStringList backups;
  for (const QString& line : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'))) {
    if (const QString listed = Listed(line.trimmed()); !listed.isEmpty()) backups << listed;
  }
  return backups;
}

}  // namespace BackupList
