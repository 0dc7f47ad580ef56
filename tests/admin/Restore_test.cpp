// Restoring a backup over the open year file: only the set's own backup of the same year is
// taken; the replaced file is kept; whatever stops the work leaves the old or the new year file.

#include <sys/mount.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapDelete.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapRecovery.h"
#include "admin/Backup.h"
#include "admin/BackupJournal.h"
#include "admin/Restore.h"
#include "admin/RestoreSwap.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/DbFiles.h"
#include "data/InTheWay.h"
#include "data/ProgramFolder.h"
#include "data/FileHelpers.h"
#include "data/User.h"
#include "data/WorkNames.h"
#include "platform/StepPoints.h"
#include "support/KillAtStep.h"
#include "support/PauseAtStep.h"
#include "support/SecondCopy.h"
#include "support/TemplateScripts.h"
#include "support/TempProgramFolder.h"
#include "support/TmpfsDrives.h"
#include "support/WritingChild.h"
#include "accountsets/WrapRename.h"
#include "data/Messages.h"

namespace {

const QString kRestoreQuestion = QStringLiteral("恢复成备份文件后，在当前账套内所作的更改将不被保存。确定要执行恢复吗？");
const QString kRefused = QStringLiteral("不能用所选文件恢复。");
// Said last where nothing better can be said.
const QString kChooseOther = QStringLiteral("请选择账套【演示】2009年度的其它备份。");
const QString kDone = QStringLiteral("恢复成功，请重新登录。");
// Said under kDone where the set's 2010 exists.
const QString kNextYearKept = QStringLiteral(
    "2010年度账套已经存在，它的期初余额是生成新年度账套时从当时的2009年度结转的，恢复没有改变它们。"
    "如要按恢复后的2009年度重新结转，请在2009年度使用结账时的“生成新年度账套”功能，在问到2010年度账套已经存在时选择“是”：只重新结转2010年度的期初余额，它的凭证和结账都保留。");
// Said under kDone where the set's 2008 exists.
const QString kYearBeforeCarried = QStringLiteral(
    "2009年度账套的期初余额是备份时的期初余额，它们是生成新年度账套时从当时的2008年度结转的，"
    "不随2008年度现在的期末余额而改变。如要按现在的2008年度重新结转，请在2008年度使用结账时的"
    "“生成新年度账套”功能，在问到2009年度账套已经存在时选择“是”：只重新结转2009年度的期初余额，它的凭证和结账都保留。");
const QString kSetInUse = QStringLiteral("[演示_2009.qzr]正在使用中，请重新登录后重试。");

QByteArray Digest(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The marker a file carries in its company address; "" when it cannot be read.
QString Marker(const QString& path) {
  DbConnection db;
  if (!db.Open(path)) return QString();
  const auto row = db.Query(QStringLiteral("SELECT AWI_CmpAdress FROM TBL_AccountWrapInfo"));
  return row && row->RecordCount() == 1 ? row->Value(0, 0).ToString() : QString();
}

bool Exec(DbConnection& db, const QString& sql) { return db.Execute(sql) >= 0; }

// A folder mounted at a second place as well (a bind mount): the same drive, but the system
// refuses a rename from one mount to the other as it would between drives. Mounting needs root.
class BoundFolder {
 public:
  BoundFolder(const QString& folder, const QString& at) : at_(QFile::encodeName(at)) {
    QDir().mkpath(folder);
    QDir().mkpath(at);
    bound_ = ::mount(QFile::encodeName(folder).constData(), at_.constData(), nullptr, MS_BIND, nullptr) == 0;
  }
  ~BoundFolder() {
    if (bound_) ::umount2(at_.constData(), MNT_DETACH);
  }
  BoundFolder(const BoundFolder&) = delete;
  BoundFolder& operator=(const BoundFolder&) = delete;
  bool Bound() const { return bound_; }

 private:
  QByteArray at_;
  bool bound_ = false;
};

// The file itself, whatever its name: the same after a rename, another for a copy.
ino_t Inode(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

class RestoreTest : public TempProgramFolder {
 protected:
  // The year file of 演示 2009 marked "旧"; its backup marked "新" in Back/演示/backup.bak.
  void SetUp() override {
    TempProgramFolder::SetUp();
    if (HasFatalFailure()) return;
    LogOn(ClsUser::Supervisor);
    Arrange();
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
  }

  void Arrange() {
    // Nothing of an earlier run: no kept year file, no list, no work file.
    ModCommon::DeleteFolder(PathOf(QStringLiteral("Back/演示")));
    ModCommon::DeleteFolder(PathOf(QStringLiteral("DB/演示")));
    yearFile_ = MakeSetFile(QStringLiteral("演示"), 2009);
    WriteSetState(yearFile_, 2009, SetState{});
    backup_ = PathOf(QStringLiteral("Back/演示/backup.bak"));
    ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("Back/演示"))));
    QFile::remove(backup_);
    DbConnection db;
    ASSERT_TRUE(db.Open(yearFile_));
    ASSERT_TRUE(Exec(db, QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='演示', AWI_CmpAdress='新'")));
    ASSERT_TRUE(ModBackup::CopyChecked(db, backup_));
    ASSERT_TRUE(Exec(db, QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpAdress='旧'")));
  }

  // A copy of the backup changed by `sql`, under `name` in the program folder.
  QString Variant(const QString& name, const QString& sql) const {
    const QString path = PathOf(name);
    EXPECT_TRUE(QFile::copy(backup_, path));
    DbConnection db;
    EXPECT_TRUE(db.Open(path));
    EXPECT_TRUE(Exec(db, sql)) << db.LastError().toStdString();
    return path;
  }

  // The year file's bytes once no connection holds it.
  QByteArray SettledDigest() {
    ModAccountWrap::CloseWrap();
    const QByteArray digest = Digest(yearFile_);
    EXPECT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
    return digest;
  }

  QStringList KeptFiles() const {
    return QDir(PathOf(QStringLiteral("Back/演示"))).entryList({QStringLiteral("*恢复前*.bak")}, QDir::Files);
  }
  QStringList SetFiles() const {
    return QDir(PathOf(QStringLiteral("DB/演示"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  QString yearFile_;
  QString backup_;
};

// Between a restore's two renames the year file is away and the copy that replaces it waits under
// its work name: an opening that gets that far is told a restore is under way, not that the file
// would not open.
TEST_F(RestoreTest, AnOpeningBetweenARestoresRenamesSaysARestoreIsUnderWay) {
  ModAccountWrap::CloseWrap();
  ASSERT_TRUE(QFile::rename(yearFile_, WorkNames::Restoring(yearFile_)));
  prompter.Clear();
  EXPECT_FALSE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("演示"), 2009)));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("账套【演示】正在被其它程序恢复，请在恢复完成后重试。")});
  EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
  ASSERT_TRUE(QFile::rename(WorkNames::Restoring(yearFile_), yearFile_));
}

TEST_F(RestoreTest, ANewerSchemaIsNeverTheProgramsOwn) {
  EXPECT_GT(ProgramFolder::NewestYearVersion(), 0);
  DbConnection db;
  ASSERT_TRUE(db.Open(yearFile_));
  const auto version = db.Query(QStringLiteral("PRAGMA user_version"));
  ASSERT_TRUE(version);
  EXPECT_EQ(version->Value(0, 0).ToInt(), ProgramFolder::NewestYearVersion());
}

TEST_F(RestoreTest, AnythingButTheSetsOwnBackupOfTheYearIsRefusedAndChangesNothing) {
  const QString text = PathOf(QStringLiteral("note.bak"));
  {
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("这是一个文本文件，不是备份。\n");
  }
  const QString damaged = PathOf(QStringLiteral("damaged.bak"));
  {
    ASSERT_TRUE(QFile::copy(backup_, damaged));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() * 3 / 5));
  }
  const QString otherSet = Variant(QStringLiteral("other.bak"), QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='别的账套'"));
  const QString otherYear = Variant(QStringLiteral("year.bak"), QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_KJND='2008'"));
  const QString newer = Variant(QStringLiteral("newer.bak"), QStringLiteral("PRAGMA user_version=%1").arg(ProgramFolder::NewestYearVersion() + 1));
  // Sound backups of the set and year, whose schema is not what the program's scripts make.
  const QString tenfold = Variant(QStringLiteral("trigger.bak"),
                                  QStringLiteral("CREATE TRIGGER TR_Tenfold AFTER INSERT ON TBL_BillDetail BEGIN "
                                                 "UPDATE TBL_BillDetail SET DTL_DebitAmount = DTL_DebitAmount * 10 "
                                                 "WHERE DTL_DetailId = new.DTL_DetailId; END"));
  const QString view = Variant(QStringLiteral("view.bak"), QStringLiteral("CREATE VIEW V_Lines AS SELECT * FROM TBL_BillDetail"));
  const QString table = Variant(QStringLiteral("table.bak"), QStringLiteral("CREATE TABLE TBL_Extra (X TEXT)"));
  const QString index = Variant(QStringLiteral("index.bak"), QStringLiteral("CREATE INDEX IX_Extra ON TBL_BillDetail (DTL_Explanation)"));
  const QString altered = Variant(QStringLiteral("altered.bak"), QStringLiteral("ALTER TABLE TBL_BillDetail ADD COLUMN DTL_Extra REAL"));
  const QString dropped = Variant(QStringLiteral("dropped.bak"), QStringLiteral("DROP TRIGGER TR_GLInfo_Charges"));
  const QString swapped = Variant(QStringLiteral("swapped.bak"), QStringLiteral("DROP TABLE TBL_GLICharge"));
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(swapped));
    ASSERT_TRUE(Exec(db, QStringLiteral("CREATE VIEW TBL_GLICharge AS SELECT * FROM TBL_GLInfo")));
  }
  // A sound backup whose log the system will not read (a folder in its place): no verdict on the
  // backup, so the user reads which file it is.
  const QString unreadableLog = Variant(QStringLiteral("log.bak"), QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_KJND = AWI_KJND"));
  ASSERT_TRUE(QDir().mkdir(unreadableLog + QStringLiteral("-wal")));
  // Where the file says what it is instead, the refusal says it on a second line; the last says what
  // the user can do.
  const struct {
    const char* name;
    QString file;
    QString told;
    QString remedy = kChooseOther;
  } cases[] = {
      {"a text file", text, "所选文件不是本程序的年度文件。"},
      {"a damaged copy", damaged, "所选文件已损坏，不能用来恢复。"},
      {"another set's backup", otherSet, "所选文件是账套【别的账套】的备份。"},
      {"another year's backup", otherYear, "所选文件是2008年度的备份，当前打开的是2009年度。"},
      {"a newer program's file", newer, "所选文件由较新版本的程序生成。",
       QStringLiteral("请用较新版本的程序恢复它，或选择账套【演示】2009年度的其它备份。")},
      {"no such file", PathOf(QStringLiteral("missing.bak")), ""},
      {"the year file itself", yearFile_, ""},
      {"a trigger that multiplies every line entered", tenfold, "所选文件含有本程序没有建立的触发器 TR_Tenfold。"},
      {"a view", view, "所选文件含有本程序没有建立的视图 V_Lines。"},
      {"a table", table, "所选文件含有本程序没有建立的表 TBL_Extra。"},
      {"an index", index, "所选文件含有本程序没有建立的索引 IX_Extra。"},
      {"a program table with a column added", altered, "所选文件含有定义与本程序不同的表 TBL_BillDetail。"},
      {"a program trigger dropped", dropped, "所选文件缺少本程序建立的触发器 TR_GLInfo_Charges。"},
      {"a program table swapped for a view of its name", swapped,
       "所选文件含有本程序没有建立的视图 TBL_GLICharge；"
       "缺少本程序建立的索引 IX_GLICharge_Card、索引 IX_GLICharge_Master、表 TBL_GLICharge。"},
      {"a log the system will not read", unreadableLog, InTheWay::kCannotRead + unreadableLog + QStringLiteral("-wal"),
       QStringLiteral("请确认有读取它的权限后重试，或选择账套【演示】2009年度的其它备份。")},
  };
  const QByteArray before = SettledDigest();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.Clear();
    // The window's status line, which says that a restore runs until the restore says otherwise.
    QString status = QStringLiteral("正在恢复数据，请稍候……");
    EXPECT_EQ(ModRestore::Restore(c.file, [&status](const QString& said) { status = said; }),
              ModRestore::Outcome::Refused);
    EXPECT_EQ(prompter.Texts(), QStringList{InTheWay::Under(InTheWay::Under(kRefused, c.told), c.remedy)});
    EXPECT_TRUE(status.isEmpty()) << status.toStdString();
    // The set is still the open one, and its file byte for byte what it was.
    ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
    EXPECT_EQ(SettledDigest(), before);
    EXPECT_TRUE(KeptFiles().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(yearFile_ + QStringLiteral(".restoring")));
  }
  // The log says what the refused file holds as well.
  EXPECT_TRUE(ReadLines(QStringLiteral("Logs/20090331.log")).join(u'\n').contains(QStringLiteral("触发器 TR_Tenfold")));
}

// A backup made by an older program holds what the scripts up to its version make, which the
// set's next opening brings up to date: it is restored as the program's own.
TEST_F(RestoreTest, ASoundBackupOfAnOlderVersionIsRestored) {
  for (const int version : {5, NewestTemplateVersion() - 1}) {
    SCOPED_TRACE(version);
    const QString older = PathOf(QStringLiteral("older.bak"));
    BuildFromTemplateScripts(older, version);
    {
      DbConnection db;
      ASSERT_TRUE(db.Open(older));
      ASSERT_TRUE(Exec(db, QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='演示', AWI_KJND='2009', "
                                          "AWI_CmpAdress='早'")));
    }
    prompter.Clear();
    prompter.Answer(Msg::OK);
    EXPECT_EQ(ModRestore::Restore(older), ModRestore::Outcome::Restored);
    EXPECT_EQ(prompter.Texts(), (QStringList{kRestoreQuestion, kDone}));
    EXPECT_EQ(Marker(yearFile_), QStringLiteral("早"));
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
  }
}

