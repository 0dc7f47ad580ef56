// A year file made by an older program, opened through the set chooser's road: it is brought up
// to the template scripts this program carries, wholly or not at all, before it becomes the open
// set.

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/ProgramFolder.h"
#include "support/KillAtStep.h"
#include "support/TemplateScripts.h"
#include "support/TempProgramFolder.h"

namespace {

// The schema version before departments, clerks, parties and projects had tables and voucher
// lines named them by text ids.
constexpr int kBeforeMasterData = 5;
// The schema version before the program's asset categories carried their rate with four decimals.
constexpr int kBeforeCategoryRates = 19;
// The schema version before item balances were keyed by period first.
constexpr int kBeforeItemRestByPeriod = 20;

const QString kOld = QStringLiteral("旧账");
const QString kOpen = QStringLiteral("甲公司");

class WrapUpgradeTest : public TempProgramFolder {
 protected:
  static QByteArray Digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
  }
  // Runs statements on a file with foreign keys off, as an older program or a damaged file may
  // have left rows the schema would now refuse.
  static void Write(const QString& path, const QStringList& statements) {
    DbConnection db;
    ASSERT_TRUE(db.Open(path)) << db.LastError().toStdString();
    ASSERT_GE(db.Execute(QStringLiteral("PRAGMA foreign_keys=OFF")), 0);
    for (const QString& sql : statements) ASSERT_GE(db.Execute(sql), 0) << sql.toStdString() << db.LastError().toStdString();
  }
  static QStringList Column(const QString& path, const QString& sql) {
    DbConnection db;
    if (!db.Open(path)) return {QStringLiteral("<cannot open>")};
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
  static QStringList Schema(const QString& path) {
    return Column(path, QStringLiteral("SELECT type||' '||name||': '||ifnull(sql,'') FROM sqlite_master ORDER BY type, name"));
  }
  // A version-5 year file holding one voucher whose lines name a department by a lettered id and
  // by a number, as that schema kept them.
  QString MakeOldFileWithVoucher() const {
    const QString path = MakeSetFileAtVersion(kOld, 2009, kBeforeMasterData);
    Write(path, {QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId,VCH_EnterDate) VALUES(1,'2009-03-05')"),
                 QStringLiteral("INSERT INTO TBL_BillDetail(DTL_DetailId,DTL_MasterId,DTL_AccountCode,DTL_DebitAmount,"
                                "DTL_DepartmentID,DTL_ClerkID) VALUES(1,1,'1001',12.5,'A01',NULL)"),
                 QStringLiteral("INSERT INTO TBL_BillDetail(DTL_DetailId,DTL_MasterId,DTL_AccountCode,DTL_CreditAmount,"
                                "DTL_DepartmentID,DTL_ClerkID) VALUES(2,1,'2001',12.5,7,'C9')")});
    return path;
  }
  static bool OpenSet(const QString& name) { return ModAccountWrap::OpenWrap(ClsWrap(name, 2009)); }
};

TEST_F(WrapUpgradeTest, AnOlderYearFileGetsTheNewTablesAndKeepsItsVoucherLinesAsText) {
  const QString path = MakeOldFileWithVoucher();
  ASSERT_TRUE(OpenSet(kOld));
  EXPECT_TRUE(prompter.Messages().empty());
  ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
  EXPECT_EQ(ModCommon::CurrentWrap()->Named, kOld);
  EXPECT_EQ(Database::GetValue(QStringLiteral("PRAGMA user_version"))->ToInt(), NewestTemplateVersion());
  for (const char* table : {"TBL_Department", "TBL_Clerk", "tbl_Customer", "TBL_Project"}) {
    EXPECT_TRUE(Database::HasTable(QString::fromLatin1(table))) << table;
  }

  const auto lines = Database::GetRecordset(QStringLiteral(
      "SELECT DTL_DepartmentID||'/'||typeof(DTL_DepartmentID)||' '||ifnull(DTL_ClerkID,'-')||' '||DTL_AccountCode||' '||"
      "(DTL_DebitAmount+DTL_CreditAmount) FROM TBL_BillDetail ORDER BY DTL_DetailId"));
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->RecordCount(), 2);
  EXPECT_EQ(lines->Value(0, 0).ToString(), QStringLiteral("A01/text - 1001 12.5"));
  EXPECT_EQ(lines->Value(1, 0).ToString(), QStringLiteral("7/text C9 2001 12.5"));
  // Ids compare as text and without regard to letter case now.
  EXPECT_EQ(Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_DepartmentID=?"),
                               {QStringLiteral("a01")})
                ->ToInt(),
            1);

  // A line written after the upgrade keeps the id as typed.
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillDetail(DTL_MasterId,DTL_AccountCode,DTL_DepartmentID) "
                                                "VALUES(1,'1001',?)"),
                                 {QStringLiteral("001")}),
            1);
  EXPECT_EQ(Database::GetValue(QStringLiteral("SELECT DTL_DepartmentID FROM TBL_BillDetail WHERE DTL_AccountCode='1001' "
                                              "ORDER BY DTL_DetailId DESC"))
                ->ToString(),
            QStringLiteral("001"));

  // Foreign keys are back on after the scripts: removing the voucher removes its lines.
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_BillMaster WHERE VCH_MasterId=1")), 1);
  EXPECT_EQ(Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_BillDetail"))->ToInt(), 0);
  ModAccountWrap::CloseWrap();
  EXPECT_EQ(Version(path), NewestTemplateVersion());
}

