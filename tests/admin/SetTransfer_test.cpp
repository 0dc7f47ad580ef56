// Set folders carried out of the data folder and back: which folder a year file's stem names,
// what is copied and what stays, sets in use, and what a copy cut short leaves.

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "accountsets/FormerNames.h"
#include "accountsets/WrapDelete.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapRecovery.h"
#include "admin/Backup.h"
#include "admin/Restore.h"
#include "admin/SetTransfer.h"
#include "data/Messages.h"
#include "data/User.h"
#include "data/DbConnection.h"
#include "data/FileHelpers.h"
#include "data/ProgramFolder.h"
#include "platform/StepPoints.h"
#include "support/KillAtStep.h"
#include "support/OpenSet.h"
#include "support/PauseAtStep.h"
#include "support/SecondCopy.h"
#include "support/TempProgramFolder.h"
#include "support/TmpfsDrives.h"

namespace {

using ModSetTransfer::ImportResult;

class SetTransferTest : public TempProgramFolder {
 protected:
  static void SetMark(const QString& path, const QString& mark) {
    DbConnection db;
    ASSERT_TRUE(db.Open(path)) << db.LastError().toStdString();
    ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpName=?"), {mark}), 0);
  }
  // The mark of a year file, "<cannot open>" or "<damaged>" when it is no sound database.
  static QString Mark(const QString& path) {
    DbConnection db;
    if (!QFileInfo::exists(path) || !db.Open(path)) return QStringLiteral("<cannot open>");
    const auto check = db.Query(QStringLiteral("PRAGMA integrity_check"));
    if (!check || check->Value(0, 0).ToString() != QStringLiteral("ok")) return QStringLiteral("<damaged>");
    const auto rows = db.Query(QStringLiteral("SELECT AWI_CmpName FROM TBL_AccountWrapInfo"));
    return rows && rows->RecordCount() == 1 ? rows->Value(0, 0).ToString() : QStringLiteral("<no row>");
  }
  static void WriteText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
  }
  static QByteArray ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  static std::string Digest(const QString& path) {
    return QCryptographicHash::hash(ReadText(path), QCryptographicHash::Sha256).toHex().toStdString();
  }
  // Every file and folder below `root`, relative to it.
  static QStringList FilesIn(const QString& root) {
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) found << QDir(root).relativeFilePath(it.next());
    found.sort();
    return found;
  }
  // A year file of the set in `folder`/<set>/, made from the template and marked.
  void MakeExported(const QString& folder, const QString& set, int year, const QString& mark) const {
    const QString made = MakeSetFile(QStringLiteral("zz"), year);
    SetMark(made, mark);
    QDir().mkpath(folder + QLatin1Char('/') + set);
    const QString target = folder + QLatin1Char('/') + set + QLatin1Char('/') + set + QLatin1Char('_') +
                           QString::number(year) + QStringLiteral(".qzr");
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(made, target));
    QDir(ProgramFolder::WrapFolder(QStringLiteral("zz"))).removeRecursively();
  }
  // Says inside the year file which set it belongs to: its name and identity ("" for none).
  static void SetSetOf(const QString& path, const QString& name, const QString& id) {
    DbConnection db;
    ASSERT_TRUE(db.Open(path)) << db.LastError().toStdString();
    ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName=?, AWI_SetId=?"), {name, id}),
              0)
        << db.LastError().toStdString();
  }
  // The set's year file in the data folder, marked.
  QString MakeLocal(const QString& set, int year, const QString& mark) const {
    const QString path = MakeSetFile(set, year);
    SetMark(path, mark);
    return path;
  }

  QTemporaryDir source;

  // The import of 演示 in another process, caught at `step`, while this one opens `wrap` and saves
  // vouchers: how the import ended (0 when done) and how many vouchers were saved.
  std::pair<int, int> ImportCaughtWhileSaving(const char* step, const ClsWrap& wrap) {
    PausedChild importer(step, 1500, [this] {
      return ModSetTransfer::ImportSets(source.path(), {QStringLiteral("演示_2009")}).result == ImportResult::Done ? 0 : 1;
    });
    if (!importer.Reached()) {
      ADD_FAILURE() << "the import never reached " << step;
      return {-1, -1};
    }
    int imported = -1;
    const int saved = OpenAndSaveVouchers(wrap, [&] { imported = importer.Finish(); });
    if (imported < 0) imported = importer.Finish();
    return {imported, saved};
  }
};

TEST_F(SetTransferTest, ImportCopiesTheFolderOfTheStemLessItsYearOncePerSet) {
  MakeExported(source.path(), QStringLiteral("ab_c"), 2009, QStringLiteral("imported"));
  MakeExported(source.path(), QStringLiteral("ab"), 2009, QStringLiteral("wrong set"));
  WriteText(source.filePath(QStringLiteral("ab_c/ab_c.xlsx")), "new workbook");
  WriteText(source.filePath(QStringLiteral("ab_c/ab_c_2009.ldb")), "12345\nquorvane\nelsewhere\n");
  const QString local = MakeLocal(QStringLiteral("ab_c"), 2009, QStringLiteral("local"));
  WriteText(PathOf(QStringLiteral("DB/ab_c/notes.txt")), "only here");

  const auto outcome = ModSetTransfer::ImportSets(source.path(), {QStringLiteral("ab_c_2009"), QStringLiteral("ab_c_2008")});
  EXPECT_EQ(outcome.result, ImportResult::Done) << outcome.why.toStdString();
  EXPECT_EQ(Mark(local), QStringLiteral("imported"));
  EXPECT_EQ(ReadText(PathOf(QStringLiteral("DB/ab_c/ab_c.xlsx"))), QByteArray("new workbook"));
  EXPECT_EQ(ReadText(PathOf(QStringLiteral("DB/ab_c/notes.txt"))), QByteArray("only here"));
  EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("DB/ab_c/ab_c_2009.ldb"))));
  EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("DB/ab"))));
  EXPECT_EQ(QDir(PathOf(QStringLiteral("DB/ab_c"))).entryList({QStringLiteral("*.part"), QStringLiteral("*.new")}, QDir::Files),
            QStringList{});
}

// Only what some run left unfinished stays behind: a file of the user's whose name merely ends
// alike goes along, and so does a saved sheet's workbook still waiting for the set's next opening.
TEST_F(SetTransferTest, ImportLeavesOnlyUnfinishedWorkBehind) {
  MakeExported(source.path(), QStringLiteral("ab_c"), 2009, QStringLiteral("imported"));
  const struct {
    const char* file;
    bool copied;
  } cases[] = {
      {"年报.part", true},
      {"说明.new", true},
      {"ab_c.xlsx.2009.new", true},
      {"ab_c_2009.ldb", false},
      {"ab_c_2008.qzr.part", false},
      {"ab_c_2008.qzr.part.new", false},
      {".ab_c.xlsx.Ab12Cd.tmp", false},
      {"ab_c_2010.qzr.building", false},
  };
  for (const auto& c : cases) WriteText(source.filePath(QStringLiteral("ab_c/") + QString::fromUtf8(c.file)), "bytes");
  const auto outcome = ModSetTransfer::ImportSets(source.path(), {QStringLiteral("ab_c_2009")});
  ASSERT_EQ(outcome.result, ImportResult::Done) << outcome.why.toStdString();
  for (const auto& c : cases) {
    EXPECT_EQ(QFileInfo::exists(PathOf(QStringLiteral("DB/ab_c/") + QString::fromUtf8(c.file))), c.copied) << c.file;
  }
}

