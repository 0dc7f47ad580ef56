// A year file holding what the program's scripts never made (a trigger, a view, an index of somebody
// else's, a table of the program changed), put there by another tool: the restore and the import
// refuse every copy of it, so no backup, kept copy or export is ever made of it as though it were
// sound. The user reads which file, what differs and what can be done, and once the change is undone
// the year backs up and restores as any other.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include "accountsets/AccountWrap.h"
#include "accountsets/NewYear.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapRecovery.h"
#include "admin/Backup.h"
#include "admin/BackupNote.h"
#include "admin/Restore.h"
#include "admin/SetTransfer.h"
#include "data/DbConnection.h"
#include "data/FileHelpers.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "data/YearSchema.h"
#include "platform/StepPoints.h"
#include "support/AccountSetFolder.h"
#include "support/DamagedFiles.h"
#include "support/KillAtStep.h"
#include "support/TempProgramFolder.h"
#include "support/TmpfsDrives.h"

namespace {

// What another tool does to the year, how it is undone, and what the program says differs.
struct SchemaChange {
  const char* name;
  const char* made;
  const char* undone;
  const char* differs;
};

const SchemaChange kSchemaChanges[] = {
    {"a trigger that multiplies every line entered",
     "CREATE TRIGGER TR_Tenfold AFTER INSERT ON TBL_BillDetail BEGIN UPDATE TBL_BillDetail SET "
     "DTL_DebitAmount = DTL_DebitAmount * 10 WHERE DTL_DetailId = new.DTL_DetailId; END",
     "DROP TRIGGER TR_Tenfold", "含有本程序没有建立的触发器 TR_Tenfold。"},
    {"a view", "CREATE VIEW V_Lines AS SELECT * FROM TBL_BillDetail", "DROP VIEW V_Lines",
     "含有本程序没有建立的视图 V_Lines。"},
    {"an index", "CREATE INDEX IX_Extra ON TBL_BillDetail (DTL_Explanation)", "DROP INDEX IX_Extra",
     "含有本程序没有建立的索引 IX_Extra。"},
    {"a column added to a table of the program", "ALTER TABLE TBL_BillDetail ADD COLUMN DTL_Extra REAL",
     "ALTER TABLE TBL_BillDetail DROP COLUMN DTL_Extra", "含有定义与本程序不同的表 TBL_BillDetail。"},
};

const QString kOrRestored = QStringLiteral("，或由“管理员”、“审核员”或“主管”在“恢复”页恢复");
const QString kRestoreAsked = QStringLiteral("恢复成备份文件后，在当前账套内所作的更改将不被保存。确定要执行恢复吗？");

// The change made through a connection of its own, as another tool makes it.
void MakeChange(const QString& yearFile, const char* sql) {
  DbConnection db;
  ASSERT_TRUE(db.Open(yearFile)) << db.LastError().toStdString();
  ASSERT_GE(db.Execute(QString::fromUtf8(sql)), 0) << db.LastError().toStdString();
}

// What differs from the program's schema in the file; "" where nothing does.
QString DifferenceIn(const QString& path) {
  DbConnection db;
  if (!db.Open(path)) return QStringLiteral("<cannot open>");
  QString notOwn;
  YearSchema::IsOwn(db, QString(), nullptr, &notOwn);
  return notOwn;
}

QStringList SchemaAndRowsOf(const QString& path) {
  DbConnection db;
  if (!db.Open(path)) return {QStringLiteral("cannot open: ") + db.LastError()};
  QStringList all;
  const auto objects = db.Query(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
  if (!objects) return {QStringLiteral("unreadable: ") + db.LastError()};
  for (int o = 0; o < objects->RecordCount(); ++o) {
    all << objects->Value(o, 0).ToString() + QLatin1Char('|') + objects->Value(o, 1).ToString() + QLatin1Char('|') +
               objects->Value(o, 2).ToString();
    if (objects->Value(o, 0).ToString() != QLatin1String("table")) continue;
    const auto rows = db.Query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(objects->Value(o, 1).ToString()));
    if (!rows) return {QStringLiteral("unreadable: ") + db.LastError()};
    for (int r = 0; r < rows->RecordCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < rows->FieldCount(); ++c) cells << rows->Value(r, c).ToString();
      all << cells.join(QLatin1Char('|'));
    }
  }
  return all;
}

