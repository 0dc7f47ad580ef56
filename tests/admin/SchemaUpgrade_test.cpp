// The converter of older year files: which files it lists, the upgrade of all of them behind a
// safety copy, what a failing or killed upgrade leaves, and the copy kept when a file is upgraded
// on its way to being opened.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <gtest/gtest.h>
#include <map>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapRecovery.h"
#include "admin/SchemaUpgrade.h"
#include "data/DbConnection.h"
#include "data/ProgramFolder.h"
#include "support/KillAtStep.h"
#include "support/PauseAtStep.h"
#include "support/SecondCopy.h"
#include "support/TemplateScripts.h"
#include "support/TempProgramFolder.h"
#include "support/WritingChild.h"

namespace {

// The stamp of the fixed clock the fixture sets.
const QString kStamp = QStringLiteral("20090331102030");

class SchemaUpgradeTest : public TempProgramFolder {
 protected:
  void TearDown() override {
    ModAccountWrap::CloseWrap();
    ModAccountWrap::SetSchemaUpgradeHandler({});
    TempProgramFolder::TearDown();
  }
  static QByteArray Digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
  }
  static void Write(const QString& path, const QStringList& statements) {
    DbConnection db;
    ASSERT_TRUE(db.Open(path)) << db.LastError().toStdString();
    ASSERT_GE(db.Execute(QStringLiteral("PRAGMA foreign_keys=OFF")), 0);
    for (const QString& sql : statements) {
      ASSERT_GE(db.Execute(sql), 0) << sql.toStdString() << " " << db.LastError().toStdString();
    }
  }
  static QStringList Column(const QString& path, const QString& sql) {
    DbConnection db;
    if (!QFileInfo::exists(path) || !db.Open(path)) return {QStringLiteral("<cannot open>")};
    const auto rows = db.Query(sql);
    if (!rows) return {QStringLiteral("<failed: ") + db.LastError() + QLatin1Char('>')};
    QStringList values;
    for (int r = 0; r < rows->RecordCount(); ++r) values << rows->Value(r, 0).ToString();
    return values;
  }
  static int Version(const QString& path) {
    const QStringList values = Column(path, QStringLiteral("PRAGMA user_version"));
    return values.size() == 1 ? values[0].toInt() : -1;
  }
  // The rows a set keeps of its own, as one text per row, in tables every version has.
  static QStringList OwnRows(const QString& path) {
    return Column(path, QStringLiteral(
                            "SELECT 'set '||AWI_AccountWrapName||' '||AWI_KJND||' '||AWI_CmpName FROM TBL_AccountWrapInfo "
                            "UNION ALL SELECT 'account '||ACC_Code||' '||ACC_Name FROM TBL_Account "
                            "  WHERE ACC_Code IN ('1001','100201') "
                            "UNION ALL SELECT 'voucher '||VCH_MasterId||' '||VCH_No||' '||VCH_EnterDate FROM TBL_BillMaster "
                            "UNION ALL SELECT 'line '||DTL_MasterId||' '||DTL_AccountCode||' '||DTL_Explanation||' '||"
                            "  (DTL_DebitAmount+DTL_CreditAmount) FROM TBL_BillDetail "
                            "UNION ALL SELECT 'opening '||RST_AccId||' '||RST_Range||' '||RST_DebitAmountQC FROM TBL_Rest"));
  }
  // A set's year file at an older schema version, holding rows of its own.
  static QString MakeOldFile(const QString& set, int year, int version) {
    const QString path = MakeSetFileAtVersion(set, year, version);
    Write(path, {QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='%1',AWI_KJND='%2',"
                                "AWI_CmpName='某某公司'")
                     .arg(set)
                     .arg(year),
                 QStringLiteral("UPDATE TBL_Account SET ACC_Name='现金（自改）' WHERE ACC_Code='1001'"),
                 QStringLiteral("INSERT INTO TBL_Account(ACC_Code,ACC_Name) VALUES('100201','工行')"),
                 QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId,VCH_No,VCH_EnterDate) VALUES(1,1,'%1-03-05')").arg(year),
                 QStringLiteral("INSERT INTO TBL_BillDetail(DTL_MasterId,DTL_AccountCode,DTL_Explanation,DTL_DebitAmount) "
                                "VALUES(1,'1001','提现',12.5)"),
                 QStringLiteral("INSERT INTO TBL_BillDetail(DTL_MasterId,DTL_AccountCode,DTL_Explanation,DTL_CreditAmount) "
                                "VALUES(1,'100201','提现',12.5)"),
                 QStringLiteral("INSERT INTO TBL_Rest(RST_AccId,RST_Range,RST_DebitAmountQC) VALUES('1001',1,300)")});
    return path;
  }
  static std::string Joined(const QStringList& values) { return values.join(QLatin1Char('\n')).toStdString(); }
  static std::string Stems(const std::vector<ClsKeyValue>& list) {
    QStringList stems;
    for (const ClsKeyValue& item : list) stems << item.Key + QLatin1Char('=') + item.VALUE;
    return Joined(stems);
  }
  QString SafetyCopy() const { return PathOf(QStringLiteral("Backup/") + kStamp); }
};

