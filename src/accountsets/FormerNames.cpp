/*
 * Keeps the names an account set used to have in a UTF-8 text file inside the set's folder, one
 * name per line, and finds which set a former name now belongs to. Reading goes through
 * ReadRecord, which keeps two answers apart: an empty list when there is no record, and nothing
 * when a record is there but cannot be read. Recording and forgetting a name read the whole list,
 * change it and write it back whole, and both stop at an unreadable record, because writing then
 * would lose the names in it. Merging only computes a list and leaves the writing to its caller.
 */
#include "accountsets/FormerNames.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>

#include "accountsets/WrapCreation.h"
#include "data/DbConnection.h"
#include "data/FileHelpers.h"
#include "data/InTheWay.h"
#include "data/ProgramFolder.h"

namespace ModAccountWrap {

namespace {
const QString kRecordName = QStringLiteral(".former-names");

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

QString CannotRead(const QString& path, const QString& reason) {
  return QStringLiteral("账套曾用名称的记录无法读取（") + reason + QStringLiteral("）：") + Native(path);
}

QString CannotWrite(const QString& path, const QString& reason) {
  return QStringLiteral("账套曾用名称的记录无法写入（") + reason + QStringLiteral("）：") + Native(path);
}

QString ReadReason(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("没有读取它的权限");
    case EISDIR: return QStringLiteral("同名的文件夹占用了它的位置");
    default: return QString::fromLocal8Bit(std::strerror(error));
  }
}

// Why the record cannot be put in place by a rename beside it, as far as the system says before
// the attempt: a folder in its place, a file that takes no change (read-only, immutable), a folder
// that takes no new file. "" where nothing is seen to stand in the way.
QString WriteReason(const QString& path) {
  const QFileInfo info(path);
  if (info.isDir()) return QStringLiteral("同名的文件夹占用了它的位置");
  const auto refused = [](const QString& file) {
    // errno is read straight after access(), before another call can change it.
    if (::access(QFile::encodeName(file).constData(), W_OK) == 0) return QString();
    switch (errno) {
      case EACCES: return QStringLiteral("没有写入它的权限");
      case EPERM: return QStringLiteral("它不允许修改");
      case EROFS: return QStringLiteral("它所在的磁盘是只读的");
      default: return QString::fromLocal8Bit(std::strerror(errno));
    }
  };
  if (info.exists()) {
    if (const QString reason = refused(path); !reason.isEmpty()) return reason;
  }
  // The folder is asked even when the file itself takes changes, since a rename needs a new file
  // beside it.
  return refused(info.absolutePath());
}

}  // namespace

QString FormerNamesPath(const QString& setName) { return ProgramFolder::WrapFolder(setName) + QLatin1Char('/') + kRecordName; }

bool IsFormerNamesFile(const QString& fileName) { return fileName == kRecordName; }

namespace {

// The names of the record at `path`, as ReadFormerNames reads them.
std::optional<QStringList> ReadRecord(const QString& path, QString* told) {
  const auto unreadable = [&](const QString& reason) -> std::optional<QStringList> {
    if (told) *told = CannotRead(path, reason);
    return std::nullopt;
  };
  const QFileInfo info(path);
  // exists() follows links, so a link whose target is gone looks absent; isSymLink() keeps it from
  // passing for "no former names", and the open below then fails.
  if (!info.exists() && !info.isSymLink()) return QStringList();
  if (info.isDir()) return unreadable(ReadReason(EISDIR));
  QFile file(path);
  // Cleared so that an old error is not reported as this one's; an open that fails without setting
  // errno counts as a missing permission.
  errno = 0;
  if (!file.open(QIODevice::ReadOnly)) return unreadable(ReadReason(errno ? errno : EACCES));
  const QByteArray bytes = file.readAll();
  // readAll() returns what it got before an error, and a shortened list must not be taken for the
  // whole one.
  if (file.error() != QFileDevice::NoError) return unreadable(file.errorString());
  QStringDecoder decode(QStringDecoder::Utf8);
  const QString text = decode(bytes);
  const QString badContent = QStringLiteral("其中的内容不是账套名称的列表");
  if (decode.hasError()) return unreadable(badContent);
  QStringList names;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const QString name = line.trimmed();
    // The line feed that ends the file leaves an empty last piece, which is no name.
    if (name.isEmpty()) continue;
    // A name no set could have is no name of this one: the file is not what it should be.
    if (ModCreateWrap::HasForbiddenCharacter(name) || name.toUtf8().size() > ModCreateWrap::kMaxNameBytes) {
      return unreadable(badContent);
    }
    names << name;
  }
  // Only exact repeats go: "Abc" and "abc" both stay.
  names.removeDuplicates();
  return names;
}

}  // namespace

std::optional<QStringList> ReadFormerNames(const QString& setName, QString* told) {
  return ReadRecord(FormerNamesPath(setName), told);
}

