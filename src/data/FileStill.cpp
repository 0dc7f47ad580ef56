#include "data/FileStill.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <ctime>

#include "data/Volumes.h"

namespace FileStill {
namespace {

constexpr qint64 kNanoseconds = 1000000000;

qint64 Nanoseconds(const timespec& time) { return time.tv_sec * kNanoseconds + time.tv_nsec; }

bool NoWritePermission(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

bool NobodyCanWrite(const QString& path) {
  if (!QFileInfo(path).isFile() || Volumes::IsServedFromElsewhere(path)) return false;
  if (Volumes::IsReadOnlyFileSystem(path) || Volumes::IsImmutable(path)) return true;
  // A folder its owner may write could have the file replaced, or its log and index made beside it.
  return NoWritePermission(path) && NoWritePermission(QFileInfo(path).absolutePath());
}

std::optional<Stamp> StampOf(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
  return Stamp{info.st_dev, info.st_ino, info.st_size, Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
}

bool HeldStillWhile(const QString& path, const std::function<void()>& read) {
  // A write stamps the file's times as it begins, and its bytes may reach the file some moments
  // later (a writer put aside by the system halfway); the times stay what they were for a write in
  // the same tick of the clock the system stamps files with. Only a file left alone for a while
  // before the read began shows by its stamp whether anything wrote it during the read.
  constexpr qint64 kQuiet = kNanoseconds;
  timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const std::optional<Stamp> before = StampOf(path);
  read();
  return before && StampOf(path) == before &&
         std::max(before->modified, before->changed) < Nanoseconds(now) - kQuiet;
}

}  // namespace FileStill
