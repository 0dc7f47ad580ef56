// A program folder moved or copied elsewhere, and the program started on it there: the set's list
// names its backups below the program folder, so each is found there (those an older release listed
// by their whole path among them), and a backup a kill left under its note is settled there. A copy
// keeps to its own list and its own backups; the folder it was copied from is left as it was.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "admin/Backup.h"
#include "admin/BackupJournal.h"
#include "admin/BackupNote.h"
#include "admin/Restore.h"
#include "data/Database.h"
#include "data/KeptFiles.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "support/CaseNames.h"
#include "support/DamagedFiles.h"
#include "support/KillAtStep.h"
#include "support/TempProgramFolder.h"
#include "support/TmpfsDrives.h"

namespace {

const QString kCarriedSet = QStringLiteral("演示");
const QString kCarriedBackup = QStringLiteral("Back/演示/[20090331102030]演示.bak");
const QString kCarriedKept = QStringLiteral("Back/演示/[20090331102030]演示恢复前.bak");

// Every file and folder below `from` copied to `to`, as a user copies a program folder.
bool CopyWholeFolder(const QString& from, const QString& to) {
  if (!QDir().mkpath(to)) return false;
  for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
    const QString target = to + QLatin1Char('/') + entry.fileName();
    if (entry.isDir() ? !CopyWholeFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
      return false;
  }
  return true;
}

QByteArray CarriedBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

enum class Carrying { Moved, Copied };

class CarriedFolderTest : public SupervisorOnDemoSet {
 protected:
  void TearDown() override {
    ModAccountWrap::CloseWrap();
    // The fixture takes its folder away where it made it.
    if (!movedFrom_.isEmpty()) QDir().rename(There(), movedFrom_);
    SupervisorOnDemoSet::TearDown();
  }

  // The program folder at `from`, closed, moved or copied elsewhere, and the program pointed at it
  // there.
  void Carry(Carrying how, const QString& from) {
    ModAccountWrap::CloseWrap();
    ASSERT_TRUE(away_.isValid());
    if (how == Carrying::Moved) {
      ASSERT_TRUE(QDir().rename(from, There()));
      movedFrom_ = from;
    } else {
      ASSERT_TRUE(CopyWholeFolder(from, There()));
    }
    ProgramFolder::SetPath(There());
  }
  void Carry(Carrying how) { Carry(how, Root()); }

  QString There(const QString& relative = QString()) const {
    const QString folder = away_.filePath(QStringLiteral("程序"));
    return relative.isEmpty() ? folder : folder + QLatin1Char('/') + relative;
  }
  // The lines of the set's list in the folder carried.
  QStringList ListedThere() const {
    return QString::fromUtf8(CarriedBytes(There(QStringLiteral("Back/演示/DB_Back.txt"))))
        .split(u'\n', Qt::SkipEmptyParts);
  }

  QTemporaryDir away_;
  QString movedFrom_;  // where the folder moved from lay, to be put back
};

// A backup made in the program folder outside the backup folders is named below the program folder
// by its list, so that, moved, it is still among what no save may replace.
TEST_F(CarriedFolderTest, ABackupListedBelowTheFolderIsStillKeptFromBeingReplacedThere) {
  ASSERT_TRUE(ModBackup::Backup(PathOf(QStringLiteral("sound.bak"))));
  Carry(Carrying::Moved);
  if (HasFatalFailure()) return;
  EXPECT_EQ(KeptFiles::RefusalFor(There(QStringLiteral("sound.bak"))),
            QStringLiteral("所选文件是账套【演示】2009年度的备份，不能用别的文件替换它：\n") +
                There(QStringLiteral("sound.bak")) + QStringLiteral("\n请选择其它位置。"));
}

struct CarryCase {
  const char* what;
  Carrying how;
  bool olderList;  // the list written by an older release, every backup by its whole path
};

void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.what; }

class CarriedFolder : public CarriedFolderTest, public ::testing::WithParamInterface<CarryCase> {};