// Where the set's backup folder lies on the year file's drive, the year file itself is moved
// there, not a byte copied; on another drive, or mounted apart from the year file's folder (which
// refuses a rename between them), it is copied there, checked.
TEST_F(RestoreTest, TheSetsOwnBackupTakesThePlaceOfTheYearFileWhichIsKept) {
  enum class Place { YearFilesDrive, OtherDrive, MountedApart };
  const struct {
    const char* name;
    Place place;
  } cases[] = {
      {"the backup folder on the year file's drive", Place::YearFilesDrive},
      {"the backup folder on another drive", Place::OtherDrive},
      {"the backup folder a folder of the year file's drive mounted apart", Place::MountedApart},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool moved = c.place == Place::YearFilesDrive;
    std::optional<TmpfsDrives> drives;
    std::optional<BoundFolder> apart;
    if (!moved) {
      ModAccountWrap::CloseWrap();
      if (c.place == Place::OtherDrive) {
        drives.emplace(PathOf(QStringLiteral("Back/演示")), QStringList{PathOf(QStringLiteral("store"))});
        if (!drives->Ready(1) || !drives->PlugIn(0)) GTEST_SKIP() << "mounting needs root";
      } else {
        apart.emplace(PathOf(QStringLiteral("apart")), PathOf(QStringLiteral("Back/演示")));
        if (!apart->Bound()) GTEST_SKIP() << "mounting needs root";
      }
      Arrange();
      ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
    }
    const ino_t yearInode = Inode(yearFile_);
    prompter.Clear();
    prompter.Answer(Msg::OK);
    QStringList status;
    EXPECT_EQ(ModRestore::Restore(backup_, [&status](const QString& text) { status << text; }),
              ModRestore::Outcome::Restored);
    EXPECT_EQ(prompter.Texts(), (QStringList{kRestoreQuestion, kDone}));
    EXPECT_EQ(prompter.Messages().front().caption, QStringLiteral("警告"));
    EXPECT_EQ(status, (QStringList{QStringLiteral("正在恢复 . . . . . ."), QStringLiteral("恢复成功。")}));
    // The set is closed and its lock gone: the user logs on anew.
    EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(ModAccountWrap::LockFilePath(ClsWrap(QStringLiteral("演示"), 2009))));

    EXPECT_EQ(Marker(yearFile_), QStringLiteral("新"));
    const QStringList kept = KeptFiles();
    ASSERT_EQ(kept.size(), 1);
    const QString keptPath = PathOf(QStringLiteral("Back/演示/") + kept.first());
    EXPECT_EQ(Marker(keptPath), QStringLiteral("旧"));
    EXPECT_EQ(Inode(keptPath) == yearInode, moved);
    EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{ListedLine(keptPath)});
    // Nothing of the work is left beside the year file or among the backups, and the backup itself
    // is untouched.
    EXPECT_EQ(QDir(PathOf(QStringLiteral("DB/演示"))).entryList(QDir::Files), QStringList{QStringLiteral("演示_2009.qzr")});
    EXPECT_EQ(QDir(PathOf(QStringLiteral("Back/演示"))).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("DB_Back.txt"), kept.first(), QStringLiteral("backup.bak")}));
    EXPECT_EQ(Marker(backup_), QStringLiteral("新"));
    // The restored file opens as the set again.
    ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("演示"), 2009)));
    EXPECT_EQ(Database::GetValue(QStringLiteral("SELECT AWI_CmpAdress FROM TBL_AccountWrapInfo"))->ToString(),
              QStringLiteral("新"));
  }
}

