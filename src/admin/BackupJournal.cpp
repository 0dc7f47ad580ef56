#include "admin/BackupJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <optional>

#include "admin/Backup.h"
#include "admin/BackupNote.h"
#include "data/DbConnection.h"
#include "data/FileHelpers.h"
#include "data/InTheWay.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/Volumes.h"
#include "data/WorkNames.h"
#include "platform/LockFiles.h"
#include "platform/StepPoints.h"

namespace ModBackup {
namespace {

bool BackupJournalFail(QString* why, const QString& text) {
  if (why) *why = text;
  return false;
}

// How long a backup waits for another one of the set or of its target's folder.
constexpr int kBackupWaitMs = 30000;

void Note(const QString& what) {
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModBackup.SettleInterruptedBackups"), what));
}

// "/<set>.xlsx": the set's workbook, in its folder and beside the backups.
QString WorkbookName(const QString& setName) { return QLatin1Char('/') + setName + QStringLiteral(".xlsx"); }

// The target's path below the mount root its note records.
QString PlaceOnDrive(const QString& target) {
  return QDir(NotedMountRoot(QFileInfo(target).absolutePath())).relativeFilePath(target);
}

// What the user reads of a note that is left: where it waits for its drive, that the earlier backup
// of the name waits and which drive it waits for, else what stands in the way.
QString UsersLine(const Unsettled& left) {
  if (left.waitsFor.isEmpty()) return left.toUser;
  return left.listedWaits ? InTheWay::EarlierWaitsForDrive(left.waitsFor) : InTheWay::UnfinishedWaitsForDrive(left.waitsFor);
}

// The target's folder, made where it is missing on the drive the target was chosen on and nowhere
// else: each folder made is looked at before the next is made in it, and one the system put
// elsewhere (the drive pulled out meanwhile, its mount point a folder of the disk above) is taken
// away again; one that cannot be is named, for it stays on that disk.
bool MakeTargetFolder(const QString& folder, const Volumes::Drive& drive, QString* why, QString* toUser) {
  const auto away = [&] {
    if (toUser) *toUser = InTheWay::kFolderAway + folder;
    return BackupJournalFail(why, QStringLiteral("the target's drive is not where it was chosen: ") + folder);
  };
  QString made = ModFile::NearestExistingFolder(folder);
  if (!Volumes::IsOnDrive(made, drive)) return away();
  for (const QString& part : QDir(made).relativeFilePath(folder).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (part == QLatin1String(".")) continue;
    const QString next = QDir(made).filePath(part);
    // A folder that was there already is someone else's: it is used, never taken away.
    const bool madeHere = QDir().mkdir(next);
    if (!madeHere && !QFileInfo(next).isDir()) {
      if (toUser) *toUser = Unwritable(next);
      return BackupJournalFail(why, QStringLiteral("cannot create ") + next);
    }
    if (madeHere) Platform::StepDone("backup.folder made");
    if (!Volumes::IsOnDrive(next, drive)) {
      // Gone from there as well (it went with the drive), it is no folder of that disk.
      if (madeHere && !QDir().rmdir(next) && QFileInfo(next).isDir()) {
        if (toUser) *toUser = InTheWay::Under(InTheWay::kFolderAway + folder, InTheWay::kCannotRemoveFolder + next);
        return BackupJournalFail(why, QStringLiteral("the target's drive is not where it was chosen, and the folder "
                                                     "made in its place cannot be removed: ") + next);
      }
      return away();
    }
    made = next;
  }
  return true;
}

// One note being settled, as its name and the files at the target say. Whether the copy stands
// at the target is read from its content once, and then kept by the renames that move it.
class Settling {
 public:
  explicit Settling(Pending pending) : p_(std::move(pending)), listedAs_(p_.target) {}