// A set's folder copied while a program had the year open holds the year file and its log: the
// import reads them as the engine does, the log's commit included, and writes nothing beside them.
// Where another program writes the file all the while it is read, nothing is imported, and the user
// reads which file.
TEST_F(SetTransferTest, ImportReadsTheSourceWithItsLogAndWritesNothingBesideIt) {
  const QString from = source.filePath(QStringLiteral("ab_c/ab_c_2009.qzr"));
  const struct {
    const char* name;
    bool written;  // another program writes the source between each copy and its second reading
    ImportResult result;
    const char* mark;
  } cases[] = {
      {"a log beside the source", false, ImportResult::Done, "in the log"},
      {"a source written all the time", true, ImportResult::Failed, "local"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(QFileInfo(from).path()).removeRecursively();
    MakeExported(source.path(), QStringLiteral("ab_c"), 2009, QStringLiteral("in the file"));
    {
      DbConnection db;
      ASSERT_TRUE(db.Open(from));
      ASSERT_TRUE(db.SwitchToWal());
    }
    // Killed with the connection open: the commit stays in the log.
    ASSERT_TRUE(RunKilledAtStep("test: written", [&] {
                  DbConnection db;
                  const QString mark = QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpName='in the log'");
                  if (db.Open(from) && db.Execute(mark) == 1) Platform::StepDone("test: written");
                }).killed);
    // A copy of the folder holds the log, not its index.
    ASSERT_TRUE(QFile::remove(from + QStringLiteral("-shm")));
    ASSERT_GT(QFileInfo(from + QStringLiteral("-wal")).size(), 0);
    const QString local = MakeLocal(QStringLiteral("ab_c"), 2009, QStringLiteral("local"));
    const QDir folder(QFileInfo(from).path());
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    std::vector<std::string> digests;
    for (const QString& file : files) digests.push_back(Digest(folder.filePath(file)));
    int writes = 0;
    if (c.written) {
      Platform::SetStepObserver([&](const char* step) {
        if (QLatin1String(step) == QLatin1String("still copy: copied")) SetMark(from, QString::number(++writes));
      });
    }

    const auto outcome = ModSetTransfer::ImportSets(source.path(), {QStringLiteral("ab_c_2009")});
    Platform::SetStepObserver({});
    EXPECT_EQ(outcome.result, c.result) << outcome.why.toStdString();
    EXPECT_EQ(Mark(local), QString::fromUtf8(c.mark));
    EXPECT_EQ(QDir(ProgramFolder::WrapFolder(QStringLiteral("ab_c"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("ab_c_2009.qzr")});
    if (c.written) {
      EXPECT_GT(writes, 0);
      EXPECT_EQ(outcome.told, QStringLiteral("文件正在被其它程序写入，请在该程序关闭它之后重试：") + from);
      continue;
    }
    EXPECT_EQ(outcome.told, QString());
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
    for (qsizetype i = 0; i < files.size(); ++i) {
      EXPECT_EQ(Digest(folder.filePath(files[i])), digests[static_cast<size_t>(i)]) << files[i].toStdString();
    }
  }
}

// A year file carrying a trigger of somebody else's, which would multiply every voucher line
// entered from then on, never takes the place of the set's file; the user is told what it holds.
TEST_F(SetTransferTest, ImportRefusesAYearFileWithAnObjectTheProgramNeverMade) {
  MakeExported(source.path(), QStringLiteral("ab_c"), 2009, QStringLiteral("imported"));
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(source.filePath(QStringLiteral("ab_c/ab_c_2009.qzr"))));
    ASSERT_GE(db.Execute(QStringLiteral("CREATE TRIGGER TR_Tenfold AFTER INSERT ON TBL_BillDetail BEGIN "
                                        "UPDATE TBL_BillDetail SET DTL_DebitAmount = DTL_DebitAmount * 10 "
                                        "WHERE DTL_DetailId = new.DTL_DetailId; END")),
              0);
  }
  const QString local = MakeLocal(QStringLiteral("ab_c"), 2009, QStringLiteral("local"));

  const auto outcome = ModSetTransfer::ImportSets(source.path(), {QStringLiteral("ab_c_2009")});
  EXPECT_EQ(outcome.result, ImportResult::Refused) << outcome.why.toStdString();
  EXPECT_EQ(outcome.setName, QStringLiteral("ab_c"));
  EXPECT_EQ(outcome.told, QStringLiteral("年度文件【ab_c_2009.qzr】含有本程序没有建立的触发器 TR_Tenfold。"));
  EXPECT_EQ(Mark(local), QStringLiteral("local"));
  EXPECT_EQ(QDir(PathOf(QStringLiteral("DB/ab_c"))).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("ab_c_2009.qzr")});
}

// A set not here yet whose year file is refused leaves no folder of its name behind, which would
// refuse a set made under that name as one that exists.
TEST_F(SetTransferTest, ARefusedNewSetLeavesNoFolderOfItsName) {
  MakeExported(source.path(), QStringLiteral("新"), 2009, QStringLiteral("imported"));
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(source.filePath(QStringLiteral("新/新_2009.qzr"))));
    ASSERT_GE(db.Execute(QStringLiteral("CREATE VIEW V_Lines AS SELECT * FROM TBL_BillDetail")), 0);
  }
  const auto outcome = ModSetTransfer::ImportSets(source.path(), {QStringLiteral("新_2009")});
  EXPECT_EQ(outcome.result, ImportResult::Refused) << outcome.why.toStdString();
  EXPECT_FALSE(QFileInfo::exists(ProgramFolder::WrapFolder(QStringLiteral("新"))));
}

// The set's drive with too little room for the copy of the year file brought in: the user reads
// that the disk is full and which folder, and the set's year file is as it was.
TEST_F(SetTransferTest, ImportOntoAFullDiskSaysSoAndKeepsTheSetsFile) {
  MakeExported(source.path(), QStringLiteral("ab_c"), 2009, QStringLiteral("imported"));
  const QString from = source.filePath(QStringLiteral("ab_c/ab_c_2009.qzr"));
  SmallDrive drive(PathOf(QStringLiteral("DB/ab_c")));
  if (!drive.Ready()) GTEST_SKIP() << "mounting needs root";
  const QString local = MakeLocal(QStringLiteral("ab_c"), 2009, QStringLiteral("local"));
  ASSERT_TRUE(drive.LeaveRoom(QFileInfo(from).size() / 2));

  const auto outcome = ModSetTransfer::ImportSets(source.path(), {QStringLiteral("ab_c_2009")});
  EXPECT_EQ(outcome.result, ImportResult::Failed) << outcome.why.toStdString();
  EXPECT_EQ(outcome.told, QStringLiteral("磁盘空间不足，无法写入文件夹：") + PathOf(QStringLiteral("DB/ab_c")));
  EXPECT_EQ(Mark(local), QStringLiteral("local"));
  EXPECT_EQ(QDir(PathOf(QStringLiteral("DB/ab_c"))).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("ab_c_2009.qzr")});
}

TEST_F(SetTransferTest, ImportStopsAtASetItCannotTakeAndKeepsTheSetsBefore) {
  struct Case {
    const char* what;
    QString blocked;  // the second set, which cannot be imported
    bool locked;      // its year file is open (a lock held by a running program)
    ImportResult result;
  };
  const Case cases[] = {
      {"missing in the source", QStringLiteral("gone"), false, ImportResult::Missing},
      {"in use", QStringLiteral("busy"), true, ImportResult::InUse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeExported(source.path(), QStringLiteral("first"), 2009, QStringLiteral("imported"));
    const QString first = MakeLocal(QStringLiteral("first"), 2009, QStringLiteral("local"));
    const QString blocked = MakeLocal(c.blocked, 2009, QStringLiteral("local"));
    if (c.result != ImportResult::Missing) MakeExported(source.path(), c.blocked, 2009, QStringLiteral("imported"));
    QLockFile lock(ProgramFolder::WrapFolder(c.blocked) + QLatin1Char('/') + c.blocked + QStringLiteral("_2009.ldb"));
    if (c.locked) {
      ASSERT_TRUE(lock.tryLock());
    }

    const auto outcome = ModSetTransfer::ImportSets(
        source.path(), {QStringLiteral("first_2009"), c.blocked + QStringLiteral("_2009"), QStringLiteral("last_2009")});
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.setName, c.blocked);
    EXPECT_EQ(Mark(first), QStringLiteral("imported"));
    EXPECT_EQ(Mark(blocked), QStringLiteral("local"));
  }
}