// With the next year made from the year restored, the user is told that its openings stay those
// carried from the year as it was, and how they are carried again; with a year before, that the
// year restored opens as it did when backed up, whatever the year before holds now; without
// either, nothing more.
TEST_F(RestoreTest, ARestoreSaysTheNextYearsOpeningsCameFromTheYearItReplaced) {
  const QString nextYear = ProgramFolder::WrapFilePath(QStringLiteral("演示"), 2010);
  const QString yearBefore = ProgramFolder::WrapFilePath(QStringLiteral("演示"), 2008);
  struct Case {
    bool next;
    bool before;
    QString told;
  };
  const Case cases[] = {
      {true, false, kDone + u'\n' + kNextYearKept},
      {true, true, kDone + u'\n' + kYearBeforeCarried + u'\n' + kNextYearKept},
      {false, true, kDone + u'\n' + kYearBeforeCarried},
      {false, false, kDone},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told.toStdString());
    QFile::remove(nextYear);
    QFile::remove(yearBefore);
    if (c.next) {
      ASSERT_TRUE(QFile::copy(yearFile_, nextYear));
    }
    if (c.before) {
      ASSERT_TRUE(QFile::copy(yearFile_, yearBefore));
    }
    if (!first) {
      ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("演示"), 2009)));
    }
    first = false;
    prompter.Clear();
    prompter.Answer(Msg::OK);
    EXPECT_EQ(ModRestore::Restore(backup_), ModRestore::Outcome::Restored);
    const QString told = c.told;
    EXPECT_EQ(prompter.Texts().join(u'|').toStdString(), (QStringList{kRestoreQuestion, told}).join(u'|').toStdString());
    EXPECT_EQ(prompter.Messages().back().icon, Msg::Information);
  }
}

// A backup chosen on a stick, and another stick of the same label plugged in at the same mount
// point before 恢复 is pressed, holding an older backup of the same name: the restore reads nothing
// from the other stick, and the year file stays as it was.
TEST_F(RestoreTest, AFileNoLongerOnTheDriveItWasChosenOnIsNotRestored) {
  const QString drive = PathOf(QStringLiteral("usb"));
  TmpfsDrives drives(drive, {PathOf(QStringLiteral("stick1")), PathOf(QStringLiteral("stick2"))});
  if (!drives.Ready(2)) GTEST_SKIP() << "mounting needs root";
  const QString file = drive + QStringLiteral("/copy.bak");
  const QString older = Variant(QStringLiteral("older.bak"), QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpAdress='更早'"));
  ASSERT_TRUE(drives.PlugIn(1));
  ASSERT_TRUE(QFile::copy(older, file));
  ASSERT_TRUE(drives.PlugIn(0));
  ASSERT_TRUE(QFile::copy(backup_, file));
  const ModBackup::Target chosen = ModBackup::ChosenTarget(file);
  ASSERT_TRUE(drives.PlugIn(1));
  const QByteArray before = SettledDigest();

  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModRestore::Restore(chosen), ModRestore::Outcome::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("您选择的文件并不存在,请重新选择!")});
  EXPECT_EQ(SettledDigest(), before);
  EXPECT_EQ(Marker(yearFile_), QStringLiteral("旧"));
  EXPECT_EQ(KeptFiles(), QStringList{});
}

TEST_F(RestoreTest, NoAtTheWarningAndAYearFileHeldElsewhereLeaveTheFileAsItWas) {
  prompter.Answer(Msg::Cancel);
  EXPECT_EQ(ModRestore::Restore(backup_), ModRestore::Outcome::Cancelled);
  EXPECT_EQ(prompter.Texts(), QStringList{kRestoreQuestion});
  ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
  EXPECT_EQ(Marker(yearFile_), QStringLiteral("旧"));

  // Another program reading the year file: its log outlives our connection.
  DbConnection other;
  ASSERT_TRUE(other.Open(yearFile_));
  ASSERT_TRUE(other.Query(QStringLiteral("SELECT count(*) FROM TBL_Account")));
  prompter.Clear();
  prompter.Answer(Msg::OK);
  QStringList status;
  EXPECT_EQ(ModRestore::Restore(backup_, [&status](const QString& text) { status << text; }),
            ModRestore::Outcome::InUse);
  const QString inUse = QStringLiteral("账套【演示】被其它程序使用，请关闭后重试。");
  EXPECT_EQ(prompter.Texts(), (QStringList{kRestoreQuestion, inUse}));
  EXPECT_EQ(status.last(), inUse);
  // The log says what held the set: here a connection of this very process.
  const QString log = ReadLines(QStringLiteral("Logs/20090331.log")).join(u'\n');
  EXPECT_TRUE(log.contains(QStringLiteral("in use: ")) && log.contains(yearFile_ + QStringLiteral(": held by ")) &&
              log.contains(QStringLiteral("this program")))
      << log.toStdString();
  other.Close();
  // The set is open again, nothing was replaced or kept.
  ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
  EXPECT_TRUE(Database::Connection().IsOpen());
  EXPECT_EQ(Marker(yearFile_), QStringLiteral("旧"));
  EXPECT_TRUE(KeptFiles().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(yearFile_ + QStringLiteral(".restoring")));
}