  // The note settled as its phase says, on its drive wherever that is mounted; what is left when it
  // could not be.
  std::optional<Unsettled> Run() {
    if (auto away = Away()) {
      if (!FollowDrive()) return away;
      if (auto still = Away()) return still;
    }
    if (!p_.checked) return TakeAway();
    switch (*PhaseOf(p_.note)) {
      case Phase::Pending: {
        // On its drive at another mount point, a backup not yet listed stands where nobody chose
        // it: it is taken away, and the earlier backup of its name comes back under that name.
        if (moved_ && !Listed()) {
          Note(QStringLiteral("an interrupted backup on a drive mounted elsewhere is taken away: ") + p_.target);
          return Abandon();
        }
        QString why;
        if (Finish(&why)) {
          Note(QStringLiteral("an interrupted backup finished: ") + p_.target);
          return std::nullopt;
        }
        Note(QStringLiteral("an interrupted backup could not be finished and is taken away: ") + p_.target +
             QStringLiteral(": ") + why);
        return Abandon();
      }
      case Phase::Failing: return TakeBack();
      case Phase::Failed:
        if (p_.mountRoot.isEmpty()) {
          if (auto left = TakeAwayOlderCopy()) return left;
        }
        break;
    }
    return TakeAway();
  }

  // A checked backup under way put in place and listed. A step that fails turns it into a
  // failed backup, taken away again: *left says what of it could not be, *toUser what refused.
  bool Complete(QString* why, QString* toUser, std::optional<Unsettled>* left) {
    if (Finish(why, toUser)) return true;
    *left = Abandon();
    return false;
  }

  // Everything beside the target goes, then the note: the note of a backup whose copy is not at
  // the target, or was never checked.
  std::optional<Unsettled> TakeAway() {
    if (auto away = Away()) return away;
    DiscardBuilding(p_.target);
    const QString building = BuildingPath(p_.target);
    for (const QString& name : {building, WorkNames::EngineCopy(building)}) {
      if (QFileInfo::exists(name)) return Left(QStringLiteral("cannot remove ") + name, InTheWay::kCannotRemove + name);
    }
    // An older release's failed note took its copy away before it put back the file the copy
    // replaced: that file may still stand aside.
    if (p_.checked && p_.mountRoot.isEmpty()) {
      if (auto left = PutBackEarlier()) return left;
    }
    if (!QFile::remove(p_.note) && QFileInfo::exists(p_.note)) {
      return Left(QStringLiteral("cannot remove ") + p_.note, InTheWay::kCannotRemove + p_.note);
    }
    Platform::StepDone("backup.taken away");
    return std::nullopt;
  }

 private:
  std::optional<Unsettled> Left(const QString& why, const QString& toUser) const {
    return Unsettled{p_.target, why, toUser, {}, false, {}};
  }

  // What the backup left may all be on a drive that is away, and another drive may stand at its
  // mount point: every step that decides from what stands at the target asks this first, so that
  // files missing with their drive are never taken for files gone.
  std::optional<Unsettled> Away() const {
    const QString folder = QFileInfo(p_.target).absolutePath();
    if (Volumes::IsThere(folder, p_.mountRoot, p_.drive)) return std::nullopt;
    auto left = Left(QStringLiteral("the target's folder is away: ") + folder, InTheWay::kFolderAway + folder);
    // Gone with its drive, not from it: the user is told which drive the backup waits for.
    if (!Volumes::IsMounted(p_.mountRoot, p_.drive)) {
      left->waitsFor = DriveName();
      left->listedWaits = IsInList(p_.setName, listedAs_);
      if (p_.drive.isEmpty()) left->placeOnDrive = QDir(p_.mountRoot).relativeFilePath(p_.target);
    }
    return left;
  }

  // The drive as the user knows it: by its label, else its UUID, else the mount point it had.
  QString DriveName() const {
    if (!p_.label.isEmpty()) return InTheWay::kDriveLabel + p_.label;
    const QLatin1String uuid("uuid:");
    if (p_.drive.startsWith(uuid)) return InTheWay::kDriveUuid + p_.drive.mid(uuid.size());
    return InTheWay::kDriveMountPoint + p_.mountRoot;
  }

  // The note's drive, away from its mount point, found mounted whole at another by the identity the
  // note records: the note's places are taken there for this settling. The note keeps the places it
  // was written with, so that a settling cut short is taken up wherever the drive is next.
  bool FollowDrive() {
    if (p_.drive.isEmpty() || p_.mountRoot.isEmpty() || Volumes::IsMounted(p_.mountRoot, p_.drive)) return false;
    const QString there = Volumes::FindMounted(p_.drive);
    const QString below = QDir(p_.mountRoot).relativeFilePath(p_.target);
    if (there.isEmpty() || below == QLatin1String("..") || below.startsWith(QLatin1String("../"))) return false;
    p_.target = QDir::cleanPath(there + QLatin1Char('/') + below);
    p_.mountRoot = there;
    moved_ = true;
    Note(QStringLiteral("a backup's drive is mounted at another place, its note is settled there: ") + p_.target);
    return true;
  }