// Another copy of the program opens the set while this one imports over it: it is told the set
// is in use until the imported file is in place, and nothing it was told saved goes into a file
// the import replaces.
TEST_F(SetTransferTest, ASetBeingImportedIsHeldUntilItsFilesAreInPlace) {
  MakeExported(source.path(), QStringLiteral("演示"), 2009, QStringLiteral("imported"));
  const QString local = MakeLocal(QStringLiteral("演示"), 2009, QStringLiteral("local"));
  const ClsWrap wrap(QStringLiteral("演示"), 2009);
  // The importer is caught with the imported copy made beside the year file, not yet over it.
  const auto [imported, saved] = ImportCaughtWhileSaving("transfer: database copied", wrap);

  EXPECT_EQ(imported, 0);
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("[演示_2009.qzr]正在使用中，请重新登录后重试。")});
  EXPECT_EQ(Mark(local), QStringLiteral("imported"));
  EXPECT_EQ(VoucherCount(local), saved);
  EXPECT_EQ(WhyUnsound(local), QString());
  EXPECT_EQ(QDir(ProgramFolder::WrapFolder(QStringLiteral("演示"))).entryList(QDir::Files),
            QStringList{QStringLiteral("演示_2009.qzr")});
}

TEST_F(SetTransferTest, ExportCopiesEveryDataFolderAndReplacesOnlyItsOwnFiles) {
  const QString local = MakeLocal(QStringLiteral("甲"), 2009, QStringLiteral("first"));
  QDir().mkpath(PathOf(QStringLiteral("DB/.deleting-old")));
  QTemporaryDir target;
  ASSERT_TRUE(ModSetTransfer::ExportData(target.path()));
  for (const char* file : {"Config/Config.qzr", "Template/Template.qzr"}) {
    EXPECT_NE(Mark(target.filePath(QLatin1String(file))), QStringLiteral("<cannot open>")) << file;
  }
  EXPECT_EQ(Mark(target.filePath(QStringLiteral("甲/甲_2009.qzr"))), QStringLiteral("first"));
  EXPECT_FALSE(QFileInfo::exists(target.filePath(QStringLiteral(".deleting-old"))));

  // Exported again into the same folder: the set's file is replaced, a file of the folder stays.
  SetMark(local, QStringLiteral("second"));
  WriteText(target.filePath(QStringLiteral("甲/mine.txt")), "kept");
  ASSERT_TRUE(ModSetTransfer::ExportData(target.path()));
  EXPECT_EQ(Mark(target.filePath(QStringLiteral("甲/甲_2009.qzr"))), QStringLiteral("second"));
  EXPECT_EQ(ReadText(target.filePath(QStringLiteral("甲/mine.txt"))), QByteArray("kept"));

  // Never into the data folder itself, which would copy its own copy, however the folder is spelt.
  QTemporaryDir links;
  ASSERT_TRUE(QFile::link(PathOf(QStringLiteral("DB/甲")), links.filePath(QStringLiteral("set"))));
  ASSERT_TRUE(QFile::link(PathOf(QStringLiteral("DB")), links.filePath(QStringLiteral("data"))));
  const QStringList dataBefore = FilesIn(PathOf(QStringLiteral("DB")));
  for (const QString& into : {PathOf(QStringLiteral("DB/甲/out")), links.filePath(QStringLiteral("set/exp")),
                              links.filePath(QStringLiteral("data")), links.filePath(QStringLiteral("set/../exp"))}) {
    SCOPED_TRACE(into.toStdString());
    QString why;
    QString told;
    EXPECT_FALSE(ModSetTransfer::ExportData(into, &why, nullptr, &told));
    EXPECT_TRUE(told.startsWith(QStringLiteral("所选文件夹在本程序保存账套数据的文件夹中")) &&
                told.contains(QDir::toNativeSeparators(into)))
        << told.toStdString();
    EXPECT_EQ(FilesIn(PathOf(QStringLiteral("DB"))), dataBefore);
  }
}

