#include "admin/BackupNote.h"

#include <sys/stat.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "admin/Backup.h"
#include "data/BackupList.h"
#include "data/FileHelpers.h"
#include "data/ProgramFolder.h"
#include "data/Volumes.h"
#include "data/WorkNames.h"
#include "platform/StepPoints.h"

namespace ModBackup {
namespace {

const QByteArray kChecked = "checked";
const QByteArray kCopying = "copying";
const QByteArray kDigest = "sha1:";
const QByteArray kRoot = "root:";
const QByteArray kDrive = "drive:";
const QByteArray kLabel = "label:";

const QString kStem = QStringLiteral("DB_Back");

QString PhaseName(Phase phase) {
  switch (phase) {
    case Phase::Pending: return QStringLiteral("pending");
    case Phase::Failing: return QStringLiteral("failing");
    case Phase::Failed: break;
  }
  return QStringLiteral("failed");
}

const QRegularExpression& NoteName() {
  static const QRegularExpression name(QStringLiteral("^DB_Back(?:\\.([2-9]|[1-9][0-9]+))?\\.(pending|failing|failed)$"));
  return name;
}

// The identity notes of two releases ago named: the device and inode, which a removable drive's
// remount changes. Compared only with such a note.
QByteArray DeviceIdentity(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
  return QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino));
}

}  // namespace

QString NotePath(const QString& setName, int slot, Phase phase) {
  const QString number = slot > 1 ? QLatin1Char('.') + QString::number(slot) : QString();
  return BackFolder(setName) + QLatin1Char('/') + kStem + number + QLatin1Char('.') + PhaseName(phase);
}

std::optional<Phase> PhaseOf(const QString& notePath) {
  const auto match = NoteName().match(QFileInfo(notePath).fileName());
  if (!match.hasMatch()) return std::nullopt;
  const QString phase = match.captured(2);
  if (phase == PhaseName(Phase::Pending)) return Phase::Pending;
  return phase == PhaseName(Phase::Failing) ? Phase::Failing : Phase::Failed;
}

int SlotOf(const QString& notePath) {
  const auto match = NoteName().match(QFileInfo(notePath).fileName());
  if (!match.hasMatch()) return 0;
  return match.captured(1).isEmpty() ? 1 : match.captured(1).toInt();
}

QStringList Notes(const QString& setName) {
  const QDir folder(BackFolder(setName));
  QStringList notes;
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
    if (PhaseOf(name)) notes << folder.filePath(name);
  }
  std::sort(notes.begin(), notes.end(), [](const QString& a, const QString& b) { return SlotOf(a) < SlotOf(b); });
  return notes;
}

QString FreeNote(const QString& setName) {
  for (int slot = 1;; ++slot) {
    const bool taken = QFileInfo::exists(NotePath(setName, slot, Phase::Pending)) ||
                       QFileInfo::exists(NotePath(setName, slot, Phase::Failing)) ||
                       QFileInfo::exists(NotePath(setName, slot, Phase::Failed));
    if (!taken) return NotePath(setName, slot, Phase::Pending);
  }
}

void RemoveUnfinishedNotes(const QString& setName) {
  const QDir folder(BackFolder(setName));
  QStringList targets;
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
    // What a kill left of writing a note.
    const QString target = WorkNames::TempBesideTarget(name);
    if (!target.isEmpty() && PhaseOf(target) && !targets.contains(target)) targets << target;
  }
  for (const QString& target : targets) ModCommon::RemoveUnfinishedSave(folder.filePath(target));
}

QString NotedMountRoot(const QString& folder) {
  const QString named = Volumes::MountRoot(folder);
  const QString real = QFileInfo(folder).canonicalFilePath();
  if (real.isEmpty()) return named;
  const QString realRoot = Volumes::MountRoot(real);
  return QDir(named).relativeFilePath(folder) == QDir(realRoot).relativeFilePath(real) ? named : realRoot;
}

bool WriteNote(const Pending& pending, QString* why) {
  QByteArray state = pending.checked ? kChecked + ' ' + pending.copyId : kCopying;
  const QString root = pending.mountRoot.isEmpty() ? QString() : BackupList::LineFor(pending.mountRoot);
  state += ' ' + kRoot + root.toUtf8().toHex();
  if (!pending.drive.isEmpty()) state += ' ' + kDrive + pending.drive.toUtf8().toHex();
  if (!pending.label.isEmpty()) state += ' ' + kLabel + pending.label.toUtf8().toHex();
  // The target comes last: a path may hold line ends of its own.
  const QByteArray content =
      state + '\n' + QByteArray::number(pending.listSize) + '\n' + BackupList::LineFor(pending.target).toUtf8();
  return ModCommon::WriteWhole(pending.note, content, why);
}