TEST_F(SchemaUpgradeTest, ListsTheYearFilesBelowTheNewestScriptByNumber) {
  const int newest = NewestTemplateVersion();
  ASSERT_GT(newest, 10);
  MakeSetFile(QStringLiteral("current"), 2009);  // at the newest version: not listed
  MakeOldFile(QStringLiteral("older"), 2008, newest - 1);
  // 9 sorts above 17 as text; as a number it is older and must be listed.
  MakeOldFile(QStringLiteral("older"), 2009, 9);
  // Only the exact names Config and Template are the program's own folders.
  MakeOldFile(QStringLiteral("config"), 2009, 5);
  // Without a version text (and before the set table existed) a file is not listed.
  const QString noText = MakeOldFile(QStringLiteral("notext"), 2009, 5);
  Write(noText, {QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_Version=NULL")});
  MakeSetFileAtVersion(QStringLiteral("bare"), 2009, 1);
  // Files that are no year file of their folder's set, or no database, are not listed.
  QFile::copy(ProgramFolder::WrapFilePath(QStringLiteral("older"), 2009), PathOf(QStringLiteral("DB/older/other_2009.qzr")));
  QFile junk(PathOf(QStringLiteral("DB/older/older_2010.qzr")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a database at all, just some text that is long enough to be read");
  junk.close();
  QFile::copy(ProgramFolder::WrapFilePath(QStringLiteral("older"), 2009), PathOf(QStringLiteral("DB/loose_2009.qzr")));

  EXPECT_EQ(Stems(ModDatabaseUpdate::GetUpgradeList()),
            Joined({QStringLiteral("config_2009=1.0"), QStringLiteral("older_2008=1.0"), QStringLiteral("older_2009=1.0")}));
  EXPECT_EQ(ModDatabaseUpdate::GetFilePath(QStringLiteral("ab_c_2009")), PathOf(QStringLiteral("DB/ab_c/ab_c_2009.qzr")));
  EXPECT_EQ(ModDatabaseUpdate::GetFilePath(QStringLiteral("2009")), QString());
}

TEST_F(SchemaUpgradeTest, AnUpgradeKeepsASafetyCopyAndTheSetsRows) {
  const QString path = MakeOldFile(QStringLiteral("甲"), 2009, 5);
  Write(path, {QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_Version='0.9'")});
  const QStringList rows = OwnRows(path);
  ASSERT_EQ(rows.size(), 7);

  const auto outcome = ModDatabaseUpdate::UpgradeAll({QStringLiteral("甲_2009")});
  ASSERT_TRUE(outcome.ok) << outcome.why.toStdString();
  EXPECT_EQ(outcome.safetyCopy, SafetyCopy());
  EXPECT_EQ(Version(path), NewestTemplateVersion());
  EXPECT_EQ(Joined(OwnRows(path)), Joined(rows));
  // The text the user sees follows the schema.
  EXPECT_EQ(Column(path, QStringLiteral("SELECT AWI_Version FROM TBL_AccountWrapInfo")),
            QStringList{ProgramFolder::VersionText(NewestTemplateVersion())});
  EXPECT_EQ(Column(ProgramFolder::TemplateDbPath(), QStringLiteral("SELECT AWI_Version FROM TBL_AccountWrapInfo")),
            QStringList{ProgramFolder::VersionText(NewestTemplateVersion())});
  EXPECT_TRUE(ModDatabaseUpdate::GetUpgradeList().empty());

  // Every data folder is in the copy, the year file as it was before the upgrade and sound.
  const QString copy = SafetyCopy() + QStringLiteral("/甲/甲_2009.qzr");
  EXPECT_EQ(Version(copy), 5);
  EXPECT_EQ(Joined(OwnRows(copy)), Joined(rows));
  EXPECT_EQ(Column(copy, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
  for (const char* file : {"Config/Config.qzr", "Template/Template.qzr"}) {
    EXPECT_TRUE(QFileInfo::exists(SafetyCopy() + QLatin1Char('/') + QLatin1String(file))) << file;
  }
  EXPECT_FALSE(QFileInfo::exists(SafetyCopy() + QStringLiteral(".part")));

  // A second upgrade on the same second keeps its own copy.
  MakeOldFile(QStringLiteral("乙"), 2009, 7);
  ASSERT_TRUE(ModDatabaseUpdate::UpgradeAll({QStringLiteral("乙_2009")}).ok);
  EXPECT_EQ(Version(SafetyCopy() + QStringLiteral("-2/乙/乙_2009.qzr")), 7);
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(SchemaUpgradeTest, AFailingFileStaysAsItWasAndEarlierFilesOfTheRunArePutBack) {
  const QString first = MakeOldFile(QStringLiteral("a"), 2009, 5);
  // Without its voucher lines the scripts of version 6 cannot run on this file.
  const QString failing = MakeOldFile(QStringLiteral("b"), 2009, 4);
  Write(failing, {QStringLiteral("DROP TABLE TBL_BillDetail")});
  const QString last = MakeOldFile(QStringLiteral("c"), 2009, 5);
  const QStringList firstRows = OwnRows(first);
  const QByteArray failingBytes = Digest(failing);
  const QByteArray lastBytes = Digest(last);

  const auto outcome =
      ModDatabaseUpdate::UpgradeAll({QStringLiteral("a_2009"), QStringLiteral("b_2009"), QStringLiteral("c_2009")});
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.failedStem, QStringLiteral("b_2009"));
  EXPECT_TRUE(outcome.why.contains(QStringLiteral("TBL_BillDetail"))) << outcome.why.toStdString();
  EXPECT_EQ(Digest(failing), failingBytes);
  EXPECT_EQ(Digest(last), lastBytes);
  EXPECT_EQ(Version(first), 5);
  EXPECT_EQ(Joined(OwnRows(first)), Joined(firstRows));
  for (const QString& path : {first, failing, last}) {
    for (const char* suffix : {"-journal", "-wal", ".part"}) {
      EXPECT_FALSE(QFileInfo::exists(path + QLatin1String(suffix))) << path.toStdString() << suffix;
    }
  }
  EXPECT_EQ(Stems(ModDatabaseUpdate::GetUpgradeList()),
            Joined({QStringLiteral("a_2009=1.0"), QStringLiteral("b_2009=1.0"), QStringLiteral("c_2009=1.0")}));
}

TEST_F(SchemaUpgradeTest, ASetOpenInAnotherProgramIsNotUpgraded) {
  const QString path = MakeOldFile(QStringLiteral("a"), 2009, 5);
  const QByteArray before = Digest(path);
  // A lock this process holds stands for another program's: only the open set's own lock is ours.
  QLockFile lock(PathOf(QStringLiteral("DB/a/a_2009.ldb")));
  ASSERT_TRUE(lock.tryLock());
  const auto outcome = ModDatabaseUpdate::UpgradeAll({QStringLiteral("a_2009")});
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.failedStem, QStringLiteral("a_2009"));
  // The window names the year file in use from its lock, as the export and the import do.
  EXPECT_EQ(outcome.heldLock, QStringLiteral("a_2009.ldb"));
  EXPECT_EQ(Digest(path), before);
}

// Another copy of the program opens a set of the run while the converter works on it: it is told
// the set is in use until the run has ended, so that nothing it saves is copied over when a later
// file fails and the run puts the earlier ones back.
TEST_F(SchemaUpgradeTest, ASetOfTheRunIsHeldUntilItsFilesAreConvertedOrPutBack) {
  const QString first = MakeOldFile(QStringLiteral("a"), 2009, 5);
  const QString failing = MakeOldFile(QStringLiteral("b"), 2009, 4);
  Write(failing, {QStringLiteral("DROP TABLE TBL_BillDetail")});
  const QStringList rows = OwnRows(first);
  PausedChild converter("converter: file upgraded", 1500, [] {
    const auto outcome = ModDatabaseUpdate::UpgradeAll({QStringLiteral("a_2009"), QStringLiteral("b_2009")});
    return outcome.failedStem == QStringLiteral("b_2009") ? 0 : 1;
  });
  ASSERT_TRUE(converter.Reached());
  const bool opened = ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("a"), 2009));
  if (opened) ModAccountWrap::CloseWrap();
  EXPECT_EQ(converter.Finish(), 0);
  EXPECT_FALSE(opened);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("[a_2009.qzr]正在使用中，请重新登录后重试。")});
  EXPECT_EQ(Version(first), 5);
  EXPECT_EQ(Joined(OwnRows(first)), Joined(rows));
  EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("DB/a/a_2009.ldb"))));
}

