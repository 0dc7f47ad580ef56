#include "data/FileHelpers.h"

#include <fcntl.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>
#include <array>

#include "data/FileModes.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/WorkNames.h"
#include "platform/Clock.h"
#include "platform/LockFiles.h"

namespace {

constexpr QDir::Filters kSubfolders =
    QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks;
constexpr QDir::Filters kPlainFiles = QDir::Files | QDir::Hidden | QDir::NoSymLinks;

QString AbsoluteClean(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Makes the folders one at a time from the root down, so that a failure can name the folder that
// could not be made.
bool MakeFolders(const QString& path, QString* reason) {
  if (path.trimmed().isEmpty()) {
    *reason = QStringLiteral("the path is empty");
    return false;
  }
  const QStringList parts = AbsoluteClean(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString current;
  for (const QString& part : parts) {
    const QString parent = current.isEmpty() ? QStringLiteral("/") : current;
    current += QLatin1Char('/') + part;
    const QFileInfo info(current);
    if (info.isDir()) continue;
    if (info.exists()) {
      *reason = QStringLiteral("\"%1\" is a file, not a folder").arg(current);
      return false;
    }
    // Someone else may have made it in the meantime; that is as good as making it.
    if (!QDir().mkdir(current) && !QFileInfo(current).isDir()) {
      *reason = QFileInfo(parent).isWritable()
                    ? QStringLiteral("cannot create folder \"%1\"").arg(current)
                    : QStringLiteral("cannot create folder \"%1\": permission denied").arg(current);
      return false;
    }
  }
  return true;
}

// Gives the owner full rights on the folder and every folder below it, so that nothing inside
// can stop the removal. Parents first: a folder must be opened before its content can be listed.
void OpenUpFolders(const QString& folder) {
  QFile::setPermissions(
      folder, QFile::permissions(folder) | QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  for (const QFileInfo& sub : QDir(folder).entryInfoList(kSubfolders)) {
    OpenUpFolders(sub.filePath());
  }
}

// A new file beside the target under a name of WorkNames::TempBeside, open for writing, in *path;
// held while it is written (Platform::HoldWhileWriting) when `held`. -1 when none could be made.
int MakeTempBeside(const QString& target, bool held, QString* path) {
  static const char kTagChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const QString absolute = QFileInfo(target).absoluteFilePath();
  for (int attempt = 0; attempt < 100; ++attempt) {
    QString tag;
    for (int i = 0; i < WorkNames::kTagLength; ++i) {
      tag += QLatin1Char(kTagChars[QRandomGenerator::global()->bounded(int(sizeof kTagChars) - 1)]);
    }
    const QString candidate = WorkNames::TempBeside(absolute, tag);
    const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno != EEXIST) break;
      continue;
    }
    // A sweep that found it the instant it was made removes it: another name is taken.
    if (held && !Platform::HoldWhileWriting(fd, candidate)) {
      ::close(fd);
      continue;
    }
    *path = candidate;
    return fd;
  }
  return -1;
}

ModFile::FreeSpaceProbe& Probe() {
  static ModFile::FreeSpaceProbe probe;
  return probe;
}

qint64 FreeSpaceOf(const QString& existingFolder) {
  if (Probe()) return Probe()(existingFolder);
  const QStorageInfo storage(existingFolder);
  return storage.isValid() ? storage.bytesAvailable() : -1;
}

}  // namespace

namespace ModCommon {

bool FileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

bool IsFileExist(const QString& path) { return FileExists(path); }

bool FolderExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

bool CreateFolder(const QString& path) {
  QString reason;
  if (MakeFolders(path, &reason)) return true;
  ModLog::WriteErrorLog(QStringLiteral("Err in CreateFolder Description is: ") + reason +
                        QStringLiteral(" DateTime:") + GeneralDateTime(Platform::Now()));
  return false;
}

bool WriteAll(int fd, const char* data, qint64 size) {
  while (size > 0) {
    const ssize_t wrote = ::write(fd, data, static_cast<size_t>(size));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote == 0) errno = EIO;
    if (wrote <= 0) return false;
    data += wrote;
    size -= wrote;
  }
  return true;
}

bool SyncToDisk(const QString& path, bool folder) {
  const int fd = ::open(QFile::encodeName(path).constData(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool CommitWhole(QSaveFile& file) {
  if (!file.flush()) {
    file.cancelWriting();
    file.commit();  // takes the temporary file away; the old one stays
    return false;
  }
  if (!file.commit()) return false;
  // The new name lives in the folder: after a power cut the folder must hold it too.
  SyncToDisk(QFileInfo(file.fileName()).absolutePath(), true);
  return true;
}

void RemoveUnfinishedSave(const QString& target) {
  const QFileInfo info(target);
  const QDir folder = info.absoluteDir();
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
    // One that stays is harmless but is not to go unnoticed: the next start tries it again.
    if (WorkNames::IsTempBeside(name, info.fileName()) &&
        Platform::RemoveUnlessWritten(folder.filePath(name)) == Platform::LeftoverRemoval::Failed) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModCommon.RemoveUnfinishedSave"),
                                              QStringLiteral("cannot remove ") + folder.filePath(name)));
    }
  }
}