TEST_F(WrapUpgradeTest, AFileFromEveryOlderVersionEndsWithTheTemplatesSchema) {
  const QStringList expected = Schema(ProgramFolder::TemplateDbPath());
  ASSERT_GT(expected.size(), 10);
  for (int version = 1; version < NewestTemplateVersion(); ++version) {
    const QString path = MakeSetFileAtVersion(kOld, 2009, version);
    ASSERT_TRUE(OpenSet(kOld)) << version;
    ModAccountWrap::CloseWrap();
    EXPECT_EQ(Version(path), NewestTemplateVersion()) << version;
    EXPECT_EQ(Schema(path), expected) << version;
  }
  EXPECT_TRUE(prompter.Messages().empty());
}

// The program's asset categories came with the bare rate "5", which the asset list showed as "5%"
// beside a user's category as the dialog writes it ("4.0000%"). Upgraded, the program's categories
// and the cards that took one read "5.0000"; a rate the user typed stays as typed.
TEST_F(WrapUpgradeTest, TheProgramsAssetCategoriesAndTheirCardsTakeTheDialogsRateForm) {
  const QString path = MakeSetFileAtVersion(kOld, 2009, kBeforeCategoryRates);
  // A category of the user's saved with F3 as typed, and a card of each kind of category.
  const QString card = QStringLiteral(
      "INSERT INTO TBL_GLInfo(GLI_GDZCId,GLI_GDZCName,GLI_GDZCType,GLI_YJJCZL) "
      "VALUES('%1','%2',(SELECT KND_ID FROM TBL_Kind WHERE KND_Index=2 AND KND_Name='%3'),'5')");
  Write(path, {QStringLiteral("INSERT INTO TBL_Kind(KND_Index,KND_Name,KND_Value,KND_Ext) VALUES(2,'模具','5','2')"),
               card.arg(QStringLiteral("A1"), QStringLiteral("厂房"), QStringLiteral("房屋及建筑物")),
               card.arg(QStringLiteral("A2"), QStringLiteral("冲模"), QStringLiteral("模具"))});
  ASSERT_EQ(Column(path, QStringLiteral("SELECT DISTINCT KND_Value FROM TBL_Kind WHERE KND_Index=2")),
            QStringList{QStringLiteral("5")});

  ASSERT_TRUE(OpenSet(kOld));
  ModAccountWrap::CloseWrap();
  const auto joined = [&path](const char* sql) {
    return Column(path, QString::fromLatin1(sql)).join(u'|').toStdString();
  };
  EXPECT_EQ(joined("SELECT KND_Name||' '||KND_Value FROM TBL_Kind WHERE KND_Index=2 ORDER BY KND_ID"),
            "房屋及建筑物 5.0000|机器设备 5.0000|运输设备 5.0000|电子设备 5.0000|办公设备 5.0000|模具 5");
  EXPECT_EQ(joined("SELECT GLI_GDZCId||' '||GLI_YJJCZL FROM TBL_GLInfo ORDER BY GLI_GDZCId"), "A1 5.0000|A2 5");
  EXPECT_TRUE(prompter.Messages().empty());
}