// The export writes each set into a folder of its name below the one chosen: that folder, not only
// the one chosen, may lead to what the program keeps, through a link left there or because the
// program folder itself was chosen and a set bears the name of one of its folders.
TEST_F(SetTransferTest, AnExportNeverWritesWhatTheProgramKeepsThroughAFolderOfASetsName) {
  MakeLocal(QStringLiteral("甲"), 2009, QStringLiteral("甲"));
  MakeLocal(QStringLiteral("乙"), 2009, QStringLiteral("乙"));
  QTemporaryDir chosen;
  ASSERT_TRUE(QFile::link(PathOf(QStringLiteral("DB/乙")), chosen.filePath(QStringLiteral("甲"))));
  const struct {
    const char* name;
    QString setName;  // a set made for the case, "" for none
    QString into;
    QString firstLine;
    QString below;  // the folder of the set's name
  } cases[] = {
      {"a link of a set's name to another set's folder", {}, chosen.path(),
       QStringLiteral("所选文件夹在本程序保存账套数据的文件夹中，那里只放账套、配置和模板的数据库，不能保存在这里："),
       chosen.filePath(QStringLiteral("甲"))},
      {"the program folder, a set named as its backups' folder", QStringLiteral("Back"), Root(),
       QStringLiteral("所选文件夹在本程序保存备份的文件夹中，不能把数据导出到这里："), PathOf(QStringLiteral("Back"))},
      {"the program folder, a set named as its logs' folder", QStringLiteral("Logs"), Root(),
       QStringLiteral("所选文件夹在本程序自己的文件夹中，不能保存在这里："), PathOf(QStringLiteral("Logs"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.setName.isEmpty()) MakeLocal(c.setName, 2009, c.setName);
    const QStringList dataBefore = FilesIn(PathOf(QStringLiteral("DB")));
    const QStringList backBefore = FilesIn(PathOf(QStringLiteral("Back")));
    QString why;
    QString told;
    EXPECT_FALSE(ModSetTransfer::ExportData(c.into, &why, nullptr, &told));
    EXPECT_TRUE(told.startsWith(c.firstLine + QLatin1Char('\n') + QDir::toNativeSeparators(c.below) + QLatin1Char('\n')))
        << told.toStdString();
    EXPECT_EQ(FilesIn(PathOf(QStringLiteral("DB"))), dataBefore);
    EXPECT_EQ(FilesIn(PathOf(QStringLiteral("Back"))), backBefore);
    // The logs take the program's own lines meanwhile, never a year file.
    EXPECT_EQ(QDir(PathOf(QStringLiteral("Logs"))).entryList({QStringLiteral("*.qzr")}, QDir::Files), QStringList());
    if (!c.setName.isEmpty()) {
      ASSERT_TRUE(ModCommon::DeleteFolder(ProgramFolder::WrapFolder(c.setName)));
    }
  }
}

// An export and a restore or a rename of a set, in two copies of the program, each caught at the
// step where it has judged the set its own: the second is refused with the set's in-use text, and
// the export holds the set's year file as it was, under its own set's name, or nothing of it.
TEST_F(SetTransferTest, AnExportAndARestoreOrARenameNeverShareTheSet) {
  LogOn(ClsUser::Supervisor);
  const ClsWrap wrap(QStringLiteral("演示"), 2009);
  const QString inUse = QStringLiteral("[演示_2009.qzr]正在使用中，请重新登录后重试。");
  const auto restore = [&] {
    if (!ModAccountWrap::OpenWrap(wrap)) return 2;
    const ModRestore::Outcome outcome = ModRestore::Restore(PathOf(QStringLiteral("Back/演示/backup.bak")));
    ModAccountWrap::CloseWrap();
    return outcome == ModRestore::Outcome::Restored ? 0 : 1;
  };
  const auto rename = [&] { return ModAccountWrap::RenameWrap(QStringLiteral("新名"), wrap) ? 0 : 1; };
  enum class Other { Restore, Rename };
  const struct {
    const char* name;
    bool exportFirst;  // the export is caught at `step`; otherwise the other work is
    Other other;
    const char* step;
  } cases[] = {
      {"an export caught with the sets held, then a restore", true, Other::Restore, "transfer: file copied"},
      {"a restore caught with the year file moved aside, then an export", false, Other::Restore, "restore.kept"},
      {"an export caught with the sets held, then a rename", true, Other::Rename, "transfer: file copied"},
      {"a rename caught with the folder moved, then an export", false, Other::Rename, "rename.folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModAccountWrap::CloseWrap();
    for (const char* folder : {"DB/演示", "DB/新名", "Back/演示"}) QDir(PathOf(QLatin1String(folder))).removeRecursively();
    const QString local = MakeLocal(QStringLiteral("演示"), 2009, QStringLiteral("restored"));
    {
      DbConnection db;
      ASSERT_TRUE(db.Open(local));
      ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='演示'")), 0);
      ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("Back/演示"))));
      ASSERT_TRUE(ModBackup::CopyChecked(db, PathOf(QStringLiteral("Back/演示/backup.bak"))));
    }
    SetMark(local, QStringLiteral("local"));
    QTemporaryDir target;
    prompter.Clear();
    const std::function<int()> other = c.other == Other::Restore ? std::function<int()>(restore) : rename;
    int exported = -1;
    int otherDone = -1;
    QString held;
    if (c.exportFirst) {
      PausedChild first(c.step, 1500, [&] { return ModSetTransfer::ExportData(target.path()) ? 0 : 1; });
      ASSERT_TRUE(first.Reached());
      prompter.Answer(Msg::OK);
      otherDone = other();
      exported = first.Finish();
      EXPECT_EQ(exported, 0);
      EXPECT_EQ(otherDone, c.other == Other::Restore ? 2 : 1) << "the other work was refused";
      EXPECT_EQ(prompter.Texts(), QStringList{inUse});
      EXPECT_EQ(Mark(target.filePath(QStringLiteral("演示/演示_2009.qzr"))), QStringLiteral("local"));
      EXPECT_EQ(Mark(local), QStringLiteral("local"));
    } else {
      PausedChild first(c.step, 1500, [&] {
        prompter.Answer(Msg::OK);
        return other();
      });
      ASSERT_TRUE(first.Reached());
      exported = ModSetTransfer::ExportData(target.path(), nullptr, &held) ? 0 : 1;
      otherDone = first.Finish();
      EXPECT_EQ(exported, 1);
      EXPECT_EQ(held, QStringLiteral("演示_2009.ldb"));
      EXPECT_EQ(otherDone, 0);
      EXPECT_EQ(prompter.Texts(), QStringList{});
      // Nothing of any set went out: the export stopped before its first copy.
      EXPECT_EQ(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
      const QString now = c.other == Other::Restore ? local : ProgramFolder::WrapFilePath(QStringLiteral("新名"), 2009);
      EXPECT_EQ(Mark(now), c.other == Other::Restore ? QStringLiteral("restored") : QStringLiteral("local"));
    }
  }
}

// An export to a drive whose drive is pulled out on the way: the mount point it leaves behind is a
// folder of the disk above. Nothing more is written there, hidden under the drive once it is back,
// and the export is not said to have succeeded.
TEST_F(SetTransferTest, AnExportWhoseDriveIsPulledOutWritesNothingUnderItsMountPoint) {
  MakeLocal(QStringLiteral("甲"), 2009, QStringLiteral("first"));
  const QString drive = PathOf(QStringLiteral("usb"));
  TmpfsDrives drives(drive, {PathOf(QStringLiteral("stick1"))});
  if (!drives.Ready(1) || !drives.PlugIn(0)) GTEST_SKIP() << "mounting needs root";
  bool pulled = false;
  Platform::SetStepObserver([&](const char* step) {
    if (!pulled && QLatin1String(step) == QLatin1String("transfer: file copied")) {
      drives.PullOut();
      pulled = true;
    }
  });
  EXPECT_FALSE(ModSetTransfer::ExportData(drive));
  Platform::SetStepObserver({});
  ASSERT_TRUE(pulled);
  EXPECT_EQ(QDir(drive).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

TEST_F(SetTransferTest, AnImportKilledOnTheWayLeavesEveryFileOldOrNew) {
  MakeExported(source.path(), QStringLiteral("ab_c"), 2008, QStringLiteral("new"));
  MakeExported(source.path(), QStringLiteral("ab_c"), 2009, QStringLiteral("new"));
  const auto arrange = [&] {
    MakeLocal(QStringLiteral("ab_c"), 2008, QStringLiteral("old"));
    MakeLocal(QStringLiteral("ab_c"), 2009, QStringLiteral("old"));
  };
  const QStringList steps = KillAtEveryStep(
      arrange, [&] { ModSetTransfer::ImportSets(source.path(), {QStringLiteral("ab_c_2009")}); },
      [&](const QString& step) {
        SCOPED_TRACE(step.toStdString());
        // The next start takes away the copy the kill cut short.
        ModAccountWrap::SettleInterruptedWork();
        const QStringList whole{QStringLiteral("ab_c_2008.qzr"), QStringLiteral("ab_c_2009.qzr")};
        for (const QString& file : QDir(ProgramFolder::WrapFolder(QStringLiteral("ab_c"))).entryList(QDir::Files | QDir::Hidden)) {
          EXPECT_TRUE(whole.contains(file)) << file.toStdString();
        }
        for (const int year : {2008, 2009}) {
          const QString mark = Mark(ProgramFolder::WrapFilePath(QStringLiteral("ab_c"), year));
          EXPECT_TRUE(mark == QStringLiteral("old") || mark == QStringLiteral("new")) << year << " " << mark.toStdString();
        }
      });
  EXPECT_TRUE(steps.contains(QStringLiteral("transfer: file copied")));
  EXPECT_EQ(Mark(ProgramFolder::WrapFilePath(QStringLiteral("ab_c"), 2008)), QStringLiteral("new"));
}

// Killed once every year file is brought in beside its place, or while they are put in place, and
// the start that settles it killed in turn: the set is as it was or wholly imported, both years
// alike, and no copy is left beside them.
TEST_F(SetTransferTest, AnImportKilledBetweenItsStagingAndItsPlacingLeavesTheSetAsItWasOrWhole) {
  MakeExported(source.path(), QStringLiteral("ab_c"), 2008, QStringLiteral("new"));
  MakeExported(source.path(), QStringLiteral("ab_c"), 2009, QStringLiteral("new"));
  const QStringList steps = KillTheWorkAndItsSettling(
      [&] {
        QDir(ProgramFolder::WrapFolder(QStringLiteral("ab_c"))).removeRecursively();
        MakeLocal(QStringLiteral("ab_c"), 2008, QStringLiteral("old"));
        MakeLocal(QStringLiteral("ab_c"), 2009, QStringLiteral("old"));
      },
      [&] { ModSetTransfer::ImportSets(source.path(), {QStringLiteral("ab_c_2009")}); },
      [] { ModAccountWrap::SettleInterruptedWork(); },
      [&](const QString& what) {
        SCOPED_TRACE(what.toStdString());
        const QStringList whole{QStringLiteral("ab_c_2008.qzr"), QStringLiteral("ab_c_2009.qzr")};
        EXPECT_EQ(QDir(ProgramFolder::WrapFolder(QStringLiteral("ab_c"))).entryList(QDir::Files | QDir::Hidden), whole);
        const QString mark = Mark(ProgramFolder::WrapFilePath(QStringLiteral("ab_c"), 2008));
        EXPECT_TRUE(mark == QStringLiteral("old") || mark == QStringLiteral("new")) << mark.toStdString();
        EXPECT_EQ(Mark(ProgramFolder::WrapFilePath(QStringLiteral("ab_c"), 2009)), mark);
      });
  EXPECT_TRUE(steps.contains(QStringLiteral("transfer: staged")));
  EXPECT_TRUE(steps.contains(QStringLiteral("transfer: noted")));
}

// A start that cannot finish an import (a folder stands at a year file's name, or where its note
// was) keeps the note and every copy still waiting, and the user reads which copy and what is in
// the way; the next start, the way clear, imports the set whole.
TEST_F(SetTransferTest, AnImportTheStartCannotFinishKeepsItsCopiesAndSaysWhatIsInTheWay) {
  MakeExported(source.path(), QStringLiteral("ab_c"), 2008, QStringLiteral("new"));
  MakeExported(source.path(), QStringLiteral("ab_c"), 2009, QStringLiteral("new"));
  const QString folder = ProgramFolder::WrapFolder(QStringLiteral("ab_c"));
  const QString year = ProgramFolder::WrapFilePath(QStringLiteral("ab_c"), 2009);
  const QString note = folder + QStringLiteral("/.importing");
  const struct {
    const char* name;
    QString inTheWay;  // made a folder once the import is killed
    QString says;
  } cases[] = {
      {"a folder at the year file's name", year, QStringLiteral("年度文件的位置上是一个文件夹，不是年度文件：") + year + QStringLiteral("\n请把这个文件夹移到别处或改名，再重试。")},
      {"a folder where the note was", note, QStringLiteral("无法读取文件：") + note},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(folder).removeRecursively();
    MakeLocal(QStringLiteral("ab_c"), 2008, QStringLiteral("old"));
    MakeLocal(QStringLiteral("ab_c"), 2009, QStringLiteral("old"));
    ASSERT_TRUE(RunKilledAtStep("transfer: noted", [&] {
                  ModSetTransfer::ImportSets(source.path(), {QStringLiteral("ab_c_2009")});
                }).killed);
    QFile noted(note);
    ASSERT_TRUE(noted.open(QIODevice::ReadOnly));
    const QByteArray names = noted.readAll();
    noted.close();
    ASSERT_TRUE(QFile::remove(c.inTheWay));
    ASSERT_TRUE(QDir().mkpath(c.inTheWay + QStringLiteral("/inside")));

    ModAccountWrap::SettleInterruptedWork();
    const QString copy = year + QStringLiteral(".part");
    EXPECT_TRUE(QFileInfo(copy).isFile());
    const QStringList texts = ModSetTransfer::UnfinishedImportTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("账套【ab_c】上一次的导入没有完成，它的记录文件：") + note)) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("导入的副本：") + copy)) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(c.says)) << texts[0].toStdString();
    // Nothing is written into the year its copy waits for, which the next start replaces.
    prompter.Clear();
    EXPECT_FALSE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("ab_c"), 2009)));
    ASSERT_EQ(prompter.Texts().size(), 1);
    EXPECT_TRUE(prompter.Texts()[0].startsWith(QStringLiteral("账套【ab_c】上一次的导入没有完成，导入的2009年度副本还没有放到年度文件的位置：\n") + copy))
        << prompter.Texts()[0].toStdString();
    // Nor is the set renamed: the note names its copies by the name a rename would leave behind.
    prompter.Clear();
    EXPECT_FALSE(ModAccountWrap::RenameWrap(QStringLiteral("新名"), ClsWrap(QStringLiteral("ab_c"), 2009)));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("账套更名失败，账套仍保留原来的名称。\n") + texts[0]});
    EXPECT_TRUE(QFileInfo::exists(note));
    EXPECT_FALSE(ModAccountWrap::WrapFolderExists(QStringLiteral("新名")));

    ASSERT_TRUE(QDir(c.inTheWay).removeRecursively());
    if (c.inTheWay == note) {
      ASSERT_TRUE(noted.open(QIODevice::WriteOnly));
      noted.write(names);
      noted.close();
    }
    ModAccountWrap::SettleInterruptedWork();
    EXPECT_TRUE(ModSetTransfer::UnfinishedImportTexts().isEmpty());
    for (const int y : {2008, 2009}) EXPECT_EQ(Mark(ProgramFolder::WrapFilePath(QStringLiteral("ab_c"), y)), QStringLiteral("new")) << y;
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("ab_c_2008.qzr"), QStringLiteral("ab_c_2009.qzr")}));
  }
}