// Another copy of the program keeps saving into a set the run does not convert: the safety copy
// still takes that set, as it stood at one moment.
TEST_F(SchemaUpgradeTest, TheSafetyCopyTakesASetAnotherProgramKeepsWriting) {
  const QString path = MakeOldFile(QStringLiteral("a"), 2009, 5);
  const QString busy = MakeSetFile(QStringLiteral("busy"), 2009);
  WritingChild other(busy, QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpName = hex(randomblob(8))"));
  ASSERT_TRUE(other.Writing());
  const auto outcome = ModDatabaseUpdate::UpgradeAll({QStringLiteral("a_2009")});
  EXPECT_GT(other.Finish(), 0);
  ASSERT_TRUE(outcome.ok) << outcome.why.toStdString();
  EXPECT_EQ(Version(path), NewestTemplateVersion());
  const QString copy = SafetyCopy() + QStringLiteral("/busy/busy_2009.qzr");
  EXPECT_EQ(WhyUnsound(copy).toStdString(), "");
  EXPECT_EQ(Joined(Column(copy, QStringLiteral("SELECT length(AWI_CmpName) FROM TBL_AccountWrapInfo"))), "16");
}

// The converter shown as a set opens: that set's lock is this program's own, and stays held.
TEST_F(SchemaUpgradeTest, TheOpenSetIsConvertedUnderItsOwnLock) {
  MakeOldFile(QStringLiteral("a"), 2009, NewestTemplateVersion());
  const QString older = MakeOldFile(QStringLiteral("a"), 2008, 5);
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("a"), 2009)));
  const auto outcome = ModDatabaseUpdate::UpgradeAll({QStringLiteral("a_2008")});
  EXPECT_TRUE(outcome.ok) << outcome.why.toStdString();
  EXPECT_EQ(Version(older), NewestTemplateVersion());
  EXPECT_TRUE(ModAccountWrap::IsLiveLock(PathOf(QStringLiteral("DB/a/a_2009.ldb"))));
  EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("DB/a/a_2008.ldb"))));
  ModAccountWrap::CloseWrap();
}