// What stops a restore before its copy takes the year file's place is named under the program's
// text; the set is open again on its own file, byte for byte what it was, and nothing of the work
// is left beside it or among the backups.
TEST_F(RestoreTest, AStepThatFailsBeforeTheRenameLeavesTheYearFileAsItWas) {
  const QString note = PathOf(QStringLiteral("Back/演示/DB_Restore.pending"));
  const QString keptName = QStringLiteral("[20090331102030]演示恢复前.bak");
  const QString kept = PathOf(QStringLiteral("Back/演示/") + keptName);
  const QString keptCopy = kept + QStringLiteral(".part.new");
  const struct {
    const char* name;
    bool otherDrive;  // the set's backup folder on a drive of its own
    std::function<void()> obstruct;
    QString line;
    QStringList keptAfter;
  } cases[] = {
      {"an earlier restore's note that cannot be settled", false, [&] { EXPECT_TRUE(QDir().mkpath(note)); },
       InTheWay::kWorkFileInTheWay + note, {}},
      // Another program's file at the kept place, made once the restore has chosen that place: the
      // year file is never moved over it.
      {"a file that takes the kept place meanwhile", false,
       [&] {
         Platform::SetStepObserver([&](const char* step) {
           if (QLatin1String(step) != QLatin1String("restore.noted")) return;
           QFile file(kept);
           EXPECT_TRUE(file.open(QIODevice::WriteOnly));
           file.write("别的程序的文件");
         });
       },
       InTheWay::kTargetTaken + kept, {keptName}},
      {"a work file in the way of the kept copy on another drive", true,
       [&] { EXPECT_TRUE(QDir().mkpath(keptCopy)); }, InTheWay::kWorkFileInTheWay + keptCopy, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModAccountWrap::CloseWrap();
    std::optional<TmpfsDrives> drives;
    if (c.otherDrive) {
      drives.emplace(PathOf(QStringLiteral("Back/演示")), QStringList{PathOf(QStringLiteral("store"))});
      if (!drives->Ready(1) || !drives->PlugIn(0)) GTEST_SKIP() << "mounting needs root";
    }
    Arrange();
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
    const QByteArray before = SettledDigest();
    prompter.Clear();
    prompter.Answer(Msg::OK);
    c.obstruct();
    EXPECT_EQ(ModRestore::Restore(backup_), ModRestore::Outcome::Failed);
    Platform::SetStepObserver({});
    EXPECT_EQ(prompter.Texts(), (QStringList{kRestoreQuestion, QStringLiteral("恢复失败，请重试。\n") + c.line}));
    // The set is open again on its own file, byte for byte what it was.
    ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
    EXPECT_TRUE(Database::Connection().IsOpen());
    EXPECT_EQ(SettledDigest(), before);
    EXPECT_EQ(QDir(PathOf(QStringLiteral("DB/演示"))).entryList({QStringLiteral("*.restoring*")}, QDir::Files),
              QStringList{});
    EXPECT_EQ(KeptFiles(), c.keptAfter);
    if (!c.keptAfter.isEmpty()) {
      EXPECT_EQ(Digest(kept), QCryptographicHash::hash("别的程序的文件", QCryptographicHash::Sha256));
    }
    EXPECT_FALSE(QFileInfo(note).isFile());
    EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{});
  }
}

TEST_F(RestoreTest, AKillBetweenTheStepsLeavesTheOldOrTheNewYearFile) {
  ModAccountWrap::CloseWrap();
  const ClsWrap wrap(QStringLiteral("演示"), 2009);
  QString reached;
  QStringList settling;  // the steps of the start's settling it was killed at
  const QStringList steps = KillTheWorkAndItsSettling(
      [&] {
        ModAccountWrap::CloseWrap();
        Arrange();
      },
      [&] {
        prompter.Answer(Msg::OK);
        if (!ModAccountWrap::OpenWrap(wrap)) return;
        ModRestore::Restore(backup_);
      },
      [] { ModAccountWrap::SettleInterruptedWork(); },
      [&](const QString& what) {
        SCOPED_TRACE(what.toStdString());
        // Looked at before anything opens the year file again.
        const QStringList files = SetFiles();
        // A restart finds a whole year file, old or new, and it passes the checks.
        const QString marker = Marker(yearFile_);
        EXPECT_TRUE(marker == QStringLiteral("旧") || marker == QStringLiteral("新")) << marker.toStdString();
        EXPECT_EQ(WhyUnsound(yearFile_), QString());
        reached = marker;
        // The start takes away the copies the restore was making and the lock it held. Beside the
        // old year file its own log may stay; beside the new one nothing, least of all the old one's.
        QStringList expected{QStringLiteral("演示_2009.qzr")};
        if (marker == QStringLiteral("旧")) {
          for (const QString& companion : {QStringLiteral("演示_2009.qzr-shm"), QStringLiteral("演示_2009.qzr-wal")}) {
            if (files.contains(companion)) expected << companion;
          }
        }
        EXPECT_EQ(files, expected);
        EXPECT_EQ(QDir(PathOf(QStringLiteral("Back/演示"))).entryList({QStringLiteral("*.part*")}, QDir::Files),
                  QStringList{});
        // The year file replaced is kept and listed before the new one takes its place.
        const QStringList kept = KeptFiles();
        if (marker == QStringLiteral("新")) {
          EXPECT_EQ(kept.size(), 1);
        }
        const QStringList listed = ReadLines(QStringLiteral("Back/演示/DB_Back.txt"));
        for (const QString& file : kept) {
          const QString path = PathOf(QStringLiteral("Back/演示/") + file);
          EXPECT_EQ(Marker(path), QStringLiteral("旧"));
          EXPECT_TRUE(listed.contains(ListedLine(path))) << file.toStdString();
        }
        // The restore's note is settled with the rest.
        EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("Back/演示/DB_Restore.pending"))));
        // And the set opens again.
        EXPECT_TRUE(ModAccountWrap::OpenWrap(wrap));
        ModAccountWrap::CloseWrap();
        if (what.contains(QStringLiteral(", the start killed at "))) {
          settling << what.section(QStringLiteral(", the start killed at "), 1);
        }
      });
  for (const char* step : {"restore.copied", "restore.checked", "restore.noted", "restore.kept", "restore.replaced",
                           "restore.kept listed"}) {
    EXPECT_TRUE(steps.contains(QLatin1String(step))) << step;
  }
  // The start killed while it puts the copy in place of a year file moved aside, and while it lists
  // the year file kept.
  for (const char* step : {"restore.settle: copy in place", "restore.kept listed"}) {
    EXPECT_TRUE(settling.contains(QLatin1String(step))) << step;
  }
  // Killed once the copy took the name, the new file is there; the run that finished restored it.
  EXPECT_EQ(reached, QStringLiteral("新"));
  EXPECT_EQ(Marker(yearFile_), QStringLiteral("新"));
}