WritingBeside::WritingBeside(const QString& target) { fd_ = MakeTempBeside(target, true, &path_); }

WritingBeside::~WritingBeside() {
  // Removed while still held: a sweep never finds it free before it is gone.
  if (!placed_ && !path_.isEmpty()) QFile::remove(path_);
  if (fd_ >= 0) ::close(fd_);
}

bool WriteWhole(const QString& target, const QByteArray& content, QString* why) {
  WritingBeside temp(target);
  if (temp.Path().isEmpty()) {
    if (why) *why = QStringLiteral("cannot create a file beside ") + target;
    return false;
  }
  // The rename must not be able to reach the disk before the content does.
  const bool ok = WriteAll(temp.Handle(), content.constData(), content.size()) && ::fsync(temp.Handle()) == 0;
  if (!ok) {
    if (why) *why = QStringLiteral("cannot write ") + temp.Path() + QStringLiteral(": ") + QString::fromLocal8Bit(::strerror(errno));
    return false;
  }
  // A file system that keeps no modes (a FAT drive) refuses; its files are what its mount makes them.
  const int kept = FileModes::ModeOf(target);
  if (kept >= 0) FileModes::SetMode(temp.Path(), static_cast<mode_t>(kept) & 0777);
  if (!RenameOver(temp.Path(), target, why)) return false;
  temp.Placed();
  return true;
}

namespace {

// CopyWhole, the copy given the `extra` permission bits as well before it takes its name.
bool CopyWholeWith(const QString& from, const QString& to, mode_t extra, QString* why) {
  const auto fail = [why](const QString& text) {
    if (why) *why = text;
    return false;
  };
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) return fail(source.errorString());
  WritingBeside copy(to);
  if (copy.Path().isEmpty()) return fail(QStringLiteral("cannot create a file beside ") + to);
  std::array<char, 1 << 16> buffer{};
  QString reason;
  for (;;) {
    const qint64 read = source.read(buffer.data(), static_cast<qint64>(buffer.size()));
    if (read < 0) reason = source.errorString();
    if (read <= 0) break;
    if (!WriteAll(copy.Handle(), buffer.data(), read)) {
      reason = QString::fromLocal8Bit(::strerror(errno));
      break;
    }
  }
  // The rename must not be able to reach the disk before the content does.
  if (reason.isEmpty() && ::fsync(copy.Handle()) != 0) reason = QString::fromLocal8Bit(::strerror(errno));
  if (!reason.isEmpty()) return fail(QStringLiteral("cannot copy ") + from + QStringLiteral(": ") + reason);
  const int sourceMode = FileModes::ModeOf(from);
  const int replaced = FileModes::ModeOf(to);
  const mode_t owner = sourceMode >= 0 ? static_cast<mode_t>(sourceMode) & 0700 : 0600;
  const mode_t others = replaced >= 0    ? static_cast<mode_t>(replaced) & 0077
                        : sourceMode >= 0 ? FileModes::NewFileMode(static_cast<mode_t>(sourceMode) & 0077)
                                          : 0;
  // A file system that keeps no modes (a FAT drive) refuses; its files are what its mount makes them.
  FileModes::SetMode(copy.Path(), owner | others | extra);
  if (!RenameOver(copy.Path(), to, why)) return false;
  copy.Placed();
  return true;
}

}  // namespace