TEST_F(SchemaUpgradeTest, AKilledUpgradeLeavesEveryFileOldOrNew) {
  const QStringList stems{QStringLiteral("a_2009"), QStringLiteral("b_2009")};
  std::map<QString, QStringList> rows;
  const auto arrange = [&] {
    QDir(PathOf(QStringLiteral("Backup"))).removeRecursively();
    rows[QStringLiteral("a")] = OwnRows(MakeOldFile(QStringLiteral("a"), 2009, 5));
    rows[QStringLiteral("b")] = OwnRows(MakeOldFile(QStringLiteral("b"), 2009, 9));
  };
  const QStringList steps = KillAtEveryStep(arrange, [&] { ModDatabaseUpdate::UpgradeAll(stems); },
                                            [&](const QString& step) {
                                              SCOPED_TRACE(step.toStdString());
                                              for (const auto& [set, old] : {std::pair{"a", 5}, std::pair{"b", 9}}) {
                                                const QString path = ProgramFolder::WrapFilePath(QLatin1String(set), 2009);
                                                const int version = Version(path);
                                                EXPECT_TRUE(version == old || version == NewestTemplateVersion()) << set;
                                                EXPECT_EQ(Joined(OwnRows(path)), Joined(rows[QLatin1String(set)]));
                                              }
                                              // A safety copy that has its name is complete.
                                              if (QFileInfo::exists(SafetyCopy())) {
                                                EXPECT_EQ(Version(SafetyCopy() + QStringLiteral("/b/b_2009.qzr")), 9);
                                              }
                                              // The start takes away a safety copy half made.
                                              ModAccountWrap::SettleInterruptedWork();
                                              const QStringList kept = QDir(PathOf(QStringLiteral("Backup")))
                                                                           .entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
                                              EXPECT_TRUE(kept.isEmpty() || kept == QStringList{kStamp}) << Joined(kept);
                                            });
  EXPECT_TRUE(steps.contains(QStringLiteral("safety copy: folders copied")));
  EXPECT_TRUE(steps.contains(QStringLiteral("year file: scripts run, not yet committed")));
  EXPECT_TRUE(steps.contains(QStringLiteral("converter: file upgraded")));
}