// A set brought in anew, killed at each step and the start that settles it killed in turn: the set
// is wholly imported, or no folder is left under its name, which would refuse a set made under it
// as one that exists while listing no set.
TEST_F(SetTransferTest, ANewSetsImportKilledOnTheWayLeavesTheSetWholeOrNoFolder) {
  MakeExported(source.path(), QStringLiteral("ab_c"), 2008, QStringLiteral("new"));
  MakeExported(source.path(), QStringLiteral("ab_c"), 2009, QStringLiteral("new"));
  const QString folder = ProgramFolder::WrapFolder(QStringLiteral("ab_c"));
  const QStringList steps = KillTheWorkAndItsSettling(
      [&] { QDir(folder).removeRecursively(); },
      [&] { ModSetTransfer::ImportSets(source.path(), {QStringLiteral("ab_c_2009")}); },
      [] { ModAccountWrap::SettleInterruptedWork(); },
      [&](const QString& what) {
        SCOPED_TRACE(what.toStdString());
        if (!ModAccountWrap::GetWrapList().contains(QStringLiteral("ab_c"))) {
          EXPECT_FALSE(ModAccountWrap::WrapFolderExists(QStringLiteral("ab_c")));
          return;
        }
        for (const int year : {2008, 2009}) {
          EXPECT_EQ(Mark(ProgramFolder::WrapFilePath(QStringLiteral("ab_c"), year)), QStringLiteral("new")) << year;
        }
      });
  EXPECT_TRUE(steps.contains(QStringLiteral("transfer: staged")));
}

