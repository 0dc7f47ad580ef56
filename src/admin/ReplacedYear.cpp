/*
 * Settles a year file, then checks its soundness and schema on a background thread while the
 * caller goes on. Release starts that check and Judged waits for it, so the result fields are read
 * only after the join. A stamp taken beforehand shows whether the verdict still fits the file.
 */
#include "admin/ReplacedYear.h"

#include <QFile>

#include "admin/Backup.h"
#include "data/DbConnection.h"
#include "data/DbFiles.h"
#include "data/YearSchema.h"

// The change time counts too: a program can set the modified time back after writing.
bool ReplacedYear::Stamp::operator==(const Stamp& other) const {
  const auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
  return device == other.device && inode == other.inode && size == other.size && same(modified, other.modified) &&
         same(changed, other.changed);
}

std::optional<ReplacedYear::Stamp> ReplacedYear::StampOf(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
  return Stamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

bool ReplacedYear::Release(bool judge, QString* why) {
  if (!DbFiles::Settle(path_, why)) return false;
  if (judge) Begin();
  return true;
}

void ReplacedYear::Begin() {
  // A check only reads: the file it leaves has the stamp it found.
  stamp_ = StampOf(path_);
  // The stamp precedes the thread, so a write during the check also shows as a difference.
  judging_.emplace([this] {
    notOwn_.clear();
    DbConnection db;
    sound_ = ModBackup::IsSoundDatabase(path_, &finding_, &db);
    // A schema that cannot be read leaves the file no more sound than a page that cannot.
    if (sound_) sound_ = YearSchema::IsOwn(db, QString(), &finding_, &notOwn_);
  });
}

ReplacedYear::Verdict ReplacedYear::Judged(QString* why, QString* notOwn) {
  // Destroying the jthread joins it; without a running check this does nothing.
  judging_.reset();
  if (DbFiles::HasCompanions(path_)) return Verdict::InUse;
  const auto now = StampOf(path_);
  // After Release without `judge` there is no stamp, so the check runs here.
  if (!stamp_ || !now || !(*now == *stamp_)) {
    if (!DbFiles::Settle(path_)) return Verdict::InUse;
    Begin();
    judging_.reset();
    if (DbFiles::HasCompanions(path_)) return Verdict::InUse;
  }
  if (sound_) return Verdict::Sound;
  if (why) *why = finding_;
  if (notOwn_.isEmpty()) return Verdict::Unsound;
  if (notOwn) *notOwn = notOwn_;
  return Verdict::NotOwn;
}
