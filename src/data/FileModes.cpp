/*
 * Keeps permissions within a set of allowed bits, which is worked out from the mode of the
 * database folder. That set serves twice: as the process's mask for files still to be made, and as
 * the limit to which existing entries are narrowed. Narrowing walks down a tree, gathering
 * refusals and going on rather than stopping at the first.
 */
#include "data/FileModes.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <memory>

namespace FileModes {
namespace {

constexpr mode_t kOwner = 0700;
constexpr mode_t kGroup = 0070;
constexpr mode_t kPermissions = 0777;

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// One entry: its own bits narrowed, then, for a folder, what is in it.
// What one pass met: the entries it could not narrow, and how many it did.
struct Pass {
  std::vector<Refusal> refused;
  std::size_t changed = 0;
};

void NarrowEntry(const QByteArray& path, mode_t allowed, Reach reach, Pass& pass) {
  struct stat info {};
  if (::lstat(path.constData(), &info) != 0) {
    // Gone meanwhile (a work file renamed into place, a log rotated): nothing left to narrow.
    if (errno != ENOENT) pass.refused.push_back({QFile::decodeName(path), Reason(errno)});
    return;
  }
  // chmod follows links, so narrowing through one would change a file that may lie outside the
  // tree.
  if (S_ISLNK(info.st_mode)) return;
  // Bits are only taken away, and those above 0777 are kept: with 0700 allowed, 02755 becomes
  // 02700, while 0600 stays as it is and needs no chmod.
  const mode_t wanted = info.st_mode & (allowed | ~kPermissions) & 07777;
  if (wanted != (info.st_mode & 07777)) {
    if (::chmod(path.constData(), wanted) == 0) {
      ++pass.changed;
    } else if (errno != ENOENT) {
      pass.refused.push_back({QFile::decodeName(path), Reason(errno)});
    }
  }
  if (!S_ISDIR(info.st_mode) || reach == Reach::Itself) return;
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.constData()), &::closedir);
  if (!folder) {
    if (errno != ENOENT) pass.refused.push_back({QFile::decodeName(path), Reason(errno)});
    return;
  }
  // One folder stays open for each level of the recursion; its handle closes when the call
  // returns.
  while (const dirent* entry = ::readdir(folder.get())) {
    const QByteArray name(entry->d_name);
    if (name == "." || name == "..") continue;
    NarrowEntry(path + '/' + name, allowed, reach, pass);
  }
}

}  // namespace

mode_t AllowedBits(const QString& dbFolder) {
  struct stat info {};
  if (::stat(QFile::encodeName(dbFolder).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) return kOwner;
  const mode_t group = info.st_mode & kGroup;
  // Shifted to line up with the group's bits: the group counts only when it may do something
  // others may not. 0775 leaves 0020 over and gives 0770; 0755 leaves nothing and gives 0700.
  const mode_t others = (info.st_mode & 0007) << 3;
  return (group & ~others) != 0 ? kOwner | group : kOwner;
}

// The mask is the complement, so 0750 allowed sets 0027. It holds for the whole process, all
// threads included.
void UseAllowedBits(mode_t allowed) { ::umask(kPermissions & ~allowed); }

mode_t CurrentMask() {
  // The system tells it without the set-and-restore that would leave a window for another thread.
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly)) {
    // A blank line would still carry its newline, so an empty result means the end or a failed
    // read.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
      if (!line.startsWith("Umask:")) continue;
      bool ok = false;
      const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
      if (ok) return static_cast<mode_t>(mask) & kPermissions;
    }
  }
  const mode_t mask = ::umask(0077);
  ::umask(mask);
  return mask;
}

// With a mask of 0027, a request for 0666 gives 0640.
mode_t NewFileMode(mode_t requested) { return requested & ~CurrentMask() & kPermissions; }

int ModeOf(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
  // The bits above 0777 are included; a caller that wants plain permissions masks them off.
  return static_cast<int>(info.st_mode & 07777);
}

bool SetMode(const QString& path, mode_t mode, QString* why) {
  if (::chmod(QFile::encodeName(path).constData(), mode) == 0) return true;
  if (why) *why = QStringLiteral("cannot set the permissions of ") + path + QStringLiteral(": ") + Reason(errno);
  return false;
}

std::vector<Refusal> Narrow(const QString& path, mode_t allowed, Reach reach, std::size_t* changed) {
  Pass pass;
  if (!path.isEmpty()) NarrowEntry(QFile::encodeName(path), allowed, reach, pass);
  if (changed) *changed = pass.changed;
  return pass.refused;
}

}  // namespace FileModes
