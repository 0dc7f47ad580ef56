// The generated year: the same seed gives the same vouchers, the year passes its own checks open
// and closed month by month, and the checks find a voucher out of balance, a gap in the numbers, a
// line on a missing account and balance rows that do not add up.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <vector>

#include "accountsets/WrapOpen.h"
#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "support/TempProgramFolder.h"
#include "vouchers/HledgerCheck.h"
#include "vouchers/JournalExport.h"
#include "tools/YearGenerator.h"

namespace {

class YearGeneratorTest : public TempProgramFolder {
 protected:
  // Generates a small year into the fixture's folder; its checksum, empty when it failed.
  QString GenerateSmall(quint64 seed, int scheme = 1) {
    YearGenerator::Options options;
    options.seed = seed;
    options.lines = 2000;
    options.scheme = scheme;
    const YearGenerator::Result result = YearGenerator::Generate(options);
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    if (!result.ok) return QString();
    EXPECT_GE(result.lines, 2000);
    return YearGenerator::VoucherChecksum();
  }
  static QString Value(const QString& sql) {
    const std::optional<DbValue> value = Database::GetValue(sql);
    return value ? value->ToString() : QStringLiteral("<failed>");
  }
  // The open year exported as a journal.
  QByteArray Journal() const {
    const QString path = PathOf(QStringLiteral("year.journal"));
    QString why;
    EXPECT_TRUE(ModJournalExport::ExportOpenYear(path, &why)) << why.toStdString();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  struct Break {
    const char* name;
    const char* breakIt;
    const char* reason;
  };
  // Each break, made alone and undone after, gives the year one fault that names it.
  static void ExpectEachBreakFound(const std::vector<Break>& cases) {
    for (const Break& c : cases) {
      DbConnection& db = Database::Connection();
      ASSERT_TRUE(db.Begin());
      ASSERT_GE(Database::ExecuteSql(QString::fromUtf8(c.breakIt)), 1) << c.name;
      const QStringList faults = YearGenerator::CheckYear();
      EXPECT_EQ(faults.size(), 1) << c.name << ": " << faults.join(QLatin1Char('\n')).toStdString();
      EXPECT_TRUE(faults.join(QLatin1Char('\n')).contains(QString::fromUtf8(c.reason)))
          << c.name << ": " << faults.join(QLatin1Char('\n')).toStdString();
      ASSERT_TRUE(db.Rollback());
    }
    EXPECT_EQ(YearGenerator::CheckYear(), QStringList{});
  }
  // Closes the year and forgets the set, so that a second run starts from an empty folder.
  static void Forget() {
    ModAccountWrap::CloseWrap();
    Database::Connection().SetPath(QString());
  }
};

TEST_F(YearGeneratorTest, OneSeedGivesOneYearAndAnotherSeedAnother) {
  const QString first = GenerateSmall(11);
  ASSERT_FALSE(first.isEmpty());
  const QByteArray firstJournal = Journal();
  Forget();
  ASSERT_TRUE(QDir(Root() + QStringLiteral("/DB/") + YearGenerator::Options{}.setName).removeRecursively());
  EXPECT_EQ(GenerateSmall(11), first);
  EXPECT_EQ(Journal(), firstJournal);
  Forget();
  ASSERT_TRUE(QDir(Root() + QStringLiteral("/DB/") + YearGenerator::Options{}.setName).removeRecursively());
  EXPECT_NE(GenerateSmall(12), first);
}

TEST_F(YearGeneratorTest, TheYearPassesItsOwnChecksAndHoldsWhatTheBenchmarksNeed) {
  ASSERT_FALSE(GenerateSmall(5).isEmpty());
  EXPECT_EQ(YearGenerator::CheckYear(), QStringList{});
  // Every kind of line is there: foreign currency, quantities, parties with business numbers,
  // departments, clerks and projects; every line left its current-account item.
  for (const char* sql : {"SELECT count(*) > 0 FROM TBL_BillDetail WHERE DTL_CurrencyDebit <> 0",
                          "SELECT count(*) > 0 FROM TBL_BillDetail WHERE DTL_QuantityDebit <> 0",
                          "SELECT count(*) > 0 FROM TBL_Business WHERE DTL_No LIKE 'XS%' AND DTL_CreditAmount <> 0",
                          "SELECT count(*) > 0 FROM TBL_BillDetail WHERE DTL_DepartmentID <> ''",
                          "SELECT count(*) > 0 FROM TBL_BillDetail WHERE DTL_ClerkID <> ''",
                          "SELECT count(*) > 0 FROM TBL_BillDetail WHERE DTL_ProjectID <> ''",
                          "SELECT (SELECT count(*) FROM TBL_Business) = (SELECT count(*) FROM TBL_BillDetail)",
                          "SELECT count(DISTINCT VCH_BillType) = 3 FROM TBL_BillMaster",
                          "SELECT count(*) = 0 FROM TBL_BillMaster WHERE VCH_Checked <> '审核员' "
                          "OR VCH_Enter = VCH_Checked",
                          "SELECT count(*) = 0 FROM TBL_BillMaster WHERE strftime('%w', VCH_EnterDate) IN ('0', '6')",
                          "SELECT sum(round(RST_DebitAmountQM * 100)) = sum(round(RST_CreditAmountQM * 100)) "
                          "FROM TBL_Rest WHERE RST_Range = 0 AND RST_AccId IN "
                          "(SELECT ACC_Code FROM TBL_Account WHERE ACC_JC = 1)"}) {
    EXPECT_EQ(Value(QString::fromUtf8(sql)), QStringLiteral("1")) << sql;
  }
  const double lines = Value(QStringLiteral("SELECT count(*) FROM TBL_BillDetail")).toDouble();
  const double vouchers = Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")).toDouble();
  EXPECT_NEAR(lines / vouchers, 4.0, 0.6);
}

TEST_F(YearGeneratorTest, OneSchemeOfBookkeepingVouchersUsesTheSingleType) {
  ASSERT_FALSE(GenerateSmall(5, 0).isEmpty());
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DISTINCT VCH_BillType) FROM TBL_BillMaster")), QStringLiteral("4"));
  EXPECT_EQ(YearGenerator::CheckYear(), QStringList{});
}

TEST_F(YearGeneratorTest, ABrokenYearFailsItsChecksWithTheReason) {
  ASSERT_FALSE(GenerateSmall(5).isEmpty());
  ExpectEachBreakFound({
      {"unbalanced", "UPDATE TBL_BillDetail SET DTL_DebitAmount = DTL_DebitAmount + 0.01 WHERE DTL_DetailId = "
                     "(SELECT min(DTL_DetailId) FROM TBL_BillDetail WHERE DTL_DebitAmount <> 0)",
       "借贷不平"},
      {"gap", "DELETE FROM TBL_BillMaster WHERE VCH_MasterId = (SELECT VCH_MasterId FROM TBL_BillMaster "
              "WHERE VCH_No = 1 LIMIT 1)",
       "凭证号不连续"},
      {"missing account", "UPDATE TBL_BillDetail SET DTL_AccountCode = '9999' WHERE DTL_DetailId = 1",
       "科目不存在或不是末级: 9999"},
      {"parent account", "UPDATE TBL_Business SET DTL_AccountCode = '1002' WHERE DTL_DetailId = 1",
       "TBL_Business 凭证1 科目不存在或不是末级: 1002"},
      {"missing item", "UPDATE TBL_BillDetail SET DTL_DepartmentID = 'D99' WHERE DTL_DetailId = "
                       "(SELECT min(DTL_DetailId) FROM TBL_BillDetail WHERE DTL_DepartmentID <> '')",
       "项目不存在: DTL_DepartmentID = D99"},
      {"unposted", "UPDATE TBL_BillMaster SET VCH_Status = 1 WHERE VCH_MasterId = 7", "凭证7 未过账"},
      {"parent opening off its leaves",
       "UPDATE TBL_Rest SET RST_DebitAmountQM = RST_DebitAmountQM + 1 WHERE RST_AccId = '1243' AND RST_Range = 0",
       "0期 1243 余额"},
      {"parent opening missing", "DELETE FROM TBL_Rest WHERE RST_AccId = '1002' AND RST_Range = 0",
       "0期 1002 余额 没有"},
  });
}

// The year closed month by month as the accountant closes it: every stored closing row is the
// opening plus the vouchers for a leaf, and the sum of the leaves for a parent.
TEST_F(YearGeneratorTest, ClosedMonthByMonthItsRowsAreTheVouchersAndTheOpenings) {
  ASSERT_FALSE(GenerateSmall(5).isEmpty());
  EXPECT_EQ(YearGenerator::CloseEveryMonth(), QString());
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_Range WHERE Range BETWEEN 1 AND 12 AND Flag = 1")),
            QStringLiteral("12"));
  // Each month's profit and loss went to 本年利润, so every profit-and-loss account closes at nothing.
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_Rest WHERE RST_AccId LIKE '5%' AND RST_Range = 12 "
                                 "AND (round(RST_DebitAmountQM, 2) <> 0 OR round(RST_CreditAmountQM, 2) <> 0)")),
            QStringLiteral("0"));
  EXPECT_EQ(YearGenerator::CheckYear(), QStringList{});
  ExpectEachBreakFound({
      {"leaf closing", "UPDATE TBL_Rest SET RST_DebitAmountQM = RST_DebitAmountQM + 0.01 "
                       "WHERE RST_AccId = '1001' AND RST_Range = 3",
       "3期 1001 期末余额"},
      {"leaf closing missing", "DELETE FROM TBL_Rest WHERE RST_AccId = '1001' AND RST_Range = 5",
       "5期 1001 期末余额 没有"},
      {"parent closing", "UPDATE TBL_Rest SET RST_CreditAmountQM = RST_CreditAmountQM + 0.01 "
                         "WHERE RST_AccId = '1002' AND RST_Range = 7",
       "7期 1002 余额"},
  });
}

// The same postings added up by an independent program: hledger's balances of the exported year
// equal the year's own, account by account, and the USD bank account's foreign total too.
TEST_F(YearGeneratorTest, HledgerAddsUpTheGeneratedYearAsWeDo) {
  if (!HledgerCheck::Available()) GTEST_SKIP() << "hledger is not installed";
  ASSERT_FALSE(GenerateSmall(7).isEmpty());
  HledgerCheck::ExpectAgrees(ProgramFolder::WrapFilePath(YearGenerator::Options{}.setName, 2009),
                             PathOf(QStringLiteral("year.journal")));
}

}  // namespace
