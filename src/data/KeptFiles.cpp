#include "data/KeptFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "data/BackupList.h"
#include "data/DbConnection.h"
#include "data/ProgramFolder.h"
#include "data/StillReading.h"

namespace KeptFiles {
namespace {

// A file or folder as the file system knows it, whatever path leads there.
struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const Identity&) const = default;
};

size_t qHash(const Identity& id, size_t seed = 0) { return qHashMulti(seed, quint64(id.device), quint64(id.inode)); }

std::optional<Identity> IdentityOf(const QString& path) {
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
  return Identity{status.st_dev, status.st_ino};
}

enum class Kind {
  Data,           // DB and what lies in it: a file written there lands among the databases
  ProgramOwn,     // a folder of the program's own: logs, upgrades, pictures, ...
  BackupFolder,   // Back and a set's folder in it: new files may go there, none may be replaced
  ListedBackup,   // a file a set's list of backups names, wherever it lies
};

struct Kept {
  Kind kind = Kind::Data;
  QString place;    // as the program spells it
  QString setName;  // the set whose backup folder or backup it is
};

// The folders at the top of the program folder that hold nothing but the program's own files.
const QStringList kOwnFolders{QStringLiteral("Logs"),   QStringLiteral("Backup"),   QStringLiteral("upload"),
                              QStringLiteral("Update"), QStringLiteral("DownLoad"), QStringLiteral("bill"),
                              QStringLiteral("Dat"),    QStringLiteral("CWBB"),     QStringLiteral("Skin")};

class KeptPlaces {
 public:
  KeptPlaces() {
    // Two levels below DB hold every database the program keeps (DB/<set>/<set>_<year>.qzr): each
    // folder and file there is known by its identity, so that a folder mounted again elsewhere, or
    // a link to one, is still found to be it.
    const QString db = ProgramFolder::DbFolder();
    Add(db, {Kind::Data, db, {}});
    for (const QFileInfo& entry : Entries(db)) {
      Add(entry.filePath(), {Kind::Data, entry.filePath(), {}});
      if (!entry.isDir()) continue;
      for (const QFileInfo& inner : Entries(entry.filePath())) Add(inner.filePath(), {Kind::Data, inner.filePath(), {}});
    }
    AddFoldersBelow(db, {Kind::Data, {}, {}});
    for (const QString& name : kOwnFolders) {
      const QString folder = ProgramFolder::Path() + QLatin1Char('/') + name;
      Add(folder, {Kind::ProgramOwn, folder, {}});
      AddFoldersBelow(folder, {Kind::ProgramOwn, {}, {}});
    }
    // The running copy holds its lock on this file: one put in its place by a rename is no one's
    // lock, and a second copy would start on the same books.
    const QString lock = ProgramFolder::InstanceLockPath();
    Add(lock, {Kind::ProgramOwn, lock, {}});
    const QString back = ProgramFolder::BackFolder();
    Add(back, {Kind::BackupFolder, back, {}});
    for (const QFileInfo& entry : Entries(back)) {
      if (!entry.isDir()) continue;
      const QString setName = entry.fileName();
      Add(entry.filePath(), {Kind::BackupFolder, entry.filePath(), setName});
      AddFoldersBelow(entry.filePath(), {Kind::BackupFolder, {}, setName});
      for (const QString& listed : BackupList::Backups(setName)) {
        Add(listed, {Kind::ListedBackup, listed, setName});
      }
    }
  }

  const Kept* Find(const QString& path) const {
    const auto id = IdentityOf(path);
    if (!id) return nullptr;
    const auto found = places_.constFind(*id);
    return found == places_.cend() ? nullptr : &*found;
  }

 private:
  static QFileInfoList Entries(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }

  // Every folder below a kept one, known by its identity as the kept one is: a folder mounted a
  // second time elsewhere (a safety copy's, one deep among a set's backups) shows no path above it
  // that leads back here. Links lead out of what the program keeps and are not followed; the
  // program's own folders are a few levels deep, and a mount within a mount ends somewhere.
  void AddFoldersBelow(const QString& folder, const Kept& like, int depth = 0) {
    constexpr int kDeepest = 8;
    if (depth == kDeepest) return;
    const QDir::Filters folders = QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(folders)) {
      Add(entry.filePath(), {like.kind, entry.filePath(), like.setName});
      AddFoldersBelow(entry.filePath(), like, depth + 1);
    }
  }

  void Add(const QString& path, const Kept& kept) {
    // What is found first names it: DB before the folders below it, a set's backup folder before
    // what its list names.
    if (const auto id = IdentityOf(path); id && !places_.contains(*id)) places_.insert(*id, kept);
  }

  QHash<Identity, Kept> places_;
};

