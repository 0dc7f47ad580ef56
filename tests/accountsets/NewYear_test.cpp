// The new fiscal year: a copy of the open year file that carries the closing position only.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/NewYear.h"
#include "accountsets/WrapOpen.h"
#include "admin/Backup.h"
#include "data/DbConnection.h"
#include "data/ProgramFolder.h"
#include "support/AccountSetFolder.h"
#include "support/OpenSet.h"
#include "support/PauseAtStep.h"
#include "support/SecondCopy.h"

namespace {

class NewYearTest : public AccountSetFolder {
 protected:
  // Set abc, year 2009, started in March, every period closed: the balance rows of three accounts
  // for every period as the month close writes them, and two vouchers with their lines.
  void SetUp() override {
    AccountSetFolder::SetUp();
    oldPath = MakeSetFile(QStringLiteral("abc"), 2009);
    SetState state;
    state.startDate = QStringLiteral("2009-03-01");
    state.closedThrough = 12;
    WriteSetState(oldPath, 2009, state);
    DbConnection db;
    ASSERT_TRUE(db.Open(oldPath));
    auto exec = [&db](const QString& sql, const DbParams& params = {}) {
      ASSERT_GE(db.Execute(sql, params), 0) << db.LastError().toStdString() << " " << sql.toStdString();
    };
    for (int range = 2; range <= 12; ++range) {
      // Cash grows by 100 a month, the bank account loses 0.1 + 0.2, stock counts units.
      exec(QStringLiteral("INSERT INTO TBL_Rest(RST_AccId,RST_Range,RST_DebitAmountQC,RST_DebitAmountQM,"
                          "RST_CurrencyDebitQM,RST_QuantityDebitQM) VALUES('1001',?,?,?,?,?)"),
           {range, 100.0 * (range - 1), 100.0 * range, 10.0 * range, 0.0});
      exec(QStringLiteral("INSERT INTO TBL_Rest(RST_AccId,RST_Range,RST_CreditAmountQM,RST_CurrencyCreditQM) "
                          "VALUES('1002',?,?,?)"),
           {range, 0.1 + 0.2 * range, 1.5});
      exec(QStringLiteral("INSERT INTO TBL_Rest(RST_AccId,RST_Range,RST_DebitAmountBQ,RST_DebitAmountQM,"
                          "RST_QuantityDebitQM,RST_QuantityCreditQM) VALUES('1243',?,5,?,?,?)"),
           {range, 1000.0 + range, 40000.0 + range, 3.0});
    }
    // An account with a balance in an earlier period only is not carried.
    exec(QStringLiteral("INSERT INTO TBL_Rest(RST_AccId,RST_Range,RST_DebitAmountQM) VALUES('1131',11,77)"));
    for (int id : {1, 2}) {
      exec(QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId,VCH_EnterDate,VCH_Status) VALUES(?,'2009-12-31',2)"),
           {id});
      exec(QStringLiteral("INSERT INTO TBL_BillDetail(DTL_MasterId,DTL_AccountCode,DTL_DebitAmount) VALUES(?,'1001',1)"),
           {id});
      exec(QStringLiteral("INSERT INTO TBL_BillDetail(DTL_MasterId,DTL_AccountCode,DTL_CreditAmount) VALUES(?,'1002',1)"),
           {id});
    }
    db.Close();
    ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009)));
    newPath = ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2010);
  }

  QByteArray OldFileDigest() const {
    DbConnection db;
    if (!db.Open(oldPath)) return {};
    QByteArray dump;
    for (const char* sql : {"SELECT * FROM TBL_Rest ORDER BY RST_Serial", "SELECT * FROM TBL_BillMaster",
                            "SELECT * FROM TBL_BillDetail", "SELECT * FROM TBL_Range", "SELECT * FROM TBL_AccountWrapInfo"}) {
      const auto rows = db.Query(QString::fromLatin1(sql));
      for (int r = 0; rows && r < rows->RecordCount(); ++r) {
        for (int c = 0; c < rows->FieldCount(); ++c) dump += rows->Value(r, c).ToString().toUtf8() + '|';
        dump += '\n';
      }
    }
    return QCryptographicHash::hash(dump, QCryptographicHash::Sha256);
  }

  QStringList FilesOfSet() const {
    return QDir(ProgramFolder::WrapFolder(QStringLiteral("abc"))).entryList(QDir::Files, QDir::Name);
  }

  QString oldPath;
  QString newPath;
};