  // Whether the backup's line stands in the list, under the path the user chose.
  bool Listed() const { return IsInList(p_.setName, listedAs_, p_.listSize); }

  // While no copy is built beside the target, a file of the copy's content there is the copy: the
  // rename that placed it is the only step that takes the built copy away under a pending or
  // failing note.
  bool Placed() {
    if (!placed_) {
      placed_ = p_.checked && !QFileInfo::exists(BuildingPath(p_.target)) && QFileInfo(p_.target).isFile() &&
                IsTheCopy(p_.target, p_.copyId);
    }
    return *placed_;
  }

  bool Finish(QString* why, QString* toUser = nullptr) {
    const QString building = BuildingPath(p_.target);
    const QString earlier = WorkNames::EarlierBackup(p_.target);
    if (auto away = Away()) return BackupJournalFail(why, away->why);
    if (!Placed()) {
      if (!QFileInfo::exists(building)) return BackupJournalFail(why, QStringLiteral("the copy is gone: ") + p_.target);
      // The workbook goes along before the copy takes its name: once the copy is there, only its
      // line is left to fail.
      const QString workbook = ProgramFolder::WrapFolder(p_.setName) + WorkbookName(p_.setName);
      if (QFile::exists(workbook) && !ModFile::CopyToFolder(workbook, BackFolder(p_.setName))) {
        if (toUser) {
          *toUser = ModFile::HasRoomFor(workbook, BackFolder(p_.setName))
                        ? Unwritable(BackFolder(p_.setName) + WorkbookName(p_.setName))
                        : InTheWay::kDiskFull + BackFolder(p_.setName);
        }
        return BackupJournalFail(why, QStringLiteral("cannot copy the workbook ") + workbook);
      }
      // A file of that name (an earlier backup, as often as not) steps aside instead of being
      // replaced, so that a backup failing after this puts it back as it was.
      if (QFileInfo(p_.target).isFile()) {
        if (QFileInfo::exists(earlier)) return BackupJournalFail(why, QStringLiteral("in the way: ") + earlier);
        if (!ModCommon::RenameOver(p_.target, earlier, why)) {
          if (toUser) *toUser = Unwritable(p_.target);
          return false;
        }
        Platform::StepDone("backup.earlier aside");
      }
      if (!ModCommon::RenameOver(building, p_.target, why)) {
        if (toUser) *toUser = Unwritable(p_.target);
        return false;
      }
      placed_ = true;
    }
    Platform::StepDone("backup.placed");
    // A backup made again under a name the list holds (the save dialog's replace) moves its line to
    // the end: listed once, and the list no longer grows past its size when the backup began. Such a
    // backup is then never found listed by a settling that asks (a drive mounted elsewhere takes it
    // away and puts the earlier backup back); one that finishes it moves the line again, to where it
    // already stands.
    if (!Listed() && !AppendToList(p_.setName, listedAs_, why)) {
      if (toUser) *toUser = Unwritable(ListPath(p_.setName));
      return false;
    }
    Platform::StepDone("backup.listed");
    // Listed, the backup is done; with its drive pulled out, what is left beside the copy waits
    // under the note for the next settling to find the backup listed and remove it.
    if (Away()) {
      // The line may have moved from further up, growing the list by nothing: the note learns
      // where it stands now, so that a settling on the drive mounted elsewhere finds the backup the
      // user is told is done listed, and keeps it.
      // (A note settled at another mount point keeps the places it was written with.)
      if (!moved_) p_.listSize = ListSizeBefore(p_.setName, listedAs_);
      if (!moved_ && !WriteNote(p_)) Note(QStringLiteral("cannot note where the backup is listed: ") + p_.note);
      Note(QStringLiteral("a finished backup's drive is away, its note is kept: ") + p_.note);
      return true;
    }
    // Listed, the new copy stands where the earlier file stood; one that cannot go is only an old
    // copy left over, never something the list lacks.
    if (QFileInfo::exists(earlier) && !QFile::remove(earlier)) Note(QStringLiteral("cannot remove ") + earlier);
    // A note that stays only makes the next settling find the backup listed and remove the note.
    if (!QFile::remove(p_.note)) Note(QStringLiteral("cannot remove ") + p_.note);
    return true;
  }