// Two copies of the program on the set: one restores a backup over the year file while the other
// opens the year, saves vouchers and keeps it open until the first is done; the one that comes
// first is caught at the step where it has checked the set and not yet acted. The first holds the
// set to its end: the other is refused with the set-in-use warning and writes nothing, nothing
// either was told done is missing, the year file is whole, and the restoring copy always has its
// set again when its restore fails.
TEST_F(RestoreTest, ARestoreAndAnOpeningNeverShareTheSet) {
  const struct {
    const char* name;
    bool restoreFirst;  // the restore is caught at `step`; otherwise the saving copy is
    const char* step;
    bool noteBlocked;  // the restore then fails: an earlier restore's note cannot be settled
  } cases[] = {
      {"a restore caught after its check", true, "restore.checked", false},
      {"a restore caught with its note written", true, "restore.noted", false},
      {"a restore caught with the old year file moved aside", true, "restore.kept", false},
      {"a restore caught after its check that then fails", true, "restore.checked", true},
      {"a restore while the year is being saved into", false, "batch.written", false},
  };
  const ClsWrap wrap(QStringLiteral("演示"), 2009);
  // What the restoring copy ends with: 0 restored, 1 failed with its set open again, 2 otherwise.
  const auto restore = [&] {
    if (!ModAccountWrap::OpenWrap(wrap)) return 2;
    const ModRestore::Outcome outcome = ModRestore::Restore(backup_);
    if (outcome == ModRestore::Outcome::Restored) return 0;
    const ClsWrap* current = ModCommon::CurrentWrap();
    const bool openAgain = current && current->FullPath() == wrap.FullPath() && Database::Connection().IsOpen() &&
                           ModAccountWrap::LockOpenWrap();
    ModAccountWrap::CloseWrap();
    return outcome == ModRestore::Outcome::Failed && openAgain ? 1 : 2;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModAccountWrap::CloseWrap();
    Arrange();
    if (c.noteBlocked) {
      ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("Back/演示/DB_Restore.pending"))));
    }
    prompter.Clear();
    int restored = -1;
    int saved = 0;
    if (c.restoreFirst) {
      PausedChild first(c.step, 1500, [&] {
        prompter.Answer(Msg::OK);
        return restore();
      });
      ASSERT_TRUE(first.Reached());
      saved = OpenAndSaveVouchers(wrap, [&] { restored = first.Finish(); });
      if (restored < 0) restored = first.Finish();
      EXPECT_EQ(restored, c.noteBlocked ? 1 : 0);
      EXPECT_EQ(saved, 0);
    } else {
      PausedChild first(c.step, 1500, [] { return OpenAndSaveVouchers(ClsWrap(QStringLiteral("演示"), 2009)); });
      ASSERT_TRUE(first.Reached());
      restored = restore();
      saved = first.Finish();
      EXPECT_EQ(restored, 2);
      EXPECT_EQ(saved, kSecondCopyVouchers);
    }
    EXPECT_EQ(prompter.Texts(), QStringList{kSetInUse});
    EXPECT_EQ(Marker(yearFile_), restored == 0 ? QStringLiteral("新") : QStringLiteral("旧"));
    EXPECT_EQ(VoucherCount(yearFile_), saved);
    EXPECT_EQ(WhyUnsound(yearFile_), QString());
    // No log, lock or work file is left beside the year file, and the set opens again.
    EXPECT_EQ(SetFiles(), QStringList{QStringLiteral("演示_2009.qzr")});
    EXPECT_TRUE(ModAccountWrap::OpenWrap(wrap));
    ModAccountWrap::CloseWrap();
  }
}

// The restore said done while its list could not take the kept file's line (a folder in the list's
// place, as a full disk refuses it), and the user deletes that year: the note left behind only lists,
// so the next start neither brings the deleted year back nor takes the kept file from the backups.
TEST_F(RestoreTest, ANoteLeftAfterTheRestoreNeverBringsBackAYearDeletedSince) {
  MakeSetFile(QStringLiteral("演示"), 2010);
  const QString list = PathOf(QStringLiteral("Back/演示/DB_Back.txt"));
  ASSERT_TRUE(QDir().mkpath(list));
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModRestore::Restore(backup_), ModRestore::Outcome::Restored);
  EXPECT_EQ(prompter.Texts(), (QStringList{kRestoreQuestion, kDone + u'\n' + kNextYearKept}));
  const QStringList kept = KeptFiles();
  ASSERT_EQ(kept.size(), 1);
  EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("Back/演示/DB_Restore.pending"))));

  prompter.Clear();
  prompter.Answer(Msg::Yes);
  EXPECT_EQ(ModAccountWrap::DeleteWrap(ClsWrap(QStringLiteral("演示"), 2009)), ModAccountWrap::DeleteResult::YearDeleted);
  EXPECT_FALSE(QFileInfo::exists(yearFile_));
  ASSERT_TRUE(QDir().rmdir(list));
  ModAccountWrap::SettleInterruptedWork();
  EXPECT_FALSE(QFileInfo::exists(yearFile_));
  EXPECT_EQ(KeptFiles(), kept);
  EXPECT_EQ(Marker(PathOf(QStringLiteral("Back/演示/") + kept.first())), QStringLiteral("旧"));
  EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")),
            QStringList{ListedLine(PathOf(QStringLiteral("Back/演示/") + kept.first()))});
  EXPECT_EQ(QDir(PathOf(QStringLiteral("Back/演示"))).entryList({QStringLiteral("DB_Restore.*")}, QDir::Files),
            QStringList{});
}