TEST_F(NewYearTest, TheNewYearHoldsTheClosingPositionAndNothingElse) {
  const QByteArray before = OldFileDigest();
  EXPECT_EQ(ModNewYear::Confirm(QStringLiteral("abc")), ModNewYear::Outcome::Created);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("已生成新年度账套，请重新登录系统。")});
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Information);
  ASSERT_TRUE(QFile::exists(newPath));

  EXPECT_EQ(Scalar(newPath, QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(newPath, QStringLiteral("SELECT count(*) FROM TBL_BillDetail")), QStringLiteral("0"));
  EXPECT_EQ(Column(newPath, QStringLiteral("SELECT RST_AccId||':'||RST_Range||':'||RST_DebitAmountQM||':'||"
                                           "RST_CreditAmountQM||':'||RST_CurrencyDebitQM||':'||RST_CurrencyCreditQM"
                                           "||':'||RST_QuantityDebitQM||':'||RST_QuantityCreditQM||':'||"
                                           "RST_DebitAmountQC||':'||RST_DebitAmountBQ FROM TBL_Rest ORDER BY RST_AccId")),
            (QStringList{QStringLiteral("1001:0:1200.0:0.0:120.0:0.0:0.0:0.0:0.0:0.0"),
                         QStringLiteral("1002:0:0.0:2.5:0.0:1.5:0.0:0.0:0.0:0.0"),
                         QStringLiteral("1243:0:1012.0:0.0:0.0:0.0:40012.0:3.0:0.0:0.0")}));
  // The figures are carried exactly, not through text.
  EXPECT_EQ(Scalar(newPath, QStringLiteral("SELECT RST_CreditAmountQM=(SELECT 0.1+0.2*12) FROM TBL_Rest "
                                           "WHERE RST_AccId='1002'")),
            QStringLiteral("1"));
  EXPECT_EQ(Column(newPath, QStringLiteral("SELECT DISTINCT Flag FROM TBL_Range")), QStringList{QStringLiteral("0")});
  EXPECT_EQ(Scalar(newPath, QStringLiteral("SELECT count(*) FROM TBL_Range")), QStringLiteral("12"));
  EXPECT_EQ(Scalar(newPath, QStringLiteral("SELECT AWI_KJND||' '||AWI_ZTQYRQ||' '||AWI_AccountWrapName FROM "
                                           "TBL_AccountWrapInfo")),
            QStringLiteral("2010 2010-01-01 abc"));
  // Everything else comes along: the chart, for one.
  EXPECT_EQ(Scalar(newPath, QStringLiteral("SELECT count(*) FROM TBL_Account")),
            Scalar(oldPath, QStringLiteral("SELECT count(*) FROM TBL_Account")));

  // The old year is untouched and still the open one.
  EXPECT_EQ(OldFileDigest(), before);
  EXPECT_EQ(ModAccountWrap::AccountWrap().GetYear(), QStringLiteral("2009"));
  // Only the open year has its log and index beside it; the new one is whole in its file.
  EXPECT_EQ(FilesOfSet().filter(QStringLiteral("abc_")),
            (QStringList{QStringLiteral("abc_2009.ldb"), QStringLiteral("abc_2009.qzr"), QStringLiteral("abc_2009.qzr-shm"),
                         QStringLiteral("abc_2009.qzr-wal"), QStringLiteral("abc_2010.qzr")}));
}