// A year of closed months kept its item balances keyed by account, and the month close's statements
// on one period read the whole table. Opened, the file finds a period's rows by the period, keeps
// every row and still refuses a second row under one key.
TEST_F(WrapUpgradeTest, ItemBalancesAreFoundByPeriodOnceAnOlderFileIsOpened) {
  const QString path = MakeSetFileAtVersion(kOld, 2009, kBeforeItemRestByPeriod);
  const QString row = QStringLiteral("INSERT INTO TBL_FZHSRest(CSR_AccCode,CSR_HSType,CSR_HSId,CSR_Range,CSR_DebitAmountQM) "
                                     "VALUES('1131',1,'%1',%2,%3)");
  Write(path, {row.arg(QStringLiteral("K1")).arg(1).arg(10), row.arg(QStringLiteral("K1")).arg(2).arg(20),
               row.arg(QStringLiteral("K2")).arg(2).arg(30)});
  const QString rows = QStringLiteral("SELECT group_concat(CSR_HSId||' '||CSR_Range||' '||CSR_DebitAmountQM, '|') "
                                      "FROM (SELECT * FROM TBL_FZHSRest ORDER BY CSR_Serial)");
  const QStringList before = Column(path, rows);

  ASSERT_TRUE(OpenSet(kOld));
  ModAccountWrap::CloseWrap();
  EXPECT_EQ(Column(path, rows), before);
  EXPECT_EQ(before, QStringList{QStringLiteral("K1 1 10.0|K1 2 20.0|K2 2 30.0")});
  // What the close and the reopen ask of one period, and the auxiliary report of one account.
  DbConnection db;
  ASSERT_TRUE(db.Open(path));
  for (const char* sql : {"SELECT CSR_AccCode, CSR_HSId FROM TBL_FZHSRest WHERE CSR_Range = 2",
                          "DELETE FROM TBL_FZHSRest WHERE CSR_Range = 2",
                          "SELECT CSR_HSId FROM TBL_FZHSRest WHERE CSR_AccCode = '1131' AND CSR_HSType = 1 "
                          "AND CSR_Range IN (1, 2)"}) {
    const auto plan = db.Query(QStringLiteral("EXPLAIN QUERY PLAN ") + QLatin1String(sql));
    ASSERT_TRUE(plan && plan->RecordCount() >= 1) << sql;
    const QString detail = plan->Value(0, 3).ToString();
    EXPECT_TRUE(detail.startsWith(QLatin1String("SEARCH"))) << sql << ": " << detail.toStdString();
  }
  EXPECT_LT(db.Execute(row.arg(QStringLiteral("K2")).arg(2).arg(40)), 0) << "one row per account, item and period";
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(WrapUpgradeTest, AFailingUpgradeLeavesTheFileAsItWasAndTheOpenSetOpen) {
  struct Case {
    const char* what;
    int version;
    QStringList damage;
    const char* reason;  // in the error-log line
    bool ownSchema;      // else the open refuses the file before any upgrade, saying how it differs
  };
  const Case cases[] = {
      {"voucher lines gone", 4, {QStringLiteral("DROP TABLE TBL_BillDetail")}, "TBL_BillDetail", false},
      {"a line of no voucher",
       kBeforeMasterData,
       {QStringLiteral("INSERT INTO TBL_BillDetail(DTL_MasterId,DTL_AccountCode) VALUES(99,'1001')")},
       "rows refer to missing rows",
       true},
  };
  MakeSetFile(kOpen, 2009);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = MakeSetFileAtVersion(kOld, 2009, c.version);
    Write(path, c.damage);
    const QByteArray before = Digest(path);
    ASSERT_TRUE(OpenSet(kOpen));
    prompter.Clear();
    QFile::remove(PathOf(QStringLiteral("Logs/20090331.log")));

    EXPECT_FALSE(OpenSet(kOld));
    ASSERT_EQ(prompter.Texts().size(), 1);
    if (c.ownSchema) {
      EXPECT_EQ(prompter.Texts()[0], QStringLiteral("数据库连接错误。"));
    } else {
      EXPECT_TRUE(prompter.Texts()[0].startsWith(QStringLiteral("数据库连接错误。\n年度文件的结构与本程序建立的不同，本程序没有打开它：") +
                                                 path + QStringLiteral("\n年度文件缺少本程序建立的")))
          << prompter.Texts()[0].toStdString();
    }
    const QStringList log = ReadLines(QStringLiteral("Logs/20090331.log"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(path)) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains(QString::fromLatin1(c.reason))) << log[0].toStdString();

    // The set open before stays open, on its own file.
    ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
    EXPECT_EQ(ModCommon::CurrentWrap()->Named, kOpen);
    EXPECT_EQ(Database::ConnectString(), ProgramFolder::WrapFilePath(kOpen, 2009));
    EXPECT_TRUE(Database::HasTable(QStringLiteral("TBL_Department")));

    ModAccountWrap::CloseWrap();
    EXPECT_EQ(Digest(path), before);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
    EXPECT_EQ(Version(path), c.version);
  }
}