  // From here the backup can only be taken away, whoever meets its note next. A note that cannot
  // be renamed stays pending, and the backup is finished by the next settling that can.
  std::optional<Unsettled> Abandon() {
    if (auto left = MoveNote(Phase::Failing, "backup.failing")) return left;
    return TakeBack();
  }

  // The note renamed to the phase the backup has reached.
  std::optional<Unsettled> MoveNote(Phase phase, const char* step) {
    const QString moved = NotePath(p_.setName, SlotOf(p_.note), phase);
    QString why;
    if (!ModCommon::RenameOver(p_.note, moved, &why)) {
      return Left(QStringLiteral("cannot mark the note of a failed backup: ") + why, InTheWay::kCannotMove + p_.note);
    }
    p_.note = moved;
    Platform::StepDone(step);
    return std::nullopt;
  }

  // The copy taken back from the target to where it was built, the file it replaced put back, and
  // then the note says that nothing of the copy is at the target.
  std::optional<Unsettled> TakeBack() {
    if (auto away = Away()) return away;
    const QString building = BuildingPath(p_.target);
    QString why;
    if (!QFileInfo::exists(building) && QFileInfo(p_.target).isFile()) {
      // A copy that cannot be moved now (a drive turned read-only, an immutable file) is not read
      // again at every settling only to find it so.
      if (!Volumes::CanTakeAway(p_.target, &why)) {
        return Left(QStringLiteral("cannot remove the copy of a failed backup: ") + why,
                    InTheWay::kCannotRemove + p_.target);
      }
      if (Placed()) {
        if (!ModCommon::RenameOver(p_.target, building, &why)) {
          return Left(QStringLiteral("cannot remove the copy of a failed backup: ") + why,
                      InTheWay::kCannotRemove + p_.target);
        }
        placed_ = false;
        Platform::StepDone("backup.taken back");
      }
    }
    if (auto left = PutBackEarlier()) return left;
    if (auto left = MoveNote(Phase::Failed, "backup.failed")) return left;
    return TakeAway();
  }

  // The file the copy was to replace, stepped aside for it, back under its name. Only a checked
  // copy ever had one step aside, and whatever stands at the target now is not the backup's.
  std::optional<Unsettled> PutBackEarlier() {
    if (auto away = Away()) return away;
    const QString earlier = WorkNames::EarlierBackup(p_.target);
    if (!QFileInfo::exists(earlier)) return std::nullopt;
    if (QFileInfo::exists(p_.target)) {
      return Left(QStringLiteral("in the way: ") + p_.target, InTheWay::kTargetTaken + p_.target);
    }
    QString why;
    if (!ModCommon::RenameOver(earlier, p_.target, &why)) {
      return Left(QStringLiteral("cannot put back ") + earlier + QStringLiteral(": ") + why,
                  InTheWay::kCannotMove + earlier);
    }
    Platform::StepDone("backup.put back");
    return std::nullopt;
  }

  // An older release marked its note failed before it took its placed copy away, so where an older
  // note was found failed the file at the target may still be that copy. It is the copy only where
  // nothing else can stand there: no file stepped aside for it (that one is put back, or names the
  // target in its way) and no backup listed under its name, which a failed backup may already have
  // put back and whose bytes may be the copy's. Anything else at the target is left, and the log
  // says so.
  std::optional<Unsettled> TakeAwayOlderCopy() {
    if (auto away = Away()) return away;
    if (!QFileInfo(p_.target).isFile() || QFileInfo::exists(WorkNames::EarlierBackup(p_.target))) return std::nullopt;
    if (p_.copyId.isEmpty() || IsInList(p_.setName, p_.target) || !IsTheCopy(p_.target, p_.copyId)) {
      Note(QStringLiteral("a file at the place of an older failed backup is left, not provably its copy: ") + p_.target);
      return std::nullopt;
    }
    if (!QFile::remove(p_.target)) {
      return Left(QStringLiteral("cannot remove the copy of a failed backup: ") + p_.target,
                  InTheWay::kCannotRemove + p_.target);
    }
    Note(QStringLiteral("the copy of an older failed backup is taken away: ") + p_.target);
    return std::nullopt;
  }