TEST_F(NewYearTest, AnExistingNextYearIsReplacedOnlyWhenTheUserSaysSo) {
  ASSERT_TRUE(ModNewYear::CreateNew(QStringLiteral("abc"), false));
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(newPath));
    ASSERT_GE(db.Execute(QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId,VCH_EnterDate) VALUES(9,'2010-01-05')")), 0);
  }
  // Cancelled at the question, or 否 there and then 否 to the warning: the next year stays.
  const QString asked = QStringLiteral(
      "2010年度账套已经存在，其中有凭证1张，没有结账的月份。\n"
      "是：只把2009年度现在的期末余额重新结转为2010年度的期初余额，2010年度的凭证、汇率、结账和其它内容都保留，"
      "已结账月份的余额按新的期初余额重新计算。\n"
      "否：重新生成2010年度账套，覆盖现有的2010年度账套，它的凭证和结账都不再保留（覆盖前先备份）。\n"
      "取消：不做任何改动。");
  const QString warned = QStringLiteral("覆盖后，现有2010年度账套的1张凭证和结账都不再保留，只能从覆盖前的备份恢复。确定要覆盖吗？");
  const struct {
    std::vector<int> answers;
    QStringList asked;
  } declined[] = {{{Msg::Cancel}, {asked}}, {{Msg::No, Msg::No}, {asked, warned}}};
  for (const auto& c : declined) {
    prompter.Clear();
    for (const int answer : c.answers) prompter.Answer(answer);
    EXPECT_EQ(ModNewYear::Confirm(QStringLiteral("abc")), ModNewYear::Outcome::Declined);
    EXPECT_EQ(prompter.Texts(), c.asked);
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Question);
    EXPECT_EQ(Scalar(newPath, QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QStringLiteral("1"));
  }
  // Enter answers each question's default button: 是 at the question, which keeps the year's work,
  // and 否 at the warning.
  EXPECT_EQ(Msg::DefaultButtonOf(prompter.Messages()[0].style), 0);
  EXPECT_EQ(Msg::DefaultButtonOf(prompter.Messages()[1].style), Msg::DefaultButton2);

  prompter.Clear();
  prompter.Answer(Msg::No);
  prompter.Answer(Msg::Yes);
  EXPECT_EQ(ModNewYear::Confirm(QStringLiteral("abc")), ModNewYear::Outcome::Created);
  EXPECT_EQ(Scalar(newPath, QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(newPath, QStringLiteral("SELECT count(*) FROM TBL_Rest")), QStringLiteral("3"));

  // The year file replaced is kept as a listed backup of the set, its voucher in it.
  const QDir back(ModBackup::BackFolder(QStringLiteral("abc")));
  const QStringList kept = back.entryList({QStringLiteral("*_2010覆盖前.bak")}, QDir::Files);
  ASSERT_EQ(kept.size(), 1) << back.entryList().join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(Scalar(back.filePath(kept.front()), QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QStringLiteral("1"));
  EXPECT_EQ(Scalar(back.filePath(kept.front()), QStringLiteral("SELECT AWI_KJND FROM TBL_AccountWrapInfo")),
            QStringLiteral("2010"));
  QFile list(ModBackup::ListPath(QStringLiteral("abc")));
  ASSERT_TRUE(list.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(list.readAll()).contains(kept.front()));
  // The message says where.
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("已生成新年度账套，请重新登录系统。\n被覆盖的年度账套已备份为：") +
                                         back.filePath(kept.front()));
}