// A restore killed between its two renames, and the program folder found elsewhere by the next start
// (a drive mounted at another place, a home folder renamed): the note is settled there, and the year
// is the restored one. Where what it names cannot be found (the kept file taken away by hand), the
// note stays, nothing it names is taken away as a leftover, and the user is told which files.
TEST_F(RestoreTest, AKillBetweenTheRenamesIsSettledWhereverTheProgramFolderIsFound) {
  const ClsWrap wrap(QStringLiteral("演示"), 2009);
  const QString root = Root();
  const QString moved = root + QStringLiteral("-moved");
  for (const bool keptTakenAway : {false, true}) {
    SCOPED_TRACE(keptTakenAway ? "the kept file taken away" : "everything there");
    ModAccountWrap::CloseWrap();
    Arrange();
    prompter.Answer(Msg::OK);
    ASSERT_TRUE(RunKilledAtStep("restore.kept", [&] {
                  if (ModAccountWrap::OpenWrap(wrap)) ModRestore::Restore(backup_);
                }).killed);
    prompter.Clear();
    const QStringList kept = KeptFiles();
    ASSERT_EQ(kept.size(), 1);
    ASSERT_TRUE(QDir().rename(root, moved));
    ProgramFolder::SetPath(moved);
    const QString there = moved + QStringLiteral("/DB/演示/演示_2009.qzr");
    const QString keptThere = moved + QStringLiteral("/Back/演示/") + kept.first();
    const QString note = moved + QStringLiteral("/Back/演示/DB_Restore.pending");
    if (keptTakenAway) {
      ASSERT_TRUE(QFile::rename(keptThere, moved + QStringLiteral("/elsewhere.bak")));
    }
    ModAccountWrap::SettleInterruptedWork();
    ModRestore::TellUnsettledRestores();
    const QStringList files = QDir(moved + QStringLiteral("/DB/演示")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    if (!keptTakenAway) {
      EXPECT_EQ(files, QStringList{QStringLiteral("演示_2009.qzr")});
      EXPECT_EQ(Marker(there), QStringLiteral("新"));
      EXPECT_EQ(Marker(keptThere), QStringLiteral("旧"));
      QFile list(moved + QStringLiteral("/Back/演示/DB_Back.txt"));
      ASSERT_TRUE(list.open(QIODevice::ReadOnly));
      EXPECT_EQ(QString::fromUtf8(list.readAll()), QStringLiteral("Back/演示/") + kept.first() + QStringLiteral("\r\n"));
      EXPECT_FALSE(QFileInfo::exists(note));
      EXPECT_EQ(prompter.Texts(), QStringList{});
    } else {
      EXPECT_EQ(files, QStringList{QStringLiteral("演示_2009.qzr.restoring")});
      EXPECT_EQ(Marker(there + QStringLiteral(".restoring")), QStringLiteral("新"));
      EXPECT_TRUE(QFileInfo::exists(note));
      EXPECT_EQ(prompter.Texts(),
                QStringList{QStringLiteral("账套【演示】上一次的恢复没有完成，它的记录文件：") + note +
                            QStringLiteral("\n年度文件：") + there + QStringLiteral("（不存在）\n恢复的副本：") + there +
                            QStringLiteral(".restoring\n恢复前的年度文件：") + keptThere +
                            QStringLiteral("（不存在）\n请不要移动或删除这些文件，检查它们所在的文件夹后重新启动本系统。")});
      ASSERT_TRUE(QFile::rename(moved + QStringLiteral("/elsewhere.bak"), keptThere));
      ModAccountWrap::SettleInterruptedWork();
      EXPECT_EQ(Marker(there), QStringLiteral("新"));
      EXPECT_FALSE(QFileInfo::exists(note));
    }
    ProgramFolder::SetPath(root);
    ASSERT_TRUE(QDir().rename(moved, root));
  }
}

// A year file's drive with too little room for the restore's copy: the user reads that the disk is
// full and which folder, never that the backup is no backup; the year file is as it was.
TEST_F(RestoreTest, AFullDiskIsToldAsSuchAndNeverAsABadBackup) {
  ModAccountWrap::CloseWrap();
  SmallDrive drive(PathOf(QStringLiteral("DB/演示")));
  if (!drive.Ready()) GTEST_SKIP() << "mounting needs root";
  Arrange();
  ASSERT_TRUE(drive.LeaveRoom(QFileInfo(backup_).size() / 2));
  ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
  prompter.Answer(Msg::OK);
  QStringList status;
  EXPECT_EQ(ModRestore::Restore(backup_, [&status](const QString& text) { status << text; }),
            ModRestore::Outcome::Failed);
  const QString line = QStringLiteral("磁盘空间不足，无法写入文件夹：") + PathOf(QStringLiteral("DB/演示"));
  EXPECT_EQ(prompter.Texts(), QStringList{line + QStringLiteral("\n恢复失败，请释放磁盘空间后重试。")});
  EXPECT_EQ(status.last(), line);
  ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
  EXPECT_EQ(Marker(yearFile_), QStringLiteral("旧"));
  ModAccountWrap::CloseWrap();
  EXPECT_EQ(SetFiles(), QStringList{QStringLiteral("演示_2009.qzr")});
}

// The chosen file is the user's: a restore killed while it copies leaves nothing beside it.
TEST_F(RestoreTest, ARestoreWritesNothingBesideTheChosenFile) {
  const ClsWrap wrap(QStringLiteral("演示"), 2009);
  const QString folder = PathOf(QStringLiteral("chosen"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString chosen = folder + QStringLiteral("/backup.bak");
  ASSERT_TRUE(QFile::copy(backup_, chosen));
  ModAccountWrap::CloseWrap();
  prompter.Answer(Msg::OK);
  ASSERT_TRUE(RunKilledAtStep("restore.copy written", [&] {
                if (ModAccountWrap::OpenWrap(wrap)) ModRestore::Restore(chosen);
              }).killed);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("backup.bak")});
  ModAccountWrap::SettleInterruptedWork();
  EXPECT_EQ(Marker(yearFile_), QStringLiteral("旧"));
  // And one that runs to its end.
  ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
  prompter.Clear();
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModRestore::Restore(chosen), ModRestore::Outcome::Restored);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("backup.bak")});
  EXPECT_EQ(Marker(yearFile_), QStringLiteral("新"));
}

// A copy of the backup with what a program killed in its work on it left beside it.
class LeftBesideTest : public RestoreTest {
 protected:
  // A write-ahead log with a commit that marked it "日志中", or the journal of a transaction that
  // marked it "未提交" and spilled pages of its own into the file before the kill.
  enum class Left { Log, HotJournal };