TEST_F(WrapUpgradeTest, AFileAtOrAboveTheNewestVersionIsNotWritten) {
  const QDateTime past(QDate(2008, 1, 2), QTime(3, 4, 5));
  for (const int version : {NewestTemplateVersion(), NewestTemplateVersion() + 1}) {
    SCOPED_TRACE(version);
    const QString path = MakeSetFile(kOld, 2009);
    if (version != NewestTemplateVersion()) Write(path, {QStringLiteral("PRAGMA user_version=%1").arg(version)});
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
    }
    const QByteArray before = Digest(path);

    ASSERT_TRUE(OpenSet(kOld));
    EXPECT_TRUE(Database::HasTable(QStringLiteral("TBL_Department")));
    ModAccountWrap::CloseWrap();
    EXPECT_EQ(QFileInfo(path).lastModified(), past);
    EXPECT_EQ(Digest(path), before);
    EXPECT_EQ(Version(path), version);
  }
  EXPECT_TRUE(prompter.Messages().empty());
}

// The user's first session on a file the release before made reads through the connection a later
// session would have: nothing of the upgrade's work is left on it, not even the log of the pages
// the upgrade changed, which every read of the session would otherwise look through first.
TEST_F(WrapUpgradeTest, TheFirstSessionAfterAnUpgradeStartsAsALaterOneDoes) {
  const QString path = MakeSetFileAtVersion(kOld, 2009, NewestTemplateVersion() - 1);
  // The release before kept its year files with a write-ahead log, as this one does.
  ASSERT_TRUE(Database::SetYearFileMode(path));
  const QString log = path + QStringLiteral("-wal");

  ASSERT_TRUE(OpenSet(kOld));
  EXPECT_EQ(Version(path), NewestTemplateVersion());
  EXPECT_EQ(QFileInfo(log).size(), 0);
  EXPECT_FALSE(Database::Connection().InTransaction());

  // What a later session starts with.
  ModAccountWrap::CloseWrap();
  ASSERT_TRUE(OpenSet(kOld));
  EXPECT_EQ(QFileInfo(log).size(), 0);
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(WrapUpgradeTest, AnUpgradeKilledBeforeItsCommitLeavesTheOldVersion) {
  QString path;
  const QStringList steps = KillAtEveryStep([&] { path = MakeOldFileWithVoucher(); }, [] { OpenSet(kOld); },
                                            [&](const QString& step) {
                                              SCOPED_TRACE(step.toStdString());
                                              // The restart's first read undoes the half-made upgrade.
                                              EXPECT_EQ(Version(path), kBeforeMasterData);
                                              EXPECT_EQ(Column(path, QStringLiteral("SELECT DTL_DepartmentID FROM TBL_BillDetail "
                                                                                    "ORDER BY DTL_DetailId")),
                                                        (QStringList{QStringLiteral("A01"), QStringLiteral("7")}));
                                              EXPECT_EQ(Column(path, QStringLiteral("SELECT count(*) FROM sqlite_master "
                                                                                    "WHERE name='TBL_Department'")),
                                                        QStringList{QStringLiteral("0")});
                                            });
  EXPECT_EQ(steps, (QStringList{QStringLiteral("year file: copy kept"),
                                QStringLiteral("year file: scripts run, not yet committed")}));
  // The run that was not killed upgraded the file; the program opens it again as it is.
  EXPECT_EQ(Version(path), NewestTemplateVersion());
  ASSERT_TRUE(OpenSet(kOld));
  EXPECT_EQ(Database::GetValue(QStringLiteral("SELECT typeof(DTL_DepartmentID) FROM TBL_BillDetail WHERE DTL_DetailId=2"))
                ->ToString(),
            QStringLiteral("text"));
}

}  // namespace