// An import killed with its copies noted, and before any start settled it, another import of the
// set killed while it brings its first copy in, not yet judged: the next start puts in place only
// what was judged, never the second import's copy (here one holding a view the program never
// made, which its judgement refuses).
TEST_F(SetTransferTest, ASecondImportOfASetWithAnImportLeftNotedPlacesNothingUnjudged) {
  MakeExported(source.path(), QStringLiteral("ab_c"), 2008, QStringLiteral("first"));
  MakeExported(source.path(), QStringLiteral("ab_c"), 2009, QStringLiteral("first"));
  QTemporaryDir second;
  MakeExported(second.path(), QStringLiteral("ab_c"), 2008, QStringLiteral("second"));
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(second.filePath(QStringLiteral("ab_c/ab_c_2008.qzr"))));
    ASSERT_GE(db.Execute(QStringLiteral("CREATE VIEW V_Lines AS SELECT * FROM TBL_BillDetail")), 0);
  }
  MakeLocal(QStringLiteral("ab_c"), 2008, QStringLiteral("old"));
  MakeLocal(QStringLiteral("ab_c"), 2009, QStringLiteral("old"));
  ASSERT_TRUE(RunKilledAtStep("transfer: noted", [&] {
                ModSetTransfer::ImportSets(source.path(), {QStringLiteral("ab_c_2009")});
              }).killed);
  ASSERT_TRUE(RunKilledAtStep("transfer: database copied", [&] {
                ModSetTransfer::ImportSets(second.path(), {QStringLiteral("ab_c_2008")});
              }).killed);

  ModAccountWrap::SettleInterruptedWork();
  const QString mark = Mark(ProgramFolder::WrapFilePath(QStringLiteral("ab_c"), 2008));
  EXPECT_TRUE(mark == QStringLiteral("old") || mark == QStringLiteral("first")) << mark.toStdString();
  EXPECT_EQ(Mark(ProgramFolder::WrapFilePath(QStringLiteral("ab_c"), 2009)), mark);
}

// Another copy of the program opens the set while the import is caught at each step from its
// staging to its placing: it is told the set is in use, and the import ends whole.
TEST_F(SetTransferTest, ASetCaughtBetweenItsStagingAndItsPlacingIsHeld) {
  MakeExported(source.path(), QStringLiteral("演示"), 2008, QStringLiteral("imported"));
  MakeExported(source.path(), QStringLiteral("演示"), 2009, QStringLiteral("imported"));
  const ClsWrap wrap(QStringLiteral("演示"), 2009);
  for (const char* step : {"transfer: staged", "transfer: noted", "transfer: file copied"}) {
    SCOPED_TRACE(step);
    QDir(ProgramFolder::WrapFolder(QStringLiteral("演示"))).removeRecursively();
    MakeLocal(QStringLiteral("演示"), 2008, QStringLiteral("local"));
    const QString local = MakeLocal(QStringLiteral("演示"), 2009, QStringLiteral("local"));
    prompter.Clear();
    const auto [imported, saved] = ImportCaughtWhileSaving(step, wrap);
    EXPECT_EQ(imported, 0);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("[演示_2009.qzr]正在使用中，请重新登录后重试。")});
    for (const int year : {2008, 2009}) {
      EXPECT_EQ(Mark(ProgramFolder::WrapFilePath(QStringLiteral("演示"), year)), QStringLiteral("imported")) << year;
    }
    EXPECT_EQ(QDir(ProgramFolder::WrapFolder(QStringLiteral("演示"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("演示_2008.qzr"), QStringLiteral("演示_2009.qzr")}));
  }
}

// A folder exported from another set of the same name never puts its years among this set's
// unasked: one whose identity no set here carries may be this set's own from before it was made
// anew, and the user is asked; said no, any year file it brings that says it is another set's
// refuses the whole set before a file is copied, the file and the other set named. Where either
// side says no identity, the name decides as before. The source folder is somebody else's:
// nothing is written in it or beside it.
TEST_F(SetTransferTest, ImportRefusesTheYearsOfAnotherSetOfTheSameName) {
  const QString set = QStringLiteral("甲");
  const struct {
    const char* what;
    const char* here;      // the identity the years here carry
    const char* brought[2];  // the identities of the 2010 and 2011 files the source brings
    ImportResult result;
    const char* foreignFile;  // the file named in the refusal
    bool asked;               // whether the set here may have been made anew, answered no
  } cases[] = {
      {"the same set", "A", {"A", "A"}, ImportResult::Done, "", false},
      {"another set", "A", {"B", "B"}, ImportResult::Refused, "甲_2010.qzr", true},
      {"one year of another set", "A", {"A", "B"}, ImportResult::Refused, "甲_2011.qzr", true},
      {"the source without identity", "A", {"", ""}, ImportResult::Done, "", false},
      {"the set here without identity", "", {"B", "B"}, ImportResult::Done, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(ProgramFolder::WrapFolder(set)).removeRecursively();
    QDir(source.filePath(set)).removeRecursively();
    for (const int year : {2009, 2010}) SetSetOf(MakeLocal(set, year, QStringLiteral("local")), set, QLatin1String(c.here));
    WriteText(PathOf(QStringLiteral("DB/甲/甲.xlsx")), "local workbook");
    for (const int year : {2010, 2011}) {
      MakeExported(source.path(), set, year, QStringLiteral("imported"));
      SetSetOf(source.filePath(QStringLiteral("甲/甲_%1.qzr").arg(year)), set, QLatin1String(c.brought[year - 2010]));
    }
    WriteText(source.filePath(QStringLiteral("甲/甲.xlsx")), "imported workbook");
    const QDir from(source.filePath(set));
    const QStringList sourceFiles = from.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    std::vector<std::string> digests;
    for (const QString& file : sourceFiles) digests.push_back(Digest(from.filePath(file)));
    prompter.Clear();
    if (c.asked) prompter.Answer(Msg::No);

    const auto outcome = ModSetTransfer::ImportSets(source.path(), {QStringLiteral("甲_2010")});
    EXPECT_EQ(outcome.result, c.result) << outcome.why.toStdString();
    EXPECT_EQ(from.entryList(QDir::Files | QDir::Hidden, QDir::Name), sourceFiles);
    for (qsizetype i = 0; i < sourceFiles.size(); ++i) {
      EXPECT_EQ(Digest(from.filePath(sourceFiles[i])), digests[static_cast<size_t>(i)]) << sourceFiles[i].toStdString();
    }
    EXPECT_EQ(prompter.Texts().size(), c.asked ? 1 : 0);
    if (c.asked) {
      EXPECT_TRUE(prompter.Texts().value(0).startsWith(QStringLiteral("导入的账套【甲】与这里的账套【甲】账套标识不同")));
    }
    const bool done = c.result == ImportResult::Done;
    EXPECT_EQ(Mark(ProgramFolder::WrapFilePath(set, 2009)), QStringLiteral("local"));
    EXPECT_EQ(Mark(ProgramFolder::WrapFilePath(set, 2010)), done ? QStringLiteral("imported") : QStringLiteral("local"));
    EXPECT_EQ(Mark(ProgramFolder::WrapFilePath(set, 2011)), done ? QStringLiteral("imported") : QStringLiteral("<cannot open>"));
    EXPECT_EQ(ReadText(PathOf(QStringLiteral("DB/甲/甲.xlsx"))), done ? QByteArray("imported workbook") : QByteArray("local workbook"));
    if (done) {
      EXPECT_EQ(outcome.told, QString());
      continue;
    }
    EXPECT_EQ(outcome.setName, set);
    const QString file = QString::fromUtf8(c.foreignFile);
    EXPECT_EQ(outcome.told, QStringLiteral("年度文件【") + file +
                                QStringLiteral("】属于另一个名为【甲】的账套，不是这里的账套【甲】的年度文件：") +
                                from.filePath(file) + QStringLiteral("\n没有导入这个账套的任何文件。\n请选择账套【甲】自己导出的文件夹。"));
    EXPECT_EQ(QDir(ProgramFolder::WrapFolder(set)).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("甲.xlsx"), QStringLiteral("甲_2009.qzr"), QStringLiteral("甲_2010.qzr")}));
  }
}