// The year after the one made keeps openings carried from a year that is no longer there as it
// stood, whether the year made was missing or replaced: the user is told, with the remedy.
TEST_F(NewYearTest, AYearAfterTheOneMadeIsSaidToKeepItsOldOpenings) {
  const QString apart = QStringLiteral(
      "2011年度账套已经存在，它的期初余额是生成新年度账套时从当时的2010年度结转的，这次生成2010年度账套没有改变它们。"
      "如要按这次生成的2010年度重新结转，请在2010年度使用结账时的“生成新年度账套”功能，在问到2011年度账套已经存在时选择“是”：只重新结转2011年度的期初余额，它的凭证和结账都保留。");
  struct Case {
    const char* name;
    bool nextYearThere;
    bool yearAfterThere;
  };
  for (const Case& c : {Case{"only the year made", false, false}, Case{"the year made missing", false, true},
                        Case{"the year made replaced", true, true}}) {
    SCOPED_TRACE(c.name);
    QFile::remove(newPath);
    const QString afterPath = ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2011);
    QFile::remove(afterPath);
    if (c.nextYearThere) {
      ASSERT_TRUE(ModNewYear::CreateNew(QStringLiteral("abc"), false));
    }
    if (c.yearAfterThere) {
      ASSERT_TRUE(QFile::copy(oldPath, afterPath));
    }
    prompter.Clear();
    // A next year that holds nothing yet is made anew at 否 without a warning.
    if (c.nextYearThere) prompter.Answer(Msg::No);
    ASSERT_EQ(ModNewYear::Confirm(QStringLiteral("abc")), ModNewYear::Outcome::Created);
    const QString told = prompter.Texts().last();
    EXPECT_TRUE(told.startsWith(QStringLiteral("已生成新年度账套，请重新登录系统。"))) << told.toStdString();
    EXPECT_EQ(told.endsWith(QLatin1Char('\n') + apart), c.yearAfterThere) << told.toStdString();
    EXPECT_EQ(told.contains(QStringLiteral("被覆盖的年度账套已备份为：")), c.nextYearThere) << told.toStdString();
  }
}

TEST_F(NewYearTest, AReplacedYearThatCannotBeKeptStaysAndTheFileInTheWayIsNamed) {
  ASSERT_TRUE(ModNewYear::CreateNew(QStringLiteral("abc"), false));
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(newPath));
    ASSERT_GE(db.Execute(QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId,VCH_EnterDate) VALUES(9,'2010-01-05')")), 0);
  }
  // The user's own file under the name the keeping copy is built under.
  const QString inTheWay = ModBackup::BackFolder(QStringLiteral("abc")) + QStringLiteral("/[20090331102030]abc_2010覆盖前.bak.part");
  ASSERT_TRUE(QDir().mkpath(ModBackup::BackFolder(QStringLiteral("abc"))));
  {
    QFile own(inTheWay);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("mine");
  }
  prompter.Answer(Msg::No);
  prompter.Answer(Msg::Yes);
  EXPECT_EQ(ModNewYear::Confirm(QStringLiteral("abc")), ModNewYear::Outcome::Failed);
  EXPECT_EQ(prompter.Texts().mid(2),
            (QStringList{QStringLiteral("生成新年度账套失败，没有生成新年度账套。\n目标位置已有同名的工作文件：") + inTheWay}));
  // The next year as it was, the user's file as it was, nothing listed.
  EXPECT_EQ(Scalar(newPath, QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QStringLiteral("1"));
  QFile own(inTheWay);
  ASSERT_TRUE(own.open(QIODevice::ReadOnly));
  EXPECT_EQ(own.readAll(), QByteArray("mine"));
  EXPECT_FALSE(QFile::exists(ModBackup::ListPath(QStringLiteral("abc"))));
  EXPECT_EQ(FilesOfSet().filter(QStringLiteral("building")), QStringList{});
}