// Where the link at `path` points, as the system takes it: beside the link when it points by a
// relative path. "" where `path` is no link.
QString LinkTarget(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  struct stat status {};
  if (::lstat(native.constData(), &status) != 0 || !S_ISLNK(status.st_mode)) return QString();
  QByteArray target(qsizetype(status.st_size) + 1, '\0');
  const ssize_t size = ::readlink(native.constData(), target.data(), size_t(target.size()));
  if (size <= 0 || size >= target.size()) return QString();
  const QString to = QFile::decodeName(target.left(size));
  return QDir::isAbsolutePath(to) ? to : QFileInfo(path).path() + QLatin1Char('/') + to;
}

// The path as the system will reach it: the longest part of it that is there resolved (its links,
// its ".." after a link), the rest appended as written, cleaned. A link to what is not there yet is
// followed all the same: a writer that follows links (QSaveFile does) makes the file where it points.
QString PhysicalPath(const QString& path) {
  const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
  QString head = absolute;
  QString tail;
  // The system's own bound on links followed in one path.
  constexpr int kMostLinks = 40;
  for (int links = 0;;) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(QFile::encodeName(head).constData(), nullptr),
                                                            &std::free);
    if (real) {
      const QString resolved = QFile::decodeName(real.get());
      return tail.isEmpty() ? resolved : QDir::cleanPath(resolved + QLatin1Char('/') + tail);
    }
    if (const QString target = LinkTarget(head); !target.isEmpty() && ++links <= kMostLinks) {
      head = target;
      continue;
    }
    const qsizetype slash = head.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0) return QDir::cleanPath(absolute);
    tail = tail.isEmpty() ? head.mid(slash + 1) : head.mid(slash + 1) + QLatin1Char('/') + tail;
    head = head.left(slash);
  }
}

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// The fiscal year the backup at `path` holds; nothing where it cannot be read as a year file.
std::optional<int> YearOfBackup(const QString& path) {
  StillReading reading(path);
  const auto row = reading.Ask(QStringLiteral("SELECT AWI_KJND FROM TBL_AccountWrapInfo"));
  if (!row || row->RecordCount() != 1) return std::nullopt;
  bool number = false;
  const int year = row->Value(0, 0).ToString().trimmed().toInt(&number);
  return number ? std::optional<int>(year) : std::nullopt;
}

