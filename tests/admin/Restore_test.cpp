// Restoring a backup over the open year file: only the set's own backup of the same year is
// taken; the replaced file is kept; whatever stops the work leaves the old or the new year file.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapRecovery.h"
#include "admin/Backup.h"
#include "admin/Restore.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/InTheWay.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "support/KillAtStep.h"
#include "support/TempProgramFolder.h"

namespace {

const QString kRestoreQuestion = QStringLiteral("恢复成备份文件后，在当前账套内所作的更改将不被保存。确定要执行恢复吗？");
const QString kRefused = QStringLiteral("不是有效的备份文件？");
const QString kDone = QStringLiteral("恢复成功，请重新登录。");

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

  QString yearFile_;
  QString backup_;
};

TEST_F(RestoreTest, ANewerSchemaIsNeverTheProgramsOwn) {
  EXPECT_GT(ModRestore::NewestSchemaVersion(), 0);
  DbConnection db;
  ASSERT_TRUE(db.Open(yearFile_));
  const auto version = db.Query(QStringLiteral("PRAGMA user_version"));
  ASSERT_TRUE(version);
  EXPECT_EQ(version->Value(0, 0).ToInt(), ModRestore::NewestSchemaVersion());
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
  const QString newer = Variant(QStringLiteral("newer.bak"), QStringLiteral("PRAGMA user_version=%1").arg(ModRestore::NewestSchemaVersion() + 1));
  // Where the file says what it is instead, the refusal says it on a second line.
  const struct {
    const char* name;
    QString file;
    const char* told;
  } cases[] = {
      {"a text file", text, ""},
      {"a damaged copy", damaged, ""},
      {"another set's backup", otherSet, "所选文件是账套【别的账套】的备份。"},
      {"another year's backup", otherYear, "所选文件是2008年度的备份，当前打开的是2009年度。"},
      {"a newer program's file", newer, "所选文件由较新版本的程序生成。"},
      {"no such file", PathOf(QStringLiteral("missing.bak")), ""},
      {"the year file itself", yearFile_, ""},
  };
  const QByteArray before = SettledDigest();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.Clear();
    // The window's status line, which says that a restore runs until the restore says otherwise.
    QString status = QStringLiteral("正在恢复数据，请稍候……");
    EXPECT_EQ(ModRestore::Restore(c.file, [&status](const QString& said) { status = said; }),
              ModRestore::Outcome::Refused);
    EXPECT_EQ(prompter.Texts(), QStringList{InTheWay::Under(kRefused, QString::fromUtf8(c.told))});
    EXPECT_TRUE(status.isEmpty()) << status.toStdString();
    // The set is still the open one, and its file byte for byte what it was.
    ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
    EXPECT_EQ(SettledDigest(), before);
    EXPECT_TRUE(KeptFiles().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(yearFile_ + QStringLiteral(".restoring")));
  }
}

TEST_F(RestoreTest, TheSetsOwnBackupTakesThePlaceOfTheYearFileWhichIsKept) {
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
  EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{keptPath + QLatin1Char('\r')});
  // Nothing of the work is left beside the year file, and the backup itself is untouched.
  EXPECT_EQ(QDir(PathOf(QStringLiteral("DB/演示"))).entryList(QDir::Files), QStringList{QStringLiteral("演示_2009.qzr")});
  EXPECT_EQ(Marker(backup_), QStringLiteral("新"));
  // The restored file opens as the set again.
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("演示"), 2009)));
  EXPECT_EQ(Database::GetValue(QStringLiteral("SELECT AWI_CmpAdress FROM TBL_AccountWrapInfo"))->ToString(),
            QStringLiteral("新"));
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
  other.Close();
  // The set is open again, nothing was replaced or kept.
  ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
  EXPECT_TRUE(Database::Connection().IsOpen());
  EXPECT_EQ(Marker(yearFile_), QStringLiteral("旧"));
  EXPECT_TRUE(KeptFiles().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(yearFile_ + QStringLiteral(".restoring")));
}

TEST_F(RestoreTest, AStepThatFailsBeforeTheRenameLeavesTheYearFileAsItWas) {
  // The replaced file cannot be kept: a folder stands where its copy is built.
  const QString inTheWay = PathOf(QStringLiteral("Back/演示/[20090331102030]演示恢复前.bak.part.new"));
  ASSERT_TRUE(QDir().mkpath(inTheWay));
  const QByteArray before = SettledDigest();
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModRestore::Restore(backup_), ModRestore::Outcome::Failed);
  // What stops it is named, under the program's text.
  EXPECT_EQ(prompter.Texts(),
            (QStringList{kRestoreQuestion, QStringLiteral("恢复失败，请重试。\n目标位置已有同名的工作文件：") + inTheWay}));
  // The set is open again on its own file, byte for byte what it was.
  ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
  EXPECT_TRUE(Database::Connection().IsOpen());
  EXPECT_EQ(SettledDigest(), before);
  EXPECT_EQ(QDir(PathOf(QStringLiteral("DB/演示"))).entryList({QStringLiteral("*.restoring*")}, QDir::Files),
            QStringList{});
}

TEST_F(RestoreTest, AKillBetweenTheStepsLeavesTheOldOrTheNewYearFile) {
  ModAccountWrap::CloseWrap();
  QString reached;
  const QStringList steps = KillAtEveryStep(
      [&] {
        ModAccountWrap::CloseWrap();
        Arrange();
        prompter.Clear();
        prompter.Answer(Msg::OK);
      },
      [] {
        if (!OpenAsCurrentSet(QStringLiteral("演示"), 2009)) return;
        ModRestore::Restore(QStringLiteral("Back/演示/backup.bak").prepend(ProgramFolder::Path() + QLatin1Char('/')));
      },
      [&](const QString& step) {
        SCOPED_TRACE(step.toStdString());
        // A restart finds a whole year file, old or new, and it passes the check.
        const QString marker = Marker(yearFile_);
        EXPECT_TRUE(marker == QStringLiteral("旧") || marker == QStringLiteral("新")) << marker.toStdString();
        EXPECT_TRUE(ModBackup::IsSoundDatabase(yearFile_));
        reached = marker;
        // The start takes away the copies the restore was making, and leaves the year file be.
        ModAccountWrap::SettleInterruptedWork();
        EXPECT_EQ(Marker(yearFile_), marker);
        EXPECT_EQ(QDir(PathOf(QStringLiteral("DB/演示"))).entryList({QStringLiteral("*.restoring*")}, QDir::Files),
                  QStringList{});
        EXPECT_EQ(QDir(PathOf(QStringLiteral("Back/演示"))).entryList({QStringLiteral("*.part*")}, QDir::Files),
                  QStringList{});
      });
  EXPECT_TRUE(steps.contains(QStringLiteral("restore.copied")));
  EXPECT_TRUE(steps.contains(QStringLiteral("restore.kept")));
  EXPECT_TRUE(steps.contains(QStringLiteral("restore.replaced")));
  // Killed once the copy took the name, the new file is there; the run that finished restored it.
  EXPECT_EQ(reached, QStringLiteral("新"));
  EXPECT_EQ(Marker(yearFile_), QStringLiteral("新"));
}

}  // namespace