// Every file below `root`, relative to it.
QStringList EveryFileBelow(const QString& root) {
  QStringList found;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) found << QDir(root).relativeFilePath(it.next());
  found.sort();
  return found;
}

class NotOwnYearTest : public SupervisorOnDemoSet {
 protected:
  void SetUp() override {
    SupervisorOnDemoSet::SetUp();
    if (HasFatalFailure()) return;
    yearFile_ = ModCommon::CurrentWrap()->FullPath();
    // The set's name inside, by which a year restored unopened knows its backups.
    MakeChange(yearFile_, "UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='演示'");
  }
  void TearDown() override {
    Platform::SetStepObserver({});
    SupervisorOnDemoSet::TearDown();
  }

  // What the year file holds, read through a connection of its own: every object of its schema and
  // every row. A copy may settle the log into the file, which changes its bytes and nothing else.
  QStringList YearContent() const { return SchemaAndRowsOf(yearFile_); }

  QString Back(const QString& name) const { return PathOf(QStringLiteral("Back/演示/") + name); }
  QStringList BackFiles() const {
    return QDir(PathOf(QStringLiteral("Back/演示"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  QString yearFile_;
};

// The backup is refused before it counts: nothing is left at the target or listed, the year file is
// as it was, and the user reads the file, what differs and both ways out. Once the change is undone
// the backup is made, and it restores.
TEST_F(NotOwnYearTest, NoBackupIsMadeOfItAndOnceTheChangeIsUndoneItsBackupRestores) {
  for (const SchemaChange& c : kSchemaChanges) {
    SCOPED_TRACE(c.name);
    MakeChange(yearFile_, c.made);
    const QStringList before = YearContent();
    const QString target = Back(QStringLiteral("refused.bak"));
    QString status;
    prompter.Clear();
    EXPECT_FALSE(ModBackup::Backup(target, [&status](const QString& said) { status = said; }));
    const QString lines =
        QStringLiteral("年度文件【演示_2009.qzr】") + QString::fromUtf8(c.differs) + QStringLiteral("\n无法备份：") + yearFile_;
    EXPECT_EQ(prompter.Texts(),
              QStringList{lines + QStringLiteral("\n用它做成的备份不能用来恢复。请用改动年度文件的程序撤销这些改动后重新备份") +
                          kOrRestored + QStringLiteral("这个年度以前的备份。")});
    EXPECT_EQ(status, lines);
    EXPECT_EQ(YearContent(), before);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(EveryFileBelow(PathOf(QStringLiteral("Back"))), QStringList{});
    EXPECT_EQ(ModBackup::Notes(QStringLiteral("演示")), QStringList{});

    // The user undoes the change with the tool that made it, and backs up again.
    MakeChange(yearFile_, c.undone);
    prompter.Clear();
    const QString made = Back(QStringLiteral("undone.bak"));
    EXPECT_TRUE(ModBackup::Backup(made));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份完成。")});
    EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{ListedLine(made)});
    prompter.Clear();
    prompter.Answer(Msg::OK);
    EXPECT_EQ(ModRestore::Restore(made), ModRestore::Outcome::Restored);
    EXPECT_EQ(prompter.Texts().value(1), QStringLiteral("恢复成功，请重新登录。"));
    ModAccountWrap::CloseWrap();
    QDir(PathOf(QStringLiteral("Back"))).removeRecursively();
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
  }
}

// A restore over such a year is its remedy: the backup takes its place, and the year file replaced
// is kept apart as it stood, never listed or offered as a backup the restore would refuse; the user
// reads why and where. On both roads to the restore (the year open, or restored unopened as a year
// the chooser refuses is) and wherever the backups lie (moved aside on the year file's drive, copied
// to a drive of their own).
TEST_F(NotOwnYearTest, ARestoreOverItKeepsItApartAsItStoodNeverListed) {
  for (const bool otherDrive : {false, true}) {
    std::optional<TmpfsDrives> drives;
    if (otherDrive) {
      ModAccountWrap::CloseWrap();
      QDir(PathOf(QStringLiteral("Back/演示"))).removeRecursively();
      drives.emplace(PathOf(QStringLiteral("Back/演示")), QStringList{PathOf(QStringLiteral("store"))});
      if (!drives->Ready(1) || !drives->PlugIn(0)) GTEST_SKIP() << "mounting needs root";
      ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
    }
    const QString chosen = Back(QStringLiteral("chosen.bak"));
    ASSERT_TRUE(ModBackup::Backup(chosen));
    for (const bool unopened : {false, true}) {
      for (const SchemaChange& c : kSchemaChanges) {
        SCOPED_TRACE(std::string(c.name) + (otherDrive ? ", the backups on a drive of their own" : "") +
                     (unopened ? ", restored unopened" : ", the year open"));
        std::optional<QByteArray> before;
        if (unopened) {
          ModAccountWrap::CloseWrap();
          MakeChange(yearFile_, c.made);
          before = FileDigest(yearFile_);
        } else {
          MakeChange(yearFile_, c.made);
        }
        prompter.Clear();
        prompter.Answer(Msg::OK);
        const ModRestore::Outcome outcome =
            unopened ? ModRestore::RestoreUnopened(ClsWrap(QStringLiteral("演示"), 2009), ModBackup::ChosenTarget(chosen))
                     : ModRestore::Restore(chosen);
        EXPECT_EQ(outcome, ModRestore::Outcome::Restored);
        const QStringList apart = QDir(PathOf(QStringLiteral("Back/演示"))).entryList({QStringLiteral("*.foreign")}, QDir::Files);
        ASSERT_EQ(apart, QStringList{QStringLiteral("[20090331102030]演示恢复前结构与本程序不同.foreign")});
        const QString kept = Back(apart.first());
        EXPECT_EQ(prompter.Texts(),
                  (QStringList{kRestoreAsked, QStringLiteral("恢复成功，请重新登录。\n恢复前的年度文件") +
                                                     QString::fromUtf8(c.differs) +
                                                     QStringLiteral("\n它不能用来恢复，没有列为备份，另存为：") + kept}));
        // Kept as it stood, change and all; the year file is the backup, and only it is listed.
        if (before) {
          EXPECT_EQ(FileDigest(kept), *before);
        }
        EXPECT_TRUE(ModBackup::IsSoundDatabase(kept));
        EXPECT_EQ(DifferenceIn(kept), QString::fromUtf8(c.differs));
        EXPECT_EQ(FileDigest(yearFile_), FileDigest(chosen));
        EXPECT_EQ(BackFiles(), (QStringList{QStringLiteral("DB_Back.txt"), apart.first(), QStringLiteral("chosen.bak")}));
        EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{ListedLine(chosen)});
        QFile::remove(kept);
        ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
      }
    }
    ModAccountWrap::CloseWrap();
  }
}

// A restore over such a year killed at each of its steps, and the next start's settling killed at
// each of its own: the year file is the changed one or the backup, never neither; the changed one is
// kept apart exactly where the backup took its place, and never listed.
TEST_F(NotOwnYearTest, AKillDuringTheRestoreOverItNeverListsTheYearItReplaced) {
  const QString sound = PathOf(QStringLiteral("sound.bak"));
  ASSERT_TRUE(ModBackup::Backup(sound));
  ModAccountWrap::CloseWrap();
  const QString changed = PathOf(QStringLiteral("changed.qzr"));
  ASSERT_TRUE(QFile::copy(yearFile_, changed));
  MakeChange(changed, kSchemaChanges[0].made);
  const QString chosen = Back(QStringLiteral("chosen.bak"));
  const ClsWrap wrap(QStringLiteral("演示"), 2009);
  QStringList reached;
  const QStringList steps = KillTheWorkAndItsSettling(
      [&] {
        ModAccountWrap::CloseWrap();
        QDir(PathOf(QStringLiteral("Back/演示"))).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("Back/演示"))));
        ASSERT_TRUE(QFile::copy(sound, chosen));
        const QDir db(PathOf(QStringLiteral("DB/演示")));
        for (const QString& file : db.entryList({QStringLiteral("演示_2009*")}, QDir::Files | QDir::Hidden)) {
          QFile::remove(db.filePath(file));
        }
        ASSERT_TRUE(QFile::copy(changed, yearFile_));
      },
      [&] {
        prompter.Answer(Msg::OK);
        ModRestore::RestoreUnopened(wrap, ModBackup::ChosenTarget(chosen));
      },
      [] { ModAccountWrap::SettleInterruptedWork(); },
      [&](const QString& what) {
        SCOPED_TRACE(what.toStdString());
        const bool restored = FileDigest(yearFile_) == FileDigest(chosen);
        reached << (restored ? QStringLiteral("backup") : QStringLiteral("changed"));
        if (!restored) {
          EXPECT_EQ(FileDigest(yearFile_), FileDigest(changed));
        }
        const QStringList apart = QDir(PathOf(QStringLiteral("Back/演示"))).entryList({QStringLiteral("*.foreign")}, QDir::Files);
        EXPECT_EQ(apart.size(), restored ? 1 : 0) << apart.join(QLatin1Char(' ')).toStdString();
        for (const QString& file : apart) EXPECT_EQ(FileDigest(Back(file)), FileDigest(changed));
        EXPECT_EQ(BackFiles(), restored ? (QStringList{apart.value(0), QStringLiteral("chosen.bak")})
                                        : QStringList{QStringLiteral("chosen.bak")});
        // A kill before the year file was let go leaves the log of its last opening beside it.
        const QStringList files =
            QDir(PathOf(QStringLiteral("DB/演示"))).entryList({QStringLiteral("演示_2009*")}, QDir::Files | QDir::Hidden);
        EXPECT_TRUE(files.size() == 1 || !restored) << files.join(QLatin1Char(' ')).toStdString();
        for (const QString& file : files) {
          EXPECT_TRUE(file == QStringLiteral("演示_2009.qzr") || file.startsWith(QStringLiteral("演示_2009.qzr-")))
              << file.toStdString();
        }
      });
  for (const char* step : {"restore.checked", "restore.noted", "restore.replaced"}) {
    EXPECT_TRUE(steps.contains(QLatin1String(step))) << step;
  }
  EXPECT_TRUE(reached.contains(QStringLiteral("changed")));
  EXPECT_TRUE(reached.contains(QStringLiteral("backup")));
}