  Pending p_;
  QString listedAs_;  // the target as the note names it, as it is listed
  bool moved_ = false;  // the note's drive is settled at another mount point
  std::optional<bool> placed_;
};

}  // namespace

QString Unwritable(const QString& path, QString* why) {
  const QString holder = Volumes::WhatHolds(path, why);
  if (!holder.isEmpty() && QFileInfo::exists(holder)) {
    return (holder == path ? InTheWay::kCannotWrite : InTheWay::kFolderCannotWrite) + holder;
  }
  // Less room than the smallest file the program writes whole (a note, the list) takes with the
  // file system's own blocks: nothing of it can be written. Read from the file system itself: what
  // a failed write leaves is what the next one meets.
  constexpr qint64 kLeastRoom = 64 * 1024;
  const QString folder = ModFile::NearestExistingFolder(QFileInfo(path).absolutePath());
  const QStorageInfo disk(folder);
  if (!disk.isValid() || disk.bytesAvailable() < 0 || disk.bytesAvailable() >= kLeastRoom) return {};
  if (why) *why = QStringLiteral("no room left on the disk of ") + folder;
  return InTheWay::kDiskFull + QFileInfo(path).absolutePath();
}

QString Unwritable(const QString& path, DbFailure failure, QString* why) {
  if (failure != DbFailure::DiskFull) return Unwritable(path, why);
  if (why) *why = QStringLiteral("no room left on the disk of ") + path;
  return InTheWay::kDiskFull + QFileInfo(path).absolutePath();
}

bool TakeListedCopy(DbConnection& connection, const QString& setName, const Target& chosen, QString* why,
                    QString* toUser, QString* notOwn) {
  const QString& target = chosen.path;
  const auto refuse = [&](const QString& reason, const QString& line) {
    if (toUser) *toUser = line;
    return BackupJournalFail(why, reason);
  };
  const QString folder = QFileInfo(target).absolutePath();
  // A drive pulled out since the target was chosen leaves its mount point behind as a folder of the
  // disk above it: nothing is written for a target that is no longer on its drive, anywhere.
  if (!Volumes::IsOnDrive(folder, chosen.drive)) {
    return refuse(QStringLiteral("the target's drive is not where it was chosen: ") + folder,
                  InTheWay::kFolderAway + folder);
  }
  // Another backup of the set, or into the same folder, settles notes and builds work files this one
  // would take for its own: it is waited for, the set's folder first, so that two never wait on
  // each other. The note lies among the set's backups, the copy wherever the user chose.
  if (!ModCommon::CreateFolder(BackFolder(setName))) {
    return BackupJournalFail(why, QStringLiteral("cannot create ") + BackFolder(setName));
  }
  const Platform::FolderLock notes(BackFolder(setName), kBackupWaitMs);
  if (!notes.Held()) return BackupJournalFail(why, QStringLiteral("another backup keeps ") + BackFolder(setName));
  // A note of this target that is left stands for files at the target a new backup would meet;
  // the notes of other places stay apart and stop nothing.
  const QList<Unsettled> unsettled = SettleInterrupted(setName);
  for (const Unsettled& left : unsettled) {
    if (SamePlace(left.target, target)) {
      return refuse(QStringLiteral("an earlier backup is unfinished: ") + left.why, UsersLine(left));
    }
  }
  if (!MakeTargetFolder(folder, chosen.drive, why, toUser)) return false;
  std::optional<Platform::FolderLock> beside;
  if (!SamePlace(folder, BackFolder(setName))) beside.emplace(folder, kBackupWaitMs);
  if (beside && !beside->Held()) return BackupJournalFail(why, QStringLiteral("another backup keeps ") + folder);
  // The names the backup works under beside the target are its own while it runs: a file already
  // there is someone else's, which the backup would otherwise take away or put in the target's place.
  // Only where a note waiting for a drive it cannot know again may have left it at this place on
  // this drive is it the earlier backup of a listed one, and said to be.
  const QString building = BuildingPath(target);
  for (const QString& name : {WorkNames::EarlierBackup(target), building, WorkNames::EngineCopy(building)}) {
    if (!QFileInfo::exists(name)) continue;
    for (const Unsettled& left : unsettled) {
      if (!left.placeOnDrive.isEmpty() && left.placeOnDrive == PlaceOnDrive(target)) {
        return refuse(QStringLiteral("an earlier backup may wait for its drive here: ") + left.why, UsersLine(left));
      }
    }
    return refuse(QStringLiteral("in the way: ") + name, InTheWay::kWorkFileInTheWay + name);
  }
  // A folder that takes no new file, or a file of the target's name that cannot step aside, refuses
  // the backup before its note: the user reads which.
  for (const QString& written : {building, target}) {
    if (written == target && !QFileInfo(target).isFile()) continue;
    QString reason;
    const QString line = Unwritable(written, &reason);
    if (!line.isEmpty()) return refuse(QStringLiteral("cannot write: ") + reason, line);
  }
  Pending pending{setName,
                  target,
                  false,
                  ListSize(setName),
                  {},
                  NotedMountRoot(folder),
                  Volumes::DriveIdentity(folder),
                  Volumes::DriveLabel(folder),
                  FreeNote(setName)};
  if (!WriteNote(pending, why)) {
    if (toUser) *toUser = Unwritable(pending.note);
    return false;
  }
  Platform::StepDone("backup.begun");
  // What a failed backup cannot take away stays under its note for a later settling, and is named.
  const auto failed = [&](const std::optional<Unsettled>& left) {
    if (left) {
      if (why) *why += QStringLiteral("; ") + left->why;
      if (toUser) *toUser = left->toUser;
    }
    return false;
  };
  DbFailure failure = DbFailure::None;
  YearCopy year;
  // A year judged when it was opened may have been damaged since: its log is not played into it
  // before its copy is judged.
  if (!BuildChecked(connection, target, why, &pending.copyId, &failure, &year, CopyLog::Unfolded)) {
    if (notOwn) *notOwn = year.notOwn;
    if (toUser && year.notOwn.isEmpty()) *toUser = Unwritable(building, failure);
    return failed(Settling(pending).TakeAway());
  }
  // A drive pulled out before the copy was written leaves its mount point behind as a folder of the
  // disk above, where the copy then lies, hidden under the drive once it is back: it goes at once.
  // A copy written on the drive before it went stays there under the note, for its drive.
  if (!Volumes::IsOnDrive(folder, chosen.drive)) {
    DiscardBuilding(target);
    if (toUser) *toUser = InTheWay::kFolderAway + folder;
    BackupJournalFail(why, QStringLiteral("the target's drive is not where it was chosen: ") + folder);
    return failed(Settling(pending).TakeAway());
  }
  pending.checked = true;
  if (pending.copyId.isEmpty()) {
    BackupJournalFail(why, QStringLiteral("cannot read ") + building);
    return failed(Settling(pending).TakeAway());
  }
  // Until this note is in place the one before says the copy was not checked: it is only taken away.
  if (!WriteNote(pending, why)) {
    if (toUser) *toUser = Unwritable(pending.note);
    return failed(Settling(pending).TakeAway());
  }
  Platform::StepDone("backup.noted");
  // A failure from here on takes the copy away again: a backup said to have failed leaves none.
  std::optional<Unsettled> left;
  if (Settling(pending).Complete(why, toUser, &left)) return true;
  return failed(left);
}

QList<Unsettled> SettleInterrupted(const QString& setName) {
  RemoveUnfinishedNotes(setName);
  ModCommon::RemoveUnfinishedSave(ListPath(setName));
  ModCommon::RemoveUnfinishedSave(BackFolder(setName) + WorkbookName(setName));
  QList<Unsettled> left;
  for (const QString& note : Notes(setName)) {
    const auto pending = ReadNote(setName, note);
    if (!pending) {
      // What it named is not known, so nothing but the note itself can go.
      Note(QStringLiteral("an unreadable note of a backup: ") + note);
      QFile::remove(note);
    } else if (auto unsettled = Settling(*pending).Run()) {
      Note(QStringLiteral("a backup's note is left: ") + note + QStringLiteral(": ") + unsettled->why);
      left << *unsettled;
    }
  }
  return left;
}

void SettleInterruptedBackups() {
  const QDir back(ProgramFolder::BackFolder());
  for (const QString& set : back.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) SettleInterrupted(set);
}

}  // namespace ModBackup