std::optional<Pending> ReadNote(const QString& setName, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray content = file.readAll();
  const qsizetype first = content.indexOf('\n');
  const qsizetype second = first < 0 ? -1 : content.indexOf('\n', first + 1);
  if (second < 0) return std::nullopt;
  QList<QByteArray> state = content.left(first).split(' ');
  const QString target = QString::fromUtf8(content.mid(second + 1));
  Pending pending{setName, BackupList::PlaceOf(target), state.first() == kChecked, 0, {}, {}, {}, {}, path};
  if (!pending.checked && state.first() != kCopying) return std::nullopt;
  QString root;
  for (qsizetype i = 1; i < state.size(); ++i) {
    if (state[i].startsWith(kRoot)) {
      root = QString::fromUtf8(QByteArray::fromHex(state[i].mid(kRoot.size())));
      pending.mountRoot = root.isEmpty() ? root : BackupList::PlaceOf(root);
    } else if (state[i].startsWith(kDrive)) {
      pending.drive = QString::fromUtf8(QByteArray::fromHex(state[i].mid(kDrive.size())));
    } else if (state[i].startsWith(kLabel)) {
      pending.label = QString::fromUtf8(QByteArray::fromHex(state[i].mid(kLabel.size())));
    } else if (pending.checked && pending.copyId.isEmpty()) {
      pending.copyId = state[i];
    } else {
      return std::nullopt;
    }
  }
  bool ok = false;
  pending.listSize = content.mid(first + 1, second - first - 1).toLongLong(&ok);
  if (!ok || pending.target.isEmpty()) return std::nullopt;
  // A target in the program folder on the drive that holds the folder itself: the folder moved to
  // another drive takes it along, and the drive noted no longer holds it. Only a target's folder
  // found on the drive the program folder lies on now is taken there; one reached through a link
  // to another drive keeps the drive it was noted on.
  if (QDir::isRelativePath(target) && QDir::isAbsolutePath(root)) {
    const QString folder = QFileInfo(pending.target).absolutePath();
    if (!Volumes::IsThere(folder, pending.mountRoot, pending.drive) &&
        Volumes::IsOnDrive(folder, Volumes::DriveOf(ProgramFolder::Path()))) {
      pending.mountRoot = NotedMountRoot(folder);
      pending.drive = Volumes::DriveIdentity(folder);
      pending.label = Volumes::DriveLabel(folder);
    }
  }
  return pending;
}

qint64 ListSize(const QString& setName) {
  const QFileInfo list(ListPath(setName));
  return list.isFile() ? list.size() : 0;
}

bool IsListed(const Pending& pending) { return IsInList(pending.setName, pending.target, pending.listSize); }

bool IsInList(const QString& setName, const QString& target, qint64 from) {
  QFile list(ListPath(setName));
  if (!list.open(QIODevice::ReadOnly) || list.size() <= from || !list.seek(from)) return false;
  QList<QByteArray> added = list.readAll().split('\n');
  // Only a line with its end counts: the last piece is what follows the last one.
  added.removeLast();
  return std::any_of(added.cbegin(), added.cend(), [&target](const QByteArray& line) {
    return BackupList::Names(QString::fromUtf8(line).trimmed(), target);
  });
}

QByteArray ContentDigest(const QString& path) {
  QFile file(path);
  QCryptographicHash digest(QCryptographicHash::Sha1);
  if (!file.open(QIODevice::ReadOnly) || !digest.addData(&file)) return {};
  return kDigest + digest.result().toHex();
}

QByteArray CopyIdentity(const QString& path) {
  const QByteArray identity = ContentDigest(path);
  // A copy is read whole, which on a slow drive takes its time: tests count the readings.
  if (!identity.isEmpty()) Platform::StepDone("backup.copy read");
  return identity;
}

bool IsTheCopy(const QString& path, const QByteArray& copyId) {
  // A note of an older release names no identity: its target can only be its copy.
  if (copyId.isEmpty()) return true;
  return copyId.startsWith(kDigest) ? CopyIdentity(path) == copyId : DeviceIdentity(path) == copyId;
}

}  // namespace ModBackup