// The converter's export writes nothing while any year it would carry holds such a change, which
// the import refuses, and names each; once the change is undone it exports, and the export imports.
TEST_F(NotOwnYearTest, NoExportIsWrittenWhileAYearHoldsItAndOnceUndoneTheExportImports) {
  ModAccountWrap::CloseWrap();
  const QString other = MakeSetFile(QStringLiteral("乙"), 2009);
  for (const SchemaChange& c : kSchemaChanges) {
    SCOPED_TRACE(c.name);
    QTemporaryDir target;
    MakeChange(yearFile_, c.made);
    const QByteArray before = FileDigest(yearFile_);
    QString why;
    QString told;
    EXPECT_FALSE(ModSetTransfer::ExportData(target.path(), &why, nullptr, &told));
    EXPECT_EQ(told, QStringLiteral("年度文件【演示_2009.qzr】") + QString::fromUtf8(c.differs) +
                        QStringLiteral("\n无法导出：") + yearFile_ +
                        QStringLiteral("\n导入不接受这样的年度文件，没有导出任何文件。请用改动年度文件的程序撤销这些改动后重新导出") +
                        kOrRestored + QStringLiteral("这个年度以前的备份。"));
    EXPECT_EQ(EveryFileBelow(target.path()), QStringList{});
    EXPECT_EQ(FileDigest(yearFile_), before);

    MakeChange(yearFile_, c.undone);
    EXPECT_TRUE(ModSetTransfer::ExportData(target.path(), &why)) << why.toStdString();
    EXPECT_EQ(ModSetTransfer::ImportSets(target.path(), {QStringLiteral("演示_2009"), QStringLiteral("乙_2009")}).result,
              ModSetTransfer::ImportResult::Done);
  }
  // Two years changed are both named.
  MakeChange(yearFile_, kSchemaChanges[0].made);
  MakeChange(other, kSchemaChanges[1].made);
  QTemporaryDir target;
  QString told;
  EXPECT_FALSE(ModSetTransfer::ExportData(target.path(), nullptr, nullptr, &told));
  EXPECT_EQ(told, QStringLiteral("年度文件【乙_2009.qzr】") + QString::fromUtf8(kSchemaChanges[1].differs) +
                      QStringLiteral("\n无法导出：") + other + QStringLiteral("\n年度文件【演示_2009.qzr】") +
                      QString::fromUtf8(kSchemaChanges[0].differs) + QStringLiteral("\n无法导出：") + yearFile_ +
                      QStringLiteral("\n导入不接受这样的年度文件，没有导出任何文件。请用改动年度文件的程序撤销这些改动后重新导出") +
                      kOrRestored + QStringLiteral("这些年度以前的备份。"));
  EXPECT_EQ(EveryFileBelow(target.path()), QStringList{});
}