bool CopyWhole(const QString& from, const QString& to, QString* why) { return CopyWholeWith(from, to, 0, why); }

bool CopyWholeWritable(const QString& from, const QString& to, QString* why) {
  return CopyWholeWith(from, to, 0200, why);
}

bool RenameOver(const QString& from, const QString& to, QString* why) {
  if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
    if (why) *why = QStringLiteral("cannot move ") + from + QStringLiteral(": ") + QString::fromLocal8Bit(::strerror(errno));
    return false;
  }
  SyncToDisk(QFileInfo(to).absolutePath(), true);
  return true;
}

QString CreateTempBeside(const QString& target) {
  QString path;
  const int fd = MakeTempBeside(target, false, &path);
  if (fd < 0) return QString();
  ::close(fd);
  return path;
}

bool DeleteFolder(const QString& path) {
  const QFileInfo info(path);
  // Removing through a link would empty a folder that lives somewhere else.
  if (path.isEmpty() || !info.isDir() || info.isSymLink()) return false;
  OpenUpFolders(info.absoluteFilePath());
  return QDir(info.absoluteFilePath()).removeRecursively();
}

bool SetFileAttr(const QString& path, int attributes) {
  if (!FileExists(path)) return false;
  // The "user" flags describe the current user's access, but setting them writes the owner's
  // bits; leave them out so that only what is meant changes.
  constexpr QFileDevice::Permissions userFlags =
      QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
  constexpr QFileDevice::Permissions writeFlags =
      QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  QFileDevice::Permissions permissions = QFile::permissions(path) & ~userFlags;
  if (attributes & FileAttr::ReadOnly) {
    permissions &= ~writeFlags;
  } else {
    permissions |= QFile::WriteOwner;
  }
  return QFile::setPermissions(path, permissions);
}

void ClearFolderAttr(const QString& folder) {
  const QDir dir(folder);
  if (folder.isEmpty() || !dir.exists()) return;
  for (const QFileInfo& sub : dir.entryInfoList(kSubfolders)) ClearFolderAttr(sub.filePath());
  for (const QFileInfo& file : dir.entryInfoList(kPlainFiles)) {
    SetFileAttr(file.filePath(), FileAttr::Normal);
  }
}

QString GetSpecialFolder(int kind) {
  switch (kind) {
    case SpecialFolder::Windows:
    case SpecialFolder::System:
      return QDir::cleanPath(
          QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
    case SpecialFolder::Temporary:
      return QDir::cleanPath(QDir::tempPath());
    default:
      return QString();
  }
}

QString CleanFileName(QString& text) {
  static const QString forbidden = QStringLiteral("\\/:*?\"|<>'");
  text.removeIf([](QChar c) { return forbidden.contains(c); });
  return text;
}

}  // namespace ModCommon