std::optional<FormerNamesMerge> MergeFormerNames(const QString& setName, const QString& broughtFolder, QString* told) {
  const std::optional<QStringList> brought = ReadRecord(broughtFolder + QLatin1Char('/') + kRecordName, told);
  if (!brought) return std::nullopt;
  // Nothing was brought, so the set's own record is not read: names is empty here even if the set
  // has some, and grown = false says there is nothing to write.
  if (brought->isEmpty()) return FormerNamesMerge{};
  std::optional<QStringList> here = ReadFormerNames(setName, told);
  if (!here) return std::nullopt;
  FormerNamesMerge merged{*here, false};
  // A name is the set's whatever its case, as a set's folder is found by its name.
  for (const QString& name : *brought) {
    // For set "A" with the record {"B"}, bringing {"b", "a", "C"} gives {"B", "C"} and grown =
    // true.
    if (name.compare(setName.trimmed(), Qt::CaseInsensitive) == 0 || merged.names.contains(name, Qt::CaseInsensitive)) {
      continue;
    }
    merged.names << name;
    merged.grown = true;
  }
  return merged;
}

// {"A", "B"} becomes "A\nB\n", which ReadRecord turns back into the same list.
QByteArray FormerNamesText(const QStringList& names) { return (names.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(); }

// An unreadable record counts as no names here, so a caller about to write needs ReadFormerNames
// instead.
QStringList FormerNames(const QString& setName) { return ReadFormerNames(setName).value_or(QStringList()); }

// The name stored in the database file itself, or "" when the file is missing, does not open,
// fails the query or holds other than exactly one row.
QString NameInside(const QString& file) {
  DbConnection db;
  if (!QFile::exists(file) || !db.Open(file)) return QString();
  const auto row = db.Query(QStringLiteral("SELECT AWI_AccountWrapName FROM TBL_AccountWrapInfo"));
  return row && row->RecordCount() == 1 ? row->Value(0, 0).ToString().trimmed() : QString();
}

namespace {

// The record of the set, written whole with `names`; without a name left, the record goes.
bool WriteFormerNames(const QString& setName, const QStringList& names, QString* why) {
  const QString path = FormerNamesPath(setName);
  ModCommon::RemoveUnfinishedSave(path);
  if (names.isEmpty()) {
    if (!QFile::exists(path) || QFile::remove(path)) return true;
    if (why) *why = QStringLiteral("cannot remove ") + path;
    return false;
  }
  return ModCommon::WriteWhole(path, FormerNamesText(names), why);
}

QString CannotReadLine(const QString& path) { return QStringLiteral("the record of former names cannot be read: ") + path; }

}  // namespace

bool RecordFormerName(const QString& setName, const QString& formerName, QString* why, QString* told, bool* added) {
  if (added) *added = false;
  const QString path = FormerNamesPath(setName);
  QString unread;
  auto names = ReadFormerNames(setName, &unread);
  if (!names) {
    if (why) *why = CannotReadLine(path);
    if (told) *told = unread;
    return false;
  }
  // Already recorded: success with added left false, so a caller can tell whether this call put
  // the name there. The comparison minds case, unlike the lookup in RenamedTo.
  if (names->contains(formerName.trimmed())) return true;
  *names << formerName.trimmed();
  if (WriteFormerNames(setName, *names, why)) {
    if (added) *added = true;
    return true;
  }
  if (told) {
    // The reason is looked for only after the write has failed; where nothing is seen in the way,
    // the general message with the path is told.
    const QString reason = WriteReason(path);
    *told = reason.isEmpty() ? InTheWay::kCannotWrite + Native(path) : CannotWrite(path, reason);
  }
  return false;
}

bool ForgetFormerName(const QString& setName, const QString& formerName, QString* why) {
  auto names = ReadFormerNames(setName);
  if (!names) {
    if (why) *why = CannotReadLine(FormerNamesPath(setName));
    return false;
  }
  // A name that is not recorded is already forgotten, so nothing is written. Removing the last
  // name deletes the file through WriteFormerNames.
  if (names->removeAll(formerName.trimmed()) == 0) return true;
  return WriteFormerNames(setName, *names, why);
}

QString RenamedTo(const QString& name) {
  const QString wanted = name.trimmed();
  QString found;
  const QDir db(ProgramFolder::DbFolder());
  for (const QString& set : db.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    // A set that bears the name now was not renamed from it, whatever its record says.
    if (set.compare(wanted, Qt::CaseInsensitive) == 0) continue;
    if (!FormerNames(set).contains(wanted, Qt::CaseInsensitive)) continue;
    // Two sets that both once had the name leave no single answer, so the result is "" rather than
    // the first one found.
    if (!found.isEmpty()) return QString();
    found = set;
  }
  return found;
}

QString NoLongerNamedText(const QString& name) {
  const QString now = RenamedTo(name);
  if (now.isEmpty()) return QStringLiteral("账套【") + name + QStringLiteral("】已不再使用这个名称（可能已被更名或删除），请重新选择。");
  return QStringLiteral("账套【") + name + QStringLiteral("】已被更名为【") + now + QStringLiteral("】，不再使用这个名称，请重新选择。");
}

}  // namespace ModAccountWrap