TEST_F(NewYearTest, AFailureHalfwayLeavesNoNewFile) {
  // The carried balances cannot be written: the vouchers and balances of the copy are already
  // deleted when the insert fails.
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(oldPath));
    ASSERT_GE(db.Execute(QStringLiteral("CREATE TRIGGER NoCarry BEFORE INSERT ON TBL_Rest WHEN NEW.RST_Range=0 "
                                        "BEGIN SELECT RAISE(ABORT,'disk trouble'); END")),
              0);
  }
  EXPECT_EQ(ModNewYear::Confirm(QStringLiteral("abc")), ModNewYear::Outcome::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("生成新年度账套失败，没有生成新年度账套。")});
  EXPECT_FALSE(QFile::exists(newPath));
  EXPECT_EQ(FilesOfSet().filter(QStringLiteral("2010")), QStringList{});
  EXPECT_TRUE(ReadLines(QStringLiteral("Logs/20090331.log")).join(QLatin1Char('\n')).contains(QStringLiteral("disk trouble")));
}

TEST_F(NewYearTest, AFailureWhenReplacingKeepsTheExistingNextYear) {
  ASSERT_TRUE(ModNewYear::CreateNew(QStringLiteral("abc"), false));
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(oldPath));
    ASSERT_GE(db.Execute(QStringLiteral("DROP TABLE TBL_Range")), 0);
  }
  QString why;
  EXPECT_FALSE(ModNewYear::CreateNew(QStringLiteral("abc"), true, &why));
  EXPECT_TRUE(why.contains(QStringLiteral("TBL_Range"))) << why.toStdString();
  EXPECT_EQ(Scalar(newPath, QStringLiteral("SELECT count(*) FROM TBL_Range")), QStringLiteral("12"));
  EXPECT_EQ(FilesOfSet().filter(QStringLiteral("building")), QStringList{});
}

// Another copy of the program opens the next year while this one replaces it, or carries the year
// into it: the next year is held from the question until the new file is in place or the carry is
// written, so the other copy is told it is in use and nothing it was told saved goes into the file.
TEST_F(NewYearTest, ANextYearBeingReplacedOrCarriedIntoIsHeldUntilTheWorkIsDone) {
  const struct {
    const char* name;
    const char* step;
    int answer;
    ModNewYear::Outcome outcome;
  } roads[] = {{"made anew", "newyear.kept", Msg::No, ModNewYear::Outcome::Created},
               {"carried into", "nextyearcarry.kept", Msg::Yes, ModNewYear::Outcome::Carried}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    QFile::remove(newPath);
    ASSERT_TRUE(ModNewYear::CreateNew(QStringLiteral("abc"), false));
    Database::CloseConnection();
    prompter.Clear();
    // The working copy is caught with the old next year kept aside, its work not yet in place.
    PausedChild working(road.step, 1500, [&] {
      prompter.Answer(road.answer);
      return ModNewYear::Confirm(QStringLiteral("abc")) == road.outcome ? 0 : 1;
    });
    ASSERT_TRUE(working.Reached());
    int worked = -1;
    const int saved = OpenAndSaveVouchers(ClsWrap(QStringLiteral("abc"), 2010), [&] { worked = working.Finish(); });
    if (worked < 0) worked = working.Finish();

    EXPECT_EQ(worked, 0);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("[abc_2010.qzr]正在使用中，请重新登录后重试。")});
    EXPECT_EQ(VoucherCount(newPath), saved);
    EXPECT_EQ(WhyUnsound(newPath), QString());
    EXPECT_EQ(FilesOfSet().filter(QStringLiteral("2010")), QStringList{QStringLiteral("abc_2010.qzr")});
    ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009)));
  }
}