// Every template script runs on a file of each earlier version, and what the set wrote itself
// is still there, unchanged, afterwards.
TEST_F(SchemaUpgradeTest, TheScriptsRunOnEveryEarlierVersionAndKeepTheSetsOwnRows) {
  for (int version = 2; version < NewestTemplateVersion(); ++version) {
    SCOPED_TRACE(version);
    const QString path = MakeOldFile(QStringLiteral("old"), 2009, version);
    const QStringList rows = OwnRows(path);
    // Before the standard chart (version 3) there is no account 1001 to rename.
    ASSERT_EQ(rows.size(), version < 3 ? 6 : 7);
    QString why;
    ASSERT_TRUE(ModDatabaseUpdate::UpgradeFile(QStringLiteral("old_2009"), &why)) << why.toStdString();
    EXPECT_EQ(Version(path), NewestTemplateVersion());
    // A later script may add rows (the standard chart came with version 3), never change or drop
    // one the set wrote.
    const QStringList after = OwnRows(path);
    for (const QString& row : rows) EXPECT_TRUE(after.contains(row)) << row.toStdString();
    EXPECT_EQ(Column(path, QStringLiteral("PRAGMA foreign_key_check")), QStringList{});
  }
}

TEST_F(SchemaUpgradeTest, OpeningAnOlderFileKeepsACopyOfThatFileFirst) {
  const QString path = MakeOldFile(QStringLiteral("甲"), 2009, 6);
  const QStringList rows = OwnRows(path);
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("甲"), 2009)));
  ModAccountWrap::CloseWrap();
  EXPECT_EQ(Version(path), NewestTemplateVersion());
  const QString copy = SafetyCopy() + QStringLiteral("/甲/甲_2009.qzr");
  EXPECT_EQ(Version(copy), 6);
  EXPECT_EQ(Joined(OwnRows(copy)), Joined(rows));
  // Only that file is copied; a file already current is opened without a copy.
  EXPECT_EQ(QDir(SafetyCopy()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("甲")});
  MakeSetFile(QStringLiteral("乙"), 2009);
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("乙"), 2009)));
  EXPECT_EQ(QDir(PathOf(QStringLiteral("Backup"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{kStamp});
}

TEST_F(SchemaUpgradeTest, TheChooserOffersTheConverterOnlyForAnOlderFile) {
  int shown = 0;
  ModAccountWrap::SetSchemaUpgradeHandler([&](const ClsWrap*) {
    ++shown;
    return true;
  });
  MakeOldFile(QStringLiteral("old"), 2009, 9);
  MakeSetFile(QStringLiteral("new"), 2009);
  ModAccountWrap::OfferSchemaUpgrade(ClsWrap(QStringLiteral("new"), 2009));
  EXPECT_EQ(shown, 0);
  ModAccountWrap::OfferSchemaUpgrade(ClsWrap(QStringLiteral("old"), 2009));
  EXPECT_EQ(shown, 1);
  // Nothing is offered for a file that is not there: opening it says so.
  ModAccountWrap::OfferSchemaUpgrade(ClsWrap(QStringLiteral("gone"), 2009));
  EXPECT_EQ(shown, 1);
}

}  // namespace