// An import that replaces some years of a set and leaves others says, per set and year, which
// openings no longer follow from the year before them, and what carries them again.
TEST_F(SetTransferTest, ImportSaysWhichYearsItLeftApart) {
  const QString next2010 =
      QStringLiteral("账套【甲】：2010年度账套已经存在，它的期初余额是生成新年度账套时从当时的2009年度结转的，导入没有改变它们。"
                     "如要按导入后的2009年度重新结转，请在2009年度使用结账时的“生成新年度账套”功能，在问到2010年度账套已经存在时选择“是”：只重新结转2010年度的期初余额，它的凭证和结账都保留。");
  const QString own2009 =
      QStringLiteral("账套【甲】：2009年度账套的期初余额是导入的年度文件中的期初余额，它们是生成新年度账套时从当时的2008年度结转的，"
                     "不随2008年度现在的期末余额而改变。如要按现在的2008年度重新结转，请在2008年度使用结账时的"
                     "“生成新年度账套”功能，在问到2009年度账套已经存在时选择“是”：只重新结转2009年度的期初余额，它的凭证和结账都保留。");
  const QString own2010 =
      QStringLiteral("账套【甲】：2010年度账套的期初余额是导入的年度文件中的期初余额，它们是生成新年度账套时从当时的2009年度结转的，"
                     "不随2009年度现在的期末余额而改变。如要按现在的2009年度重新结转，请在2009年度使用结账时的"
                     "“生成新年度账套”功能，在问到2010年度账套已经存在时选择“是”：只重新结转2010年度的期初余额，它的凭证和结账都保留。");
  const struct {
    const char* what;
    std::vector<int> here;
    std::vector<int> brought;
    QStringList said;
  } cases[] = {
      {"a later year left", {2009, 2010}, {2009}, {next2010}},
      {"an earlier year left", {2009, 2010}, {2010}, {own2010}},
      {"both", {2008, 2009, 2010}, {2009}, {own2009, next2010}},
      {"none: every year here brought, and one more", {2009}, {2009, 2010}, {}},
      {"none: a year apart from the years here", {2009}, {2011}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(ProgramFolder::WrapFolder(QStringLiteral("甲"))).removeRecursively();
    QDir(source.filePath(QStringLiteral("甲"))).removeRecursively();
    for (const int year : c.here) MakeLocal(QStringLiteral("甲"), year, QStringLiteral("local"));
    for (const int year : c.brought) MakeExported(source.path(), QStringLiteral("甲"), year, QStringLiteral("imported"));

    const auto outcome = ModSetTransfer::ImportSets(source.path(), {QStringLiteral("甲_%1").arg(c.brought.front())});
    ASSERT_EQ(outcome.result, ImportResult::Done) << outcome.why.toStdString();
    EXPECT_EQ(outcome.apart, c.said) << outcome.apart.join(u'|').toStdString();
  }
}

// A renamed set's record of its former names goes where its year files go, out and back in: its
// years still call themselves by the former name inside, and a damaged one of them finds its
// backups only by the record. Nothing else hidden in the folder travels.
TEST_F(SetTransferTest, ARenamedSetsRecordOfItsNamesTravelsWithItsYears) {
  MakeLocal(QStringLiteral("甲"), 2009, QStringLiteral("local"));
  ASSERT_TRUE(ModAccountWrap::RecordFormerName(QStringLiteral("甲"), QStringLiteral("甲"), nullptr));
  const QByteArray record = ReadText(ModAccountWrap::FormerNamesPath(QStringLiteral("甲")));
  WriteText(PathOf(QStringLiteral("DB/甲/.甲_2008.deleting")), "going");
  QTemporaryDir target;
  ASSERT_TRUE(ModSetTransfer::ExportData(target.path()));
  EXPECT_EQ(ReadText(target.filePath(QStringLiteral("甲/.former-names"))), record);
  EXPECT_FALSE(QFileInfo::exists(target.filePath(QStringLiteral("甲/.甲_2008.deleting"))));

  MakeExported(source.path(), QStringLiteral("ab_c"), 2009, QStringLiteral("imported"));
  WriteText(source.filePath(QStringLiteral("ab_c/.former-names")), "ab\n");
  const auto outcome = ModSetTransfer::ImportSets(source.path(), {QStringLiteral("ab_c_2009")});
  ASSERT_EQ(outcome.result, ImportResult::Done) << outcome.why.toStdString();
  EXPECT_EQ(ModAccountWrap::FormerNames(QStringLiteral("ab_c")), QStringList{QStringLiteral("ab")});
}

// The set renamed here, and its export renamed where it went: the import keeps the names the set
// went by here, a damaged year of it still finding the backups made under them, and adds the names
// its copy went by; the name the set goes by now is no former name of it.
TEST_F(SetTransferTest, AnImportKeepsTheFormerNamesOfBothSides) {
  const QString record = ModAccountWrap::FormerNamesPath(QStringLiteral("甲"));
  const QString brought = source.filePath(QStringLiteral("甲/.former-names"));
  const struct {
    const char* name;
    const char* here;     // the record here, nullptr for none
    const char* theirs;   // the record the source brings, nullptr for none
    QStringList after;
  } cases[] = {
      {"both renamed", "旧甲\n乙\n", "丙\n甲\n乙\n", {QStringLiteral("旧甲"), QStringLiteral("乙"), QStringLiteral("丙")}},
      {"renamed only there", nullptr, "丙\n甲\n", {QStringLiteral("丙")}},
      {"renamed only here", "旧甲\n", nullptr, {QStringLiteral("旧甲")}},
      {"nothing new brought", "旧甲\n", "旧甲\n甲\n", {QStringLiteral("旧甲")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(ProgramFolder::WrapFolder(QStringLiteral("甲"))).removeRecursively();
    QDir(source.filePath(QStringLiteral("甲"))).removeRecursively();
    MakeLocal(QStringLiteral("甲"), 2009, QStringLiteral("local"));
    MakeExported(source.path(), QStringLiteral("甲"), 2009, QStringLiteral("imported"));
    if (c.here) WriteText(record, c.here);
    if (c.theirs) WriteText(brought, c.theirs);

    const auto outcome = ModSetTransfer::ImportSets(source.path(), {QStringLiteral("甲_2009")});
    ASSERT_EQ(outcome.result, ImportResult::Done) << outcome.why.toStdString();
    EXPECT_EQ(Mark(ProgramFolder::WrapFilePath(QStringLiteral("甲"), 2009)), QStringLiteral("imported"));
    EXPECT_EQ(ModAccountWrap::ReadFormerNames(QStringLiteral("甲")), std::optional<QStringList>(c.after));
    EXPECT_EQ(QDir(ProgramFolder::WrapFolder(QStringLiteral("甲"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral(".former-names"), QStringLiteral("甲_2009.qzr")}));
    if (c.theirs) {
      EXPECT_EQ(ReadText(brought), QByteArray(c.theirs));
    }
  }
}

// A record of former names that cannot be read, the one the source brings or the one here, is
// never taken as empty nor copied over the set's own: the import of the set is refused before
// any of its files is placed, the record named and why.
TEST_F(SetTransferTest, ARecordOfFormerNamesThatCannotBeReadRefusesTheImportOfItsSet) {
  const QString folder = ProgramFolder::WrapFolder(QStringLiteral("甲"));
  const QString here = ModAccountWrap::FormerNamesPath(QStringLiteral("甲"));
  const QString theirs = source.filePath(QStringLiteral("甲/.former-names"));
  const auto write = [](const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
  };
  const struct {
    const char* name;
    QString record;  // the record spoilt
    std::function<bool(const QString&)> spoil;  // false: the case cannot be made here
    QString reason;
  } cases[] = {
      {"the source's, a folder in its place", theirs, [](const QString& path) { return QDir().mkpath(path + QStringLiteral("/x")); },
       QStringLiteral("同名的文件夹占用了它的位置")},
      {"the source's, a name no set may have", theirs, [&](const QString& path) { return write(path, "丙\na/b\n"); },
       QStringLiteral("其中的内容不是账套名称的列表")},
      {"the source's, not to be read",
       theirs,
       [&](const QString& path) {
         // Root reads it all the same.
         return write(path, "丙\n") && QFile::setPermissions(path, QFileDevice::Permissions{}) &&
                !QFile(path).open(QIODevice::ReadOnly);
       },
       QStringLiteral("没有读取它的权限")},
      {"the one here, a folder in its place", here, [](const QString& path) { return QDir().mkpath(path + QStringLiteral("/x")); },
       QStringLiteral("同名的文件夹占用了它的位置")},
      {"the one here, no list of names", here, [&](const QString& path) { return write(path, "旧甲\n\xff\xfe\n"); },
       QStringLiteral("其中的内容不是账套名称的列表")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& path : {here, theirs}) QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QDir(folder).removeRecursively();
    QDir(source.filePath(QStringLiteral("甲"))).removeRecursively();
    MakeLocal(QStringLiteral("甲"), 2009, QStringLiteral("local"));
    MakeExported(source.path(), QStringLiteral("甲"), 2009, QStringLiteral("imported"));
    WriteText(source.filePath(QStringLiteral("甲/甲.xlsx")), "imported workbook");
    if (c.record != here) WriteText(here, "旧甲\n");
    if (c.record != theirs) WriteText(theirs, "丙\n");
    if (!c.spoil(c.record)) continue;
    const QStringList before = FilesIn(folder);
    const QByteArray ownRecord = ReadText(here);

    const auto outcome = ModSetTransfer::ImportSets(source.path(), {QStringLiteral("甲_2009")});
    EXPECT_EQ(outcome.result, ImportResult::Failed) << outcome.why.toStdString();
    EXPECT_EQ(outcome.setName, QStringLiteral("甲"));
    EXPECT_EQ(outcome.told, QStringLiteral("账套曾用名称的记录无法读取（") + c.reason + QStringLiteral("）：") +
                                QDir::toNativeSeparators(c.record) + QStringLiteral("\n没有导入这个账套的任何文件。"));
    EXPECT_EQ(Mark(ProgramFolder::WrapFilePath(QStringLiteral("甲"), 2009)), QStringLiteral("local"));
    EXPECT_EQ(FilesIn(folder), before);
    EXPECT_EQ(ReadText(here), ownRecord);
  }
  for (const QString& path : {here, theirs}) QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Killed at each step, and the start that settles it killed in turn: the set keeps its own years
// and its own record of former names, or takes the years brought with both records merged; never
// the years of one with the names of the other, and no copy is left beside them.
TEST_F(SetTransferTest, AnImportKilledOnTheWayLeavesTheYearsAndTheirFormerNamesTogether) {
  MakeExported(source.path(), QStringLiteral("ab_c"), 2008, QStringLiteral("new"));
  MakeExported(source.path(), QStringLiteral("ab_c"), 2009, QStringLiteral("new"));
  WriteText(source.filePath(QStringLiteral("ab_c/.former-names")), "ab\n");
  const QString folder = ProgramFolder::WrapFolder(QStringLiteral("ab_c"));
  const QStringList steps = KillTheWorkAndItsSettling(
      [&] {
        QDir(folder).removeRecursively();
        MakeLocal(QStringLiteral("ab_c"), 2008, QStringLiteral("old"));
        MakeLocal(QStringLiteral("ab_c"), 2009, QStringLiteral("old"));
        WriteText(ModAccountWrap::FormerNamesPath(QStringLiteral("ab_c")), "abc\n");
      },
      [&] { ModSetTransfer::ImportSets(source.path(), {QStringLiteral("ab_c_2009")}); },
      [] { ModAccountWrap::SettleInterruptedWork(); },
      [&](const QString& what) {
        SCOPED_TRACE(what.toStdString());
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral(".former-names"), QStringLiteral("ab_c_2008.qzr"), QStringLiteral("ab_c_2009.qzr")}));
        const QString mark = Mark(ProgramFolder::WrapFilePath(QStringLiteral("ab_c"), 2008));
        EXPECT_EQ(Mark(ProgramFolder::WrapFilePath(QStringLiteral("ab_c"), 2009)), mark);
        const QStringList names = mark == QStringLiteral("new") ? QStringList{QStringLiteral("abc"), QStringLiteral("ab")}
                                                                : QStringList{QStringLiteral("abc")};
        EXPECT_EQ(ModAccountWrap::ReadFormerNames(QStringLiteral("ab_c")), std::optional<QStringList>(names)) << mark.toStdString();
      });
  EXPECT_TRUE(steps.contains(QStringLiteral("transfer: noted")));
  EXPECT_TRUE(steps.contains(QStringLiteral("transfer: names placed")));
  EXPECT_EQ(ModAccountWrap::FormerNames(QStringLiteral("ab_c")), (QStringList{QStringLiteral("abc"), QStringLiteral("ab")}));
}

// While an import's note stands (the start could not put its copies in place), neither a year of
// the set nor the whole set is deleted: the next start would put the copy of a year deleted
// meanwhile back in its place. The user reads what the note waits for.
TEST_F(SetTransferTest, NoYearOfASetNorTheSetIsDeletedWhileAnImportOfItWaits) {
  LogOn(ClsUser::Supervisor);
  MakeExported(source.path(), QStringLiteral("ab_c"), 2009, QStringLiteral("new"));
  const QString folder = ProgramFolder::WrapFolder(QStringLiteral("ab_c"));
  const QString note = folder + QStringLiteral("/.importing");
  const struct {
    const char* name;
    std::vector<int> years;  // the set's years here: with one, its delete is the whole set's
  } cases[] = {
      {"a year", {2008, 2009}},
      {"the set", {2009}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(folder).removeRecursively();
    for (const int year : c.years) MakeLocal(QStringLiteral("ab_c"), year, QStringLiteral("old"));
    ASSERT_TRUE(RunKilledAtStep("transfer: noted", [&] {
                  ModSetTransfer::ImportSets(source.path(), {QStringLiteral("ab_c_2009")});
                }).killed);
    // The start cannot read the note, and keeps it with the copy it names.
    QFile noted(note);
    ASSERT_TRUE(noted.open(QIODevice::ReadOnly));
    const QByteArray names = noted.readAll();
    noted.close();
    ASSERT_TRUE(QFile::remove(note));
    ASSERT_TRUE(QDir().mkpath(note + QStringLiteral("/inside")));
    ModAccountWrap::SettleInterruptedWork();
    const QString text = ModSetTransfer::UnfinishedImportText(QStringLiteral("ab_c"));
    ASSERT_FALSE(text.isEmpty());
    const QStringList files = FilesIn(folder);

    prompter.Clear();
    prompter.Answer(Msg::Yes);  // should the delete ask, it is told to go on
    EXPECT_EQ(ModAccountWrap::DeleteWrap(ClsWrap(QStringLiteral("ab_c"), 2009)), ModAccountWrap::DeleteResult::Refused);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("删除失败！\n") + text});
    prompter.ClearAnswers();
    EXPECT_EQ(FilesIn(folder), files);

    // With the way clear, the next start imports the set whole.
    ASSERT_TRUE(QDir(note).removeRecursively());
    ASSERT_TRUE(noted.open(QIODevice::WriteOnly));
    noted.write(names);
    noted.close();
    ModAccountWrap::SettleInterruptedWork();
    EXPECT_EQ(ModSetTransfer::UnfinishedImportText(QStringLiteral("ab_c")), QString());
    EXPECT_EQ(Mark(ProgramFolder::WrapFilePath(QStringLiteral("ab_c"), 2009)), QStringLiteral("new"));
  }
}

}  // namespace