namespace ModFile {

std::optional<SplitName> SplitFileName(const QString& nameOrPath) {
  const qsizetype slash = nameOrPath.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = nameOrPath.lastIndexOf(QLatin1Char('.'));
  if (dot < 0 || dot < slash) return std::nullopt;
  const QString name = nameOrPath.mid(slash + 1);
  if (name == QLatin1String(".") || name == QLatin1String("..")) return std::nullopt;
  return SplitName{nameOrPath.mid(dot + 1), nameOrPath.left(dot)};
}

bool DeleteIfConverted(const QString& file) {
  const std::optional<SplitName> split = SplitFileName(file);
  if (!split) return false;
  const QString twin = split->stem + QStringLiteral(".qzr");
  if (!ModCommon::FileExists(twin)) return false;
  // A converted file is its own twin; it must never delete itself.
  if (AbsoluteClean(twin) == AbsoluteClean(file)) return false;
  const QFileInfo info(file);
  if (!info.exists() && !info.isSymLink()) return false;
  QFile legacy(file);
  if (!legacy.remove()) {
    ModCommon::MsgBox(QStringLiteral("无法删除文件“%1”：%2").arg(file, legacy.errorString()));
    return false;
  }
  return true;
}

namespace {

// Narrows a file that became one of the program's, and the folder it lies in, to what the program's
// own get; what cannot be narrowed is logged.
void KeepAsTheProgramsOwn(const QString& file) {
  const mode_t allowed = FileModes::AllowedBits(ProgramFolder::DbFolder());
  for (const QString& path : {QFileInfo(file).absolutePath(), file}) {
    for (const FileModes::Refusal& refusal : FileModes::Narrow(path, allowed, FileModes::Reach::Itself)) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModFile.ConvertLegacyFiles"),
                                              QStringLiteral("cannot narrow ") + refusal.path + QStringLiteral(": ") +
                                                  refusal.why));
    }
  }
}

}  // namespace

void ConvertLegacyFiles(const QString& folder) {
  const QDir dir(folder);
  if (folder.isEmpty() || !dir.exists()) return;
  for (const QFileInfo& sub : dir.entryInfoList(kSubfolders)) ConvertLegacyFiles(sub.filePath());
  for (const QFileInfo& entry : dir.entryInfoList(kPlainFiles)) {
    const QString path = entry.filePath();
    const std::optional<SplitName> split = SplitFileName(path);
    if (!split || split->extension != QLatin1String("mdb")) continue;
    if (DeleteIfConverted(path)) continue;
    const QString converted = split->stem + QStringLiteral(".qzr");
    // Whatever is already there under the converted name (a file whose legacy copy would not go,
    // a folder) is never overwritten.
    if (QFileInfo::exists(converted)) continue;
    if (!ModCommon::SetFileAttr(path, ModCommon::FileAttr::Normal)) continue;
    if (!QFile::rename(path, converted)) continue;
    // A rename keeps the modes it was put there with (the usual mask's, or a drive's): from now on
    // it is a year file, its user's alone as every other.
    KeepAsTheProgramsOwn(converted);
  }
}

void ConvertDataFolder() { ConvertLegacyFiles(ProgramFolder::DbFolder()); }

QString NearestExistingFolder(const QString& folder) {
  QString current = AbsoluteClean(folder);
  while (!QFileInfo(current).isDir()) {
    const QString parent = QFileInfo(current).path();
    if (parent == current) break;
    current = parent;
  }
  return current;
}

void SetFreeSpaceProbe(FreeSpaceProbe probe) { Probe() = std::move(probe); }

bool HasRoomFor(const QString& file, const QString& folder) {
  const qint64 free = FreeSpaceOf(NearestExistingFolder(folder));
  // Free space that cannot be read is no reason to refuse: the copy reports its own failure.
  return free < 0 || QFileInfo(file).size() < free;
}

bool CopyToFolder(const QString& file, const QString& folder) {
  const QFileInfo source(file);
  if (!source.isFile()) {
    ModCommon::ShowMsg(QStringLiteral("找不到要复制的文件“%1”。").arg(file));
    return false;
  }
  if (!HasRoomFor(file, folder)) return false;
  if (!ModCommon::FolderExists(folder) && !QDir().mkpath(folder)) {
    ModCommon::ShowMsg(QStringLiteral("无法创建文件夹“%1”。").arg(folder));
    return false;
  }
  const QString target = QDir(folder).filePath(source.fileName());
  QString error;
  if (!ModCommon::CopyWhole(file, target, &error)) {
    ModCommon::ShowMsg(QStringLiteral("无法复制文件“%1”到“%2”：%3").arg(file, target, error));
    return false;
  }
  return true;
}

}  // namespace ModFile