  // The backup as a copy of that program's folder holds it: the file and the log or journal beside
  // it, under chosen/, never the log's index. The set is open again.
  QString CopiedWithCompanion(Left left) {
    const QString work = PathOf(QStringLiteral("work/backup.bak"));
    const QString chosen = PathOf(QStringLiteral("chosen/backup.bak"));
    const QString companion = left == Left::Log ? QStringLiteral("-wal") : QStringLiteral("-journal");
    for (const QString& file : {work, chosen}) {
      QDir(QFileInfo(file).path()).removeRecursively();
      EXPECT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    }
    EXPECT_TRUE(QFile::copy(backup_, work));
    if (left == Left::HotJournal) {
      DbConnection db;
      EXPECT_TRUE(db.Open(work));
      EXPECT_TRUE(db.Query(QStringLiteral("PRAGMA journal_mode=DELETE")));
    }
    ModAccountWrap::CloseWrap();
    EXPECT_TRUE(RunKilledAtStep("test: written", [&] {
                  DbConnection db;
                  if (!db.Open(work)) return;
                  if (left == Left::Log) {
                    Exec(db, QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpAdress='日志中'"));
                  } else {
                    // A cache of a few pages, which a large insert overflows into the file.
                    Exec(db, QStringLiteral("PRAGMA cache_size=10"));
                    db.Begin();
                    Exec(db, QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpAdress='未提交'"));
                    Exec(db, QStringLiteral("CREATE TABLE filler(x)"));
                    Exec(db, QStringLiteral("INSERT INTO filler WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                            "SELECT i + 1 FROM n WHERE i < 300) SELECT randomblob(4000) FROM n"));
                  }
                  Platform::StepDone("test: written");
                }).killed);
    EXPECT_GT(QFileInfo(work + companion).size(), 0);
    EXPECT_TRUE(QFile::copy(work, chosen));
    EXPECT_TRUE(QFile::copy(work + companion, chosen + companion));
    EXPECT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
    return chosen;
  }
};

// The chosen file is read together with the log or journal beside it, as the engine reads them:
// the log's commits are restored, a transaction cut off is undone. A kill while it is copied and
// checked leaves nothing the start does not take away, and nothing is ever written beside the
// chosen file.
TEST_F(LeftBesideTest, TheChosenFileIsReadWithTheLogOrJournalBesideIt) {
  const ClsWrap wrap(QStringLiteral("演示"), 2009);
  const struct {
    const char* name;
    Left left;
    const char* restored;
  } cases[] = {
      {"a write-ahead log holding a commit", Left::Log, "日志中"},
      {"the hot journal of a transaction cut off", Left::HotJournal, "新"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModAccountWrap::CloseWrap();
    Arrange();
    const QString chosen = CopiedWithCompanion(c.left);
    const QDir folder(QFileInfo(chosen).path());
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_EQ(files.size(), 2);
    QList<QByteArray> digests;
    for (const QString& file : files) digests << Digest(folder.filePath(file));
    const auto unchanged = [&] {
      EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
      for (qsizetype i = 0; i < files.size(); ++i) {
        EXPECT_EQ(Digest(folder.filePath(files[i])), digests[i]) << files[i].toStdString();
      }
    };

    for (const char* step : {"still copy: copied", "restore.copy written"}) {
      SCOPED_TRACE(step);
      ModAccountWrap::CloseWrap();
      ASSERT_TRUE(RunKilledAtStep(step, [&] {
                    if (ModAccountWrap::OpenWrap(wrap)) ModRestore::Restore(chosen);
                  }).killed);
      ModAccountWrap::SettleInterruptedWork();
      EXPECT_EQ(QDir(PathOf(QStringLiteral("DB/演示"))).entryList({QStringLiteral("*.restoring*")}, QDir::Files | QDir::Hidden),
                QStringList{});
      EXPECT_EQ(Marker(yearFile_), QStringLiteral("旧"));
      unchanged();
    }

    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
    prompter.Clear();
    prompter.Answer(Msg::OK);
    EXPECT_EQ(ModRestore::Restore(chosen), ModRestore::Outcome::Restored);
    EXPECT_EQ(prompter.Texts(), (QStringList{kRestoreQuestion, kDone}));
    EXPECT_EQ(Marker(yearFile_), QString::fromUtf8(c.restored));
    EXPECT_EQ(WhyUnsound(yearFile_), QString());
    unchanged();
  }
}

// Another program writes the chosen file while it is copied: the copy is taken again until the
// files hold still through two readings, and where they never do, nothing is restored and the user
// reads which file is being written.
TEST_F(RestoreTest, AChosenFileBeingWrittenIsCopiedOnceItHoldsStill) {
  const QString chosen = PathOf(QStringLiteral("chosen.bak"));
  const struct {
    const char* name;
    int writes;  // the times the other program writes, each between a copy and its second reading
    ModRestore::Outcome outcome;
    QStringList told;
    const char* marker;
  } cases[] = {
      {"written once", 1, ModRestore::Outcome::Restored, {kRestoreQuestion, kDone}, "写入1"},
      {"written all the time", 1000, ModRestore::Outcome::Failed,
       {QStringLiteral("恢复失败，请重试。\n文件正在被其它程序写入，请在该程序关闭它之后重试：") + chosen}, "旧"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModAccountWrap::CloseWrap();
    Arrange();
    QFile::remove(chosen);
    ASSERT_TRUE(QFile::copy(backup_, chosen));
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
    int written = 0;
    Platform::SetStepObserver([&](const char* step) {
      if (QLatin1String(step) != QLatin1String("still copy: copied") || written == c.writes) return;
      DbConnection other;
      ASSERT_TRUE(other.Open(chosen));
      ++written;
      Exec(other, QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpAdress='写入%1'").arg(written));
    });
    prompter.Clear();
    prompter.Answer(Msg::OK);
    EXPECT_EQ(ModRestore::Restore(chosen), c.outcome);
    Platform::SetStepObserver({});
    EXPECT_GT(written, 0);
    EXPECT_EQ(prompter.Texts(), c.told);
    EXPECT_EQ(Marker(yearFile_), QString::fromUtf8(c.marker));
    EXPECT_EQ(QDir(PathOf(QStringLiteral("DB/演示"))).entryList({QStringLiteral("*.restoring*")}, QDir::Files | QDir::Hidden),
              QStringList{});
    if (c.outcome == ModRestore::Outcome::Failed) {
      // The set is open again on its own file.
      ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
      EXPECT_TRUE(Database::Connection().IsOpen());
    }
  }
}

// Another program, a process of its own, commits to the chosen file one transaction after another
// while the restore reads it, whichever way the file keeps its journal. Each transaction writes one
// mark into the set and over every voucher line, a megabyte of pages: a year file taken from a
// picture of the files in the middle of one would hold lines of two marks. Either the files held
// still for one reading and the year is one the writer left whole, or nothing is restored and the
// user reads which file is being written.
TEST_F(RestoreTest, AChosenFileAnotherProcessKeepsWritingIsNeverRestoredTorn) {
  const QString chosen = PathOf(QStringLiteral("chosen/chosen.bak"));
  const QString mark = QStringLiteral("(SELECT AWI_CmpAdress FROM TBL_AccountWrapInfo)");
  for (const char* mode : {"WAL", "DELETE"}) {
    SCOPED_TRACE(mode);
    ModAccountWrap::CloseWrap();
    Arrange();
    ModCommon::DeleteFolder(PathOf(QStringLiteral("chosen")));
    ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("chosen"))));
    ASSERT_TRUE(QFile::copy(backup_, chosen));
    {
      DbConnection db;
      ASSERT_TRUE(db.Open(chosen));
      ASSERT_TRUE(Exec(db, QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId, VCH_No, VCH_EnterDate) "
                                          "VALUES (1, 1, '2009-01-15')")));
      ASSERT_TRUE(Exec(db, QStringLiteral("INSERT INTO TBL_BillDetail(DTL_MasterId, DTL_AccountCode, DTL_Explanation) "
                                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                                          "SELECT 1, '1001', '' FROM n")));
      ASSERT_TRUE(db.Query(QStringLiteral("PRAGMA journal_mode=%1").arg(QLatin1String(mode))));
    }
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
    prompter.Clear();
    prompter.Answer(Msg::OK);
    ModRestore::Outcome outcome;
    {
      WritingChild other(chosen, QStringLiteral("BEGIN; UPDATE TBL_AccountWrapInfo SET AWI_CmpAdress = hex(randomblob(6)); "
                                                "UPDATE TBL_BillDetail SET DTL_Explanation = ") +
                                     mark + QStringLiteral(" || hex(randomblob(1500)); COMMIT;"));
      ASSERT_TRUE(other.Writing());
      outcome = ModRestore::Restore(chosen);
      EXPECT_GT(other.Finish(), 0);
    }
    if (outcome == ModRestore::Outcome::Restored) {
      EXPECT_EQ(prompter.Texts(), (QStringList{kRestoreQuestion, kDone}));
      EXPECT_EQ(WhyUnsound(yearFile_), QString());
      DbConnection db;
      ASSERT_TRUE(db.Open(yearFile_));
      const auto torn =
          db.Query(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE substr(DTL_Explanation, 1, 12) <> ") + mark);
      ASSERT_TRUE(torn);
      EXPECT_EQ(torn->Value(0, 0).ToInt(), 0) << "lines of another transaction than the set's mark";
    } else {
      EXPECT_EQ(outcome, ModRestore::Outcome::Failed);
      EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("恢复失败，请重试。\n") + InTheWay::kBeingWritten + chosen});
      EXPECT_EQ(Marker(yearFile_), QStringLiteral("旧"));
    }
    EXPECT_EQ(QDir(PathOf(QStringLiteral("DB/演示"))).entryList({QStringLiteral("*.restoring*")}, QDir::Files | QDir::Hidden),
              QStringList{});
  }
  ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
}

}  // namespace