// Another computer's copy left a lock on the next year when it died: the new year asks, as opening
// that year does, before it takes the lock over; no makes nothing and leaves the lock file alone.
TEST_F(NewYearTest, ANextYearLockAnotherComputerLeftIsTakenOverOnlyOnTheUsersWord) {
  const QString lockPath = ModAccountWrap::LockFilePath(ClsWrap(QStringLiteral("abc"), 2010));
  const QByteArray left = "4242\nquorvane\nold-laptop\n";
  const QString question =
      QStringLiteral("[abc_2010.qzr]可能正在计算机[old-laptop]上使用中，本机无法确认那里的程序是否仍在运行。\n锁文件：") +
      lockPath +
      QStringLiteral("\n如果那台计算机上的程序已经退出（例如断电或死机后留下了这个文件），可以由本机接管，继续生成新年度账套。\n"
                     "是否接管？");
  for (const int answer : {Msg::No, Msg::Yes}) {
    SCOPED_TRACE(answer == Msg::Yes ? "yes" : "no");
    {
      QFile file(lockPath);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(left);
    }
    prompter.Clear();
    prompter.Answer(answer);

    EXPECT_EQ(ModNewYear::Confirm(QStringLiteral("abc")),
              answer == Msg::Yes ? ModNewYear::Outcome::Created : ModNewYear::Outcome::Refused);
    ASSERT_FALSE(prompter.Texts().isEmpty());
    EXPECT_EQ(prompter.Texts().front(), question);
    EXPECT_EQ(QFileInfo::exists(newPath), answer == Msg::Yes);
    QFile file(lockPath);
    if (answer == Msg::No) {
      EXPECT_EQ(prompter.Texts().size(), 1);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll(), left);
    } else {
      EXPECT_FALSE(file.exists()) << "let go with the work";
    }
  }
}

TEST_F(NewYearTest, TheBusinessJournalStaysWithTheOldYear) {
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(oldPath));
    for (const char* sql : {"INSERT INTO TBL_ServiceMaster(SVM_MasterId,SVM_BillType,SVM_EnterDate,SVM_Exp) "
                            "VALUES(1,1,'2009-12-05','收货款')",
                            "INSERT INTO TBL_ServiceDetail(SVD_MasterId,SVD_AccCode,SVD_AccJD,SVD_DebitAmount) "
                            "VALUES(1,'1001',1,1)",
                            "INSERT INTO TBL_ServiceDetail(SVD_MasterId,SVD_AccCode,SVD_AccJD,SVD_CreditAmount) "
                            "VALUES(1,'1002',2,1)",
                            "UPDATE TBL_BillMaster SET VCH_ServiceID=1 WHERE VCH_MasterId=1"}) {
      ASSERT_GE(db.Execute(QString::fromUtf8(sql)), 0) << db.LastError().toStdString();
    }
  }
  ASSERT_TRUE(ModNewYear::CreateNew(QStringLiteral("abc"), false));
  for (const char* table : {"TBL_ServiceMaster", "TBL_ServiceDetail"}) {
    const QString count = QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(table);
    EXPECT_EQ(Scalar(newPath, count), QStringLiteral("0")) << table;
    EXPECT_NE(Scalar(oldPath, count), QStringLiteral("0")) << table;
  }

  // A year file without the journal's tables makes its next year all the same.
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(oldPath));
    ASSERT_GE(db.Execute(QStringLiteral("DROP TABLE TBL_ServiceDetail")), 0);
    ASSERT_GE(db.Execute(QStringLiteral("DROP TABLE TBL_ServiceMaster")), 0);
  }
  QString why;
  EXPECT_TRUE(ModNewYear::CreateNew(QStringLiteral("abc"), true, &why)) << why.toStdString();
  EXPECT_EQ(Scalar(newPath, QStringLiteral("SELECT AWI_KJND FROM TBL_AccountWrapInfo")), QStringLiteral("2010"));
}

TEST_F(NewYearTest, ANameWithAForbiddenCharacterWritesNothing) {
  EXPECT_EQ(ModNewYear::Confirm(QStringLiteral("a.bc")), ModNewYear::Outcome::Refused);
  EXPECT_EQ(prompter.Texts(),
            QStringList{QStringLiteral("账套名称不能有特殊字符（\\,/,*,:,?,<,>,|,\")“,”,‘,’,',.）")});
  EXPECT_FALSE(QFile::exists(newPath));
}

}  // namespace