// The damaged year's backup is named where it lies now and restores the year; the year it replaces
// next is kept and listed below the program folder, and a backup made again under its name is
// listed once, the older list's whole path of it taken out.
TEST_P(CarriedFolder, FindsTheDamagedYearsBackupAndListsEachFileOnce) {
  const CarryCase& c = GetParam();
  ASSERT_TRUE(ModBackup::Backup(PathOf(kCarriedBackup)));
  const QByteArray sound = CarriedBytes(PathOf(kCarriedBackup));
  if (c.olderList) {
    QFile list(PathOf(QStringLiteral("Back/演示/DB_Back.txt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    list.write((PathOf(kCarriedBackup) + QStringLiteral("\r\n")).toUtf8());
  }
  const QByteArray listBefore = CarriedBytes(PathOf(QStringLiteral("Back/演示/DB_Back.txt")));
  Carry(c.how);
  if (HasFatalFailure()) return;
  const QString yearFile = There(QStringLiteral("DB/演示/演示_2009.qzr"));
  // Damaged under the open set: a year found damaged at its open is not opened at all. The damage
  // is folded into the file: a log beside a year found damaged holds a restore up until the user
  // moves it away.
  ASSERT_TRUE(OpenAsCurrentSet(kCarriedSet, 2009));
  Database::CloseConnection();
  DamageKindIndex(yearFile);

  prompter.Clear();
  EXPECT_FALSE(ModBackup::Backup(There(QStringLiteral("Back/演示/damaged.bak"))));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("年度文件已损坏，无法备份：") + yearFile +
                                          QStringLiteral("\n请在“恢复”页恢复最近的备份：") + There(kCarriedBackup)});
  prompter.Clear();
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModRestore::Restore(There(kCarriedBackup)), ModRestore::Outcome::Restored)
      << prompter.Texts().join(u'|').toStdString();
  EXPECT_EQ(CarriedBytes(yearFile), sound);

  // The sound year replaced in turn is kept and listed, and the backup made again is listed once.
  ASSERT_TRUE(OpenAsCurrentSet(kCarriedSet, 2009));
  prompter.Clear();
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModRestore::Restore(There(kCarriedBackup)), ModRestore::Outcome::Restored)
      << prompter.Texts().join(u'|').toStdString();
  ASSERT_TRUE(QFileInfo::exists(There(kCarriedKept)));
  ASSERT_TRUE(OpenAsCurrentSet(kCarriedSet, 2009));
  EXPECT_TRUE(ModBackup::Backup(There(kCarriedBackup)));
  EXPECT_EQ(ListedThere(), (QStringList{kCarriedKept + u'\r', kCarriedBackup + u'\r'}));
  // A copy leaves the folder it was copied from as it was.
  if (c.how == Carrying::Copied) {
    EXPECT_EQ(CarriedBytes(PathOf(QStringLiteral("Back/演示/DB_Back.txt"))), listBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, CarriedFolder,
                         ::testing::Values(CarryCase{"moved", Carrying::Moved, false},
                                           CarryCase{"copied", Carrying::Copied, false},
                                           CarryCase{"moved with an older list", Carrying::Moved, true},
                                           CarryCase{"copied with an older list", Carrying::Copied, true}),
                         [](const auto& info) { return CaseNames::Readable(info.param.what, info.index); });

struct KilledCarryCase {
  const char* what;
  Carrying how;
  const char* step;  // where the backup was killed
  bool listed;       // the backup is finished by the next start, else taken away
};

void PrintTo(const KilledCarryCase& c, std::ostream* os) { *os << c.what; }

class KilledThenCarried : public CarriedFolderTest, public ::testing::WithParamInterface<KilledCarryCase> {};

// A backup killed under its note, the program folder carried away before the next start: that start
// settles the note in the folder it finds, finishing the backup there or taking it away, and lists it
// below the program folder; nothing is written in the folder it was copied from.
TEST_P(KilledThenCarried, TheNextStartSettlesTheBackupThere) {
  const KilledCarryCase& c = GetParam();
  ModAccountWrap::CloseWrap();
  ASSERT_TRUE(RunKilledAtStep(c.step, [this] {
                if (OpenAsCurrentSet(kCarriedSet, 2009)) ModBackup::Backup(PathOf(kCarriedBackup));
              }).killed);
  const QStringList leftBehind =
      QDir(PathOf(QStringLiteral("Back/演示"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  Carry(c.how);
  if (HasFatalFailure()) return;
  ModBackup::SettleInterruptedBackups();
  EXPECT_EQ(ModBackup::Notes(kCarriedSet), QStringList{});
  const QStringList files = QDir(There(QStringLiteral("Back/演示"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  if (c.listed) {
    EXPECT_EQ(files, (QStringList{QStringLiteral("DB_Back.txt"), QFileInfo(kCarriedBackup).fileName()}));
    EXPECT_EQ(ListedThere(), QStringList{kCarriedBackup + u'\r'});
  } else {
    EXPECT_EQ(files, QStringList{});
  }
  if (c.how == Carrying::Copied) {
    EXPECT_EQ(QDir(PathOf(QStringLiteral("Back/演示"))).entryList(QDir::Files | QDir::Hidden, QDir::Name), leftBehind);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, KilledThenCarried,
    ::testing::Values(KilledCarryCase{"moved, killed as begun", Carrying::Moved, "backup.begun", false},
                      KilledCarryCase{"moved, killed once checked", Carrying::Moved, "backup.noted", true},
                      KilledCarryCase{"moved, killed once placed", Carrying::Moved, "backup.placed", true},
                      KilledCarryCase{"copied, killed once checked", Carrying::Copied, "backup.noted", true}),
    [](const auto& info) { return CaseNames::Readable(info.param.what, info.index); });

// The program folder on a drive of its own, copied to another disk while a backup's note waits, and
// the drive taken out: the note's target in the program folder is taken on the disk the folder lies
// on now, not waited for on the drive it was noted on.
TEST_F(CarriedFolderTest, ANoteIsSettledOnTheDiskTheFolderIsCopiedTo) {
  TmpfsDrives drives(PathOf(QStringLiteral("usb")), {PathOf(QStringLiteral("store"))});
  if (!drives.Ready(1) || !drives.PlugIn(0)) GTEST_SKIP() << "mounting needs root";
  ModAccountWrap::CloseWrap();
  const QString onDrive = PathOf(QStringLiteral("usb/程序"));
  ProgramFolder::SetPath(onDrive);
  QString error;
  ASSERT_TRUE(ProgramFolder::Prepare(&error)) << error.toStdString();
  ASSERT_TRUE(OpenDemoSet());
  ModAccountWrap::CloseWrap();
  const QString target = onDrive + QLatin1Char('/') + kCarriedBackup;
  ASSERT_TRUE(RunKilledAtStep("backup.noted", [&target] {
                if (OpenAsCurrentSet(kCarriedSet, 2009)) ModBackup::Backup(target);
              }).killed);
  Carry(Carrying::Copied, onDrive);
  if (HasFatalFailure()) return;
  drives.PullOut();
  ModBackup::SettleInterruptedBackups();
  EXPECT_EQ(ModBackup::Notes(kCarriedSet), QStringList{});
  EXPECT_TRUE(QFileInfo(There(kCarriedBackup)).isFile());
  EXPECT_EQ(ListedThere(), QStringList{kCarriedBackup + u'\r'});
}

}  // namespace