// What the databases below DB are to the user, by their place there.
QString DataFileText(const QString& place) {
  const QString relative = QDir(ProgramFolder::DbFolder()).relativeFilePath(place);
  const auto is = [&relative](const QString& name) { return relative.compare(name, Qt::CaseInsensitive) == 0; };
  if (is(QStringLiteral("Config/Config.qzr"))) {
    return QStringLiteral("所选文件是本程序的配置数据库，用户和密码都在其中，不能用别的文件替换它：");
  }
  if (is(QStringLiteral("Template/Template.qzr"))) {
    return QStringLiteral("所选文件是新建账套所用的模板数据库，不能用别的文件替换它：");
  }
  if (is(QStringLiteral("AccountWrapInfo.qzr"))) {
    return QStringLiteral("所选文件是各账套的统计数据库，不能用别的文件替换它：");
  }
  static const QRegularExpression yearFile(QStringLiteral("^([^/]+)/([^/]+)_(\\d{4})\\.qzr$"),
                                           QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = yearFile.match(relative);
  if (match.hasMatch() && match.captured(1) == match.captured(2)) {
    return QStringLiteral("所选文件是账套【") + match.captured(1) + QStringLiteral("】") + match.captured(3) +
           QStringLiteral("年度的账套数据，不能用别的文件替换它：");
  }
  return QString();
}

// A backup of a set, with the year it holds where it says one: a set's own backup of another year
// is refused as well, and the year says why.
QString BackupText(const Kept& kept) {
  const std::optional<int> year = YearOfBackup(kept.place);
  const QString named = QStringLiteral("所选文件是账套【") + kept.setName + QStringLiteral("】");
  if (!year) return named + QStringLiteral("的备份，读不出它是哪个年度的备份，不能用别的文件替换它：");
  return named + QString::number(*year) + QStringLiteral("年度的备份，不能用别的文件替换它：");
}

// The first line of the refusal: what lies at or above the chosen place.
QString WhatIsThere(const Kept& kept, bool itself, bool folder) {
  const QString chosen = folder ? QStringLiteral("所选文件夹") : QStringLiteral("所选位置");
  switch (kept.kind) {
    case Kind::Data:
      if (itself && !folder) {
        if (const QString text = DataFileText(kept.place); !text.isEmpty()) return text;
      }
      return chosen + QStringLiteral("在本程序保存账套数据的文件夹中，那里只放账套、配置和模板的数据库，不能保存在这里：");
    case Kind::ProgramOwn:
      if (itself && !folder && !QFileInfo(kept.place).isDir()) {
        return QStringLiteral("所选文件是本程序自己的文件，不能用别的文件替换它：");
      }
      return chosen + QStringLiteral("在本程序自己的文件夹中，不能保存在这里：");
    case Kind::BackupFolder:
      if (folder) return chosen + QStringLiteral("在本程序保存备份的文件夹中，不能把数据导出到这里：");
      if (QFileInfo(kept.place).fileName().compare(QStringLiteral("DB_Back.txt"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("所选文件是账套【") + kept.setName + QStringLiteral("】的备份清单，不能用别的文件替换它：");
      }
      if (kept.place.endsWith(QStringLiteral(".bak"), Qt::CaseInsensitive) && !kept.setName.isEmpty()) {
        return BackupText(kept);
      }
      return QStringLiteral("所选文件是本程序在备份文件夹中保存的文件，不能用别的文件替换它：");
    case Kind::ListedBackup:
      return BackupText(kept);
  }
  return QString();
}

QString RefusalText(const QString& chosen, const QString& physical, const Kept& kept, const QString& matched,
                    bool itself, bool folder) {
  // Where the place is spelt otherwise than the program spells what lies there, both are named.
  const QString really = kept.place + physical.mid(matched.size());
  const QString asChosen = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
  QString text = WhatIsThere(kept, itself, folder) + QLatin1Char('\n') + Native(chosen);
  if (QDir::cleanPath(really) != asChosen) text += QStringLiteral("\n即：") + Native(QDir::cleanPath(really));
  return text + QStringLiteral("\n请选择其它位置。");
}

// A backup of the set's year made again under a name its own backup of that year has: another
// year's backup under the name may be that year's only one, and a file there that cannot say its
// year may be anything.
bool IsOwnBackup(const Kept& kept, const Allowance& allowance, const QString& physical) {
  if (!allowance.ownBackupsOf.contains(kept.setName)) return false;
  const bool backup = kept.kind == Kind::ListedBackup ||
                      (kept.kind == Kind::BackupFolder && physical.endsWith(QStringLiteral(".bak"), Qt::CaseInsensitive));
  return backup && YearOfBackup(physical) == allowance.year;
}

QString Judge(const QString& chosen, const Allowance& allowance, bool folder) {
  if (chosen.trimmed().isEmpty()) return QString();
  const KeptPlaces kept;
  const QString physical = PhysicalPath(chosen);
  const bool there = QFileInfo::exists(physical);
  // The set's own backup, listed: a list can name any file, so the folders above are judged still.
  bool ownListed = false;
  // The place itself first (a listed backup, a database), then each folder above it.
  for (QString at = physical;; at = QFileInfo(at).path()) {
    const bool itself = at == physical;
    if (const Kept* found = kept.Find(at)) {
      const bool replaces = folder || (there && (itself || !QFileInfo(physical).isDir()));
      switch (found->kind) {
        case Kind::Data:
        case Kind::ProgramOwn:
          return RefusalText(chosen, physical, *found, at, itself, folder);
        case Kind::ListedBackup:
          if (!itself) break;
          ownListed = IsOwnBackup(*found, allowance, physical);
          if (ownListed) break;
          return RefusalText(chosen, physical, *found, at, itself, folder);
        case Kind::BackupFolder: {
          // A new file may go there; one there is the program's, unless it is the set's own backup
          // made again. The nearest backup folder decides.
          if (!replaces) return QString();
          Kept file = *found;
          file.place = found->place + physical.mid(at.size());
          // Directly in the set's own folder: a folder below it holds no backup the set made again.
          const bool inOwnFolder =
              !folder && !ownListed &&
              QFileInfo(file.place).path() == ProgramFolder::BackFolder() + QLatin1Char('/') + found->setName &&
              IsOwnBackup(file, allowance, physical);
          if (!folder && (ownListed || inOwnFolder)) return QString();
          return RefusalText(chosen, physical, file, physical, true, folder);
        }
      }
    }
    if (at == QStringLiteral("/") || at.isEmpty() || QFileInfo(at).path() == at) break;
  }
  return QString();
}

}  // namespace

QString RefusalFor(const QString& path, const Allowance& allowance) { return Judge(path, allowance, false); }

QString FolderRefusalFor(const QString& folder) { return Judge(folder, {}, true); }

}  // namespace KeptFiles