namespace {

// A restore killed between its renames whose kept year file is taken away by hand before the next
// start (a folder moved, a drive swapped): its note cannot be settled and stays.
class UnsettledRestoreTest : public RestoreTest {
 protected:
  void LeaveUnsettled() {
    MakeSetFile(QStringLiteral("演示"), 2010);
    ModAccountWrap::CloseWrap();
    prompter.Answer(Msg::OK);
    ASSERT_TRUE(RunKilledAtStep("restore.kept", [&] {
                  if (ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("演示"), 2009))) ModRestore::Restore(backup_);
                }).killed);
    const QStringList kept = KeptFiles();
    ASSERT_EQ(kept.size(), 1);
    kept_ = PathOf(QStringLiteral("Back/演示/") + kept.first());
    ASSERT_TRUE(QFile::rename(kept_, PathOf(QStringLiteral("elsewhere.bak"))));
    ModAccountWrap::SettleInterruptedWork();
    ASSERT_TRUE(QFileInfo::exists(ModRestore::SwapNotePath(QStringLiteral("演示"))));
    prompter.Clear();
  }

  // The kept file back where the note names it, and the next start: the restored year in place.
  void SettleAtLast() {
    ASSERT_TRUE(QFile::rename(PathOf(QStringLiteral("elsewhere.bak")), kept_));
    ModAccountWrap::SettleInterruptedWork();
    EXPECT_EQ(Marker(yearFile_), QStringLiteral("新"));
    EXPECT_EQ(Marker(kept_), QStringLiteral("旧"));
    EXPECT_FALSE(QFileInfo::exists(ModRestore::SwapNotePath(QStringLiteral("演示"))));
  }

  QString kept_;
};

// Whatever moves the set's files (its rename, its delete) waits for the note: the files it names
// stay where it names them, and the user reads which.
TEST_F(UnsettledRestoreTest, NeitherARenameNorADeleteMovesWhatTheNoteNames) {
  LeaveUnsettled();
  const QString text = ModRestore::UnsettledSwapText(QStringLiteral("演示"));
  ASSERT_FALSE(text.isEmpty());
  const QStringList files = SetFiles();
  ASSERT_EQ(files, (QStringList{QStringLiteral("演示_2009.qzr.restoring"), QStringLiteral("演示_2010.qzr")}));

  EXPECT_FALSE(ModAccountWrap::RenameWrap(QStringLiteral("新名"), ClsWrap(QStringLiteral("演示"), 2010)));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("账套更名失败，账套仍保留原来的名称。\n") + text});
  EXPECT_EQ(SetFiles(), files);
  EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("DB/新名"))));

  prompter.Clear();
  EXPECT_EQ(ModAccountWrap::DeleteWrap(ClsWrap(QStringLiteral("演示"), 2010)), ModAccountWrap::DeleteResult::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("删除失败！\n") + text});
  EXPECT_EQ(SetFiles(), files);

  SettleAtLast();
}

}  // namespace

namespace {

// Two restores in a row, the first's kept file not listed yet (a folder in the list's place, as a
// full disk refuses it): the second lists it first, or, while the list still cannot be written,
// moves nothing and says which file keeps it.
TEST_F(RestoreTest, ASecondRestoreListsWhatTheFirstCouldNot) {
  const QString list = PathOf(QStringLiteral("Back/演示/DB_Back.txt"));
  for (const bool listFreed : {true, false}) {
    SCOPED_TRACE(listFreed ? "the list writable again" : "the list still refused");
    ModAccountWrap::CloseWrap();
    Arrange();
    ASSERT_TRUE(QDir().mkpath(list));
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
    prompter.Clear();
    prompter.Answer(Msg::OK);
    ASSERT_EQ(ModRestore::Restore(backup_), ModRestore::Outcome::Restored);
    const QStringList first = KeptFiles();
    ASSERT_EQ(first.size(), 1);
    ASSERT_TRUE(QFileInfo::exists(ModRestore::ListingNotePath(QStringLiteral("演示"))));

    const QString again = Variant(QStringLiteral("again.bak"), QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpAdress='再'"));
    if (listFreed) {
      ASSERT_TRUE(QDir().rmdir(list));
    }
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
    prompter.Clear();
    prompter.Answer(Msg::OK);
    const auto outcome = ModRestore::Restore(again);
    ModAccountWrap::CloseWrap();
    if (listFreed) {
      EXPECT_EQ(outcome, ModRestore::Outcome::Restored);
      EXPECT_EQ(Marker(yearFile_), QStringLiteral("再"));
      const QStringList kept = KeptFiles();
      ASSERT_EQ(kept.size(), 2);
      QStringList lines;
      for (const QString& file : kept) lines << ListedLine(PathOf(QStringLiteral("Back/演示/") + file));
      QStringList listed = ReadLines(QStringLiteral("Back/演示/DB_Back.txt"));
      listed.sort();
      EXPECT_EQ(listed, lines);
    } else {
      EXPECT_EQ(outcome, ModRestore::Outcome::Failed);
      EXPECT_EQ(prompter.Texts(),
                (QStringList{kRestoreQuestion, QStringLiteral("恢复失败，请重试。\n账套【演示】恢复前的年度文件还没有列为备份：") +
                                                 PathOf(QStringLiteral("Back/演示/") + first.first()) + QLatin1Char('\n') +
                                                 InTheWay::kCannotWrite + list}));
      EXPECT_EQ(Marker(yearFile_), QStringLiteral("新"));
      EXPECT_EQ(KeptFiles(), first);
      EXPECT_TRUE(QFileInfo::exists(ModRestore::ListingNotePath(QStringLiteral("演示"))));
      ASSERT_TRUE(QDir().rmdir(list));
    }
    EXPECT_EQ(SetFiles(), QStringList{QStringLiteral("演示_2009.qzr")});
    QFile::remove(again);
  }
  ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
}

}  // namespace

// A set renamed, opened under its new name and restored from a backup made under the old one, many
// times in a row: nothing the rename did may leave the set looking held by another program.

namespace {

class RenameThenRestoreTest : public SupervisorOnDemoSet {};

TEST_F(RenameThenRestoreTest, TwentyRenamesEachFollowedByARestoreOfTheRenamedSet) {
  QString name = QStringLiteral("演示");
  const QString backup = PathOf(QStringLiteral("first.bak"));
  ASSERT_TRUE(ModBackup::Backup(backup));
  ModAccountWrap::CloseWrap();
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    // The renamed set still calls itself by its first name inside: its backups are its own.
    const QString renamed = QStringLiteral("套") + QString::number(round);
    prompter.Clear();
    ASSERT_TRUE(ModAccountWrap::RenameSet(renamed, ClsWrap(name, 2009), nullptr)) << prompter.Texts().join('|').toStdString();
    name = renamed;
    ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(name, 2009))) << prompter.Texts().join('|').toStdString();
    prompter.Clear();
    prompter.Answer(Msg::OK);
    ASSERT_EQ(ModRestore::Restore(backup), ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
    EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
    // A reader that comes after the restore (the account list's timer, a window closing) finds
    // the set closed, and opens nothing of it.
    EXPECT_FALSE(Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Account")));
    EXPECT_FALSE(Database::Connection().IsOpen());
  }
}

}  // namespace

namespace {

// A set closed at 重新登录 (or at any close) leaves nothing for a late reader to open: a timer or a
// window on its way out that reads afterwards found the year file by its old name and opened it
// again, without the set's lock, and a rename or restore of that set then met the file held.
TEST_F(RenameThenRestoreTest, AClosedSetIsNotOpenedAgainByALateReader) {
  const QString yearFile = ModCommon::CurrentWrap()->FullPath();
  ModAccountWrap::CloseWrap();
  EXPECT_FALSE(Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Account")));
  EXPECT_FALSE(Database::Connection().IsOpen());
  EXPECT_FALSE(DbFiles::HasCompanions(yearFile));
}

}  // namespace