// A change made after the years were judged, while the sets are copied, is met in the copy: no copy
// of the changed year is written.
TEST_F(NotOwnYearTest, AChangeMadeWhileTheExportCopiesIsMetInTheCopy) {
  ModAccountWrap::CloseWrap();
  QTemporaryDir target;
  Platform::SetStepObserver([&](const char* step) {
    if (QLatin1String(step) == QLatin1String("transfer: years judged")) MakeChange(yearFile_, kSchemaChanges[0].made);
  });
  QString told;
  EXPECT_FALSE(ModSetTransfer::ExportData(target.path(), nullptr, nullptr, &told));
  EXPECT_TRUE(told.startsWith(QStringLiteral("年度文件【演示_2009.qzr】含有本程序没有建立的触发器 TR_Tenfold。\n无法导出：")))
      << told.toStdString();
  for (const QString& file : EveryFileBelow(target.path())) EXPECT_FALSE(file.startsWith(QStringLiteral("演示/"))) << file.toStdString();
}

// Making the next year again over a next year that holds such a change: the new year takes its
// place, and the year replaced is kept apart as it stood, never listed.
class NewYearOverNotOwnYear : public AccountSetFolder {
 protected:
  void SetUp() override {
    AccountSetFolder::SetUp();
    const QString old = MakeSetFile(QStringLiteral("abc"), 2009);
    SetState state;
    state.startDate = QStringLiteral("2009-01-01");
    state.closedThrough = 12;
    WriteSetState(old, 2009, state);
    ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009)));
    next_ = ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2010);
  }
  QString next_;
};

TEST_F(NewYearOverNotOwnYear, TheYearReplacedIsKeptApartAsItStoodNeverListed) {
  for (const SchemaChange& c : kSchemaChanges) {
    SCOPED_TRACE(c.name);
    const QString back = ModBackup::BackFolder(QStringLiteral("abc"));
    ModCommon::DeleteFolder(back);
    QFile::remove(next_);
    ASSERT_TRUE(ModNewYear::CreateNew(QStringLiteral("abc"), false));
    MakeChange(next_, c.made);
    const QByteArray before = FileDigest(next_);
    prompter.Clear();
    // Carried into, it is refused, naming what differs; made anew, it is kept apart.
    prompter.Answer(Msg::Yes);
    EXPECT_EQ(ModNewYear::Confirm(QStringLiteral("abc")), ModNewYear::Outcome::Refused);
    ASSERT_EQ(prompter.Texts().size(), 2);
    EXPECT_TRUE(prompter.Texts()[1].startsWith(QStringLiteral("结转失败，没有改动2010年度账套。\n数据库连接错误。\n"
                                                              "年度文件的结构与本程序建立的不同，本程序没有打开它：")))
        << prompter.Texts()[1].toStdString();
    EXPECT_EQ(FileDigest(next_), before);
    prompter.Clear();
    prompter.Answer(Msg::No);
    EXPECT_EQ(ModNewYear::Confirm(QStringLiteral("abc")), ModNewYear::Outcome::Created);
    const QStringList kept = QDir(back).entryList({QStringLiteral("*.foreign")}, QDir::Files);
    ASSERT_EQ(kept, QStringList{QStringLiteral("[20090331102030]abc_2010覆盖前结构与本程序不同.foreign")});
    const QString keptPath = QDir(back).filePath(kept.front());
    const QStringList texts = prompter.Texts();
    ASSERT_EQ(texts.size(), 2) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("已生成新年度账套，请重新登录系统。\n被覆盖的年度账套") +
                                    QString::fromUtf8(c.differs) +
                                    QStringLiteral("\n它不能用来恢复，没有列为备份，另存为：") + keptPath))
        << texts[1].toStdString();
    EXPECT_EQ(FileDigest(keptPath), before);
    // No backup: not listed, nothing else in the folder.
    EXPECT_FALSE(QFileInfo::exists(ModBackup::ListPath(QStringLiteral("abc"))));
    EXPECT_EQ(QDir(back).entryList(QDir::Files | QDir::Hidden), kept);
    EXPECT_EQ(DifferenceIn(next_), QString());
    EXPECT_EQ(Scalar(next_, QStringLiteral("SELECT AWI_KJND FROM TBL_AccountWrapInfo")), QStringLiteral("2010"));
  }
}

}  // namespace
