/*
 * Checks the plain-text journal written from the open year: first the text cleaning alone, then
 * whole exports of a small hand-built year. The fixture fills the year's tables through SQL and
 * ModBill, and the export tests run ExportOpenYear on that open connection and read the resulting
 * file back. One test pins the text line by line, others change the start date, an existing target
 * file or the tables before exporting, and the last lets hledger add up the result independently.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "data/Database.h"
#include "vouchers/BillStore.h"
#include "vouchers/HledgerCheck.h"
#include "vouchers/JournalExport.h"
#include "vouchers/VoucherFixture.h"

namespace {

// A semicolon starts a comment in hledger's format and a line break ends the entry, so neither may
// survive inside a description. Semicolons become their full-width form one for one, while a run
// of whitespace, CR LF included, shrinks to one space and is dropped at the ends.
TEST(JournalText, BreakingTextIsReplaced) {
  const struct {
    const char* given;
    const char* clean;
  } cases[] = {
      {"收货款; 第一批", "收货款； 第一批"},
      {"两行\n文字\r\n三", "两行 文字 三"},
      {"a  b\t\tc", "a b c"},
      {"  边上  ", "边上"},
      {";;", "；；"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ModJournalExport::CleanText(QString::fromUtf8(c.given)), QString::fromUtf8(c.clean)) << c.given;
  }
  // A comma ends a tag's value in hledger, so tag values have it replaced as well as the
  // semicolon.
  EXPECT_EQ(ModJournalExport::CleanTagValue(QStringLiteral("a,b; c")), QStringLiteral("a，b； c"));
}

// A year of scheme 1 with a bank account in USD (opening 1,000 USD), a stock account with
// quantities, and four vouchers in three states over two months.
class JournalExportTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    // Every account already in the chart gets the base currency here, so this must run before the
    // insert below, or it would overwrite the USD account.
    Exec(QStringLiteral("UPDATE TBL_Account SET ACC_BZ = 'RMB', ACC_WBHS = 3"));
    Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JD, ACC_BZ, ACC_WBHS, ACC_Quantity, ACC_Unit) "
                        "VALUES ('100201', '工行', 1, 'RMB', 3, 0, NULL), ('100202', '中行 美元户', 1, 'USD', 1, 0, NULL), "
                        "('121101', '钢材', 1, 'RMB', 3, 1, '吨')"));
    // The voucher amounts below follow these rates: 500 USD at 6.83 is 3415 in January, and 200
    // USD at 6.85 is 1370 in February.
    Exec(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) VALUES "
                        "('USD', '美元', '2009-01-01', 6.83), ('USD', '美元', '2009-02-01', 6.85)"));
    // Parents carry their children's sums in the opening rows too; only leaves may be exported.
    Exec(QStringLiteral(
        "INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM, RST_CreditAmountQM, RST_CurrencyDebitQM, "
        "RST_QuantityDebitQM) VALUES ('1001', 0, 5000, 0, 0, 0), ('1002', 0, 26830, 0, 1000, 0), "
        "('100201', 0, 20000, 0, 0, 0), ('100202', 0, 6830, 0, 1000, 0), ('1211', 0, 3000, 0, 0, 10), "
        "('121101', 0, 3000, 0, 0, 10), ('2121', 0, 0, 4830, 0, 0), ('3101', 0, 0, 30000, 0, 0)"));

    // The first argument comes out as the voucher tag and the third as the number after the type,
    // so vouchers 3 and 4 can both be payment 1, being in different months. The semicolon in the
    // first explanation and the line break in voucher 2 carry the cleaning rules into a real
    // export.
    std::vector<ClsBillMaster> bills;
    bills.push_back(Voucher(1, kReceipt, 1, QDate(2009, 1, 5),
                            {{.explanation = QStringLiteral("收美元货款; 第一批"), .account = QStringLiteral("100202"),
                              .debit = 3415, .currencyDebit = 500},
                             {.explanation = QStringLiteral("收美元货款"), .account = QStringLiteral("1131"),
                              .credit = 3415, .customer = QStringLiteral("7")}}));
    bills.push_back(Voucher(2, kTransfer, 1, QDate(2009, 1, 20),
                            {{.explanation = QStringLiteral("购钢材\n四吨"), .account = QStringLiteral("121101"),
                              .debit = 1200, .quantityDebit = 4},
                             {.explanation = QStringLiteral("购钢材"), .account = QStringLiteral("2121"),
                              .credit = 1200, .department = QStringLiteral("2"), .customer = QStringLiteral("3")}}));
    bills.push_back(Voucher(3, kPayment, 1, QDate(2009, 2, 3),
                            {{.explanation = QStringLiteral("付美元货款"), .account = QStringLiteral("2121"), .debit = 1370},
                             {.explanation = QStringLiteral("付美元货款"), .account = QStringLiteral("100202"),
                              .credit = 1370, .currencyCredit = 200}}));
    bills.push_back(Voucher(4, kPayment, 1, QDate(2009, 1, 10),
                            {{.explanation = QStringLiteral("提现"), .account = QStringLiteral("1001"), .debit = 100.5},
                             {.explanation = QStringLiteral("提现"), .account = QStringLiteral("100201"), .credit = 100.5}}));
    // Status 2 is exported with the mark *, status 1 with !, and voucher 3, whose status is left
    // alone, with no mark.
    bills[0].Status = 2;
    bills[1].Status = 1;
    bills[3].Status = 2;
    // A fatal failure here keeps the test body from running on a year without its vouchers.
    ASSERT_TRUE(ModBill::InsertBills(bills));
  }

  // This is the path already open, so ExpectAgrees keeps the connection instead of closing and
  // reopening it.
  QString YearFile() const { return Database::ConnectString(); }
  QString Journal() const { return PathOf(QStringLiteral("year.journal")); }
};

TEST_F(JournalExportTest, WritesTheExactJournal) {
  // Keep the chart small enough to read whole.
  Exec(QStringLiteral("DELETE FROM TBL_Account WHERE ACC_Code NOT IN "
                      "('1001', '1002', '100201', '100202', '1131', '1211', '121101', '2121', '3101')"));
  QString why;
  ASSERT_TRUE(ModJournalExport::ExportOpenYear(Journal(), &why)) << why.toStdString();
  // Vouchers are grouped by month but not sorted by date inside it: voucher 4 of 10 January
  // follows voucher 2 of the 20th, and February's voucher 3 comes last. The description is the
  // first line's explanation. A USD posting gives its base amount as a total cost after @@, so its
  // sign stays on the USD amount alone.
  const QStringList expected{
      QStringLiteral("decimal-mark ."),
      QString(),
      QStringLiteral("account 1001  ; 现金"),
      QStringLiteral("account 1002  ; 银行存款"),
      QStringLiteral("account 1002:100201  ; 工行"),
      QStringLiteral("account 1002:100202  ; 中行 美元户"),
      QStringLiteral("account 1131  ; 应收账款"),
      QStringLiteral("account 1211  ; 原材料"),
      QStringLiteral("account 1211:121101  ; 钢材"),
      QStringLiteral("account 2121  ; 应付账款"),
      QStringLiteral("account 3101  ; 实收资本"),
      QString(),
      QStringLiteral("2009-01-01 * 期初余额"),
      QStringLiteral("    1001  5000.00 RMB"),
      QStringLiteral("    1002:100201  20000.00 RMB"),
      QStringLiteral("    1002:100202  1000.00 USD @@ 6830.00 RMB"),
      QStringLiteral("    1211:121101  3000.00 RMB  ; qty:10"),
      QStringLiteral("    2121  -4830.00 RMB"),
      QStringLiteral("    3101  -30000.00 RMB"),
      QString(),
      QStringLiteral("2009-01-05 * (收-1) 收美元货款； 第一批  ; voucher:1"),
      QStringLiteral("    1002:100202  500.00 USD @@ 3415.00 RMB"),
      QStringLiteral("    1131  -3415.00 RMB  ; party:7"),
      QString(),
      QStringLiteral("2009-01-20 ! (转-1) 购钢材 四吨  ; voucher:2"),
      QStringLiteral("    1211:121101  1200.00 RMB  ; qty:4"),
      QStringLiteral("    2121  -1200.00 RMB  ; dept:2, party:3"),
      QString(),
      QStringLiteral("2009-01-10 * (付-1) 提现  ; voucher:4"),
      QStringLiteral("    1001  100.50 RMB"),
      QStringLiteral("    1002:100201  -100.50 RMB"),
      QString(),
      QStringLiteral("2009-02-03 (付-1) 付美元货款  ; voucher:3"),
      QStringLiteral("    2121  1370.00 RMB"),
      QStringLiteral("    1002:100202  -200.00 USD @@ 1370.00 RMB"),
      QString(),
  };
  QFile file(Journal());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The text ends with a blank line after the last voucher, so splitting at line feeds yields one
  // more empty string than the list holds.
  EXPECT_EQ(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')), expected + QStringList{QString()});
}

TEST_F(JournalExportTest, AMidMonthStartLeavesTheVouchersBeforeItToTheOpening) {
  // Started on 8 January: the voucher of the 5th is in the opening rows already.
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_ZTQYRQ = '2009-01-08'"));
  QString why;
  ASSERT_TRUE(ModJournalExport::ExportOpenYear(Journal(), &why)) << why.toStdString();
  QFile file(Journal());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString journal = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(journal.contains(QStringLiteral("2009-01-01 * 期初余额")));
  // The tag closes its line, so matching the line feed too keeps voucher:1 from also matching a
  // longer number.
  EXPECT_FALSE(journal.contains(QStringLiteral("voucher:1\n")));
  for (const char* kept : {"voucher:2\n", "voucher:3\n", "voucher:4\n"}) {
    EXPECT_TRUE(journal.contains(QLatin1String(kept))) << kept;
  }
}

TEST_F(JournalExportTest, ReplacesAnOldJournalWhole) {
  QFile old(Journal());
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  // The old content is far longer than the new journal, so writing over it without truncating
  // would leave a tail of x.
  old.write(QByteArray(100000, 'x'));
  old.close();
  ASSERT_TRUE(ModJournalExport::ExportOpenYear(Journal()));
  QFile file(Journal());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.startsWith("decimal-mark .")) << text.left(40).constData();
  EXPECT_FALSE(text.contains(QByteArray(10, 'x')));
  // The wildcard also catches a leftover working file whose name begins with the journal's.
  EXPECT_EQ(QDir(Root()).entryList({QStringLiteral("year.journal*")}, QDir::Files), QStringList{QStringLiteral("year.journal")});
}

TEST_F(JournalExportTest, FailsWithoutTouchingTheFileWhenTheYearCannotBeRead) {
  QFile old(Journal());
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  // Without this table the opening balances cannot be read, so the export has to fail, and its
  // message must name the table.
  Exec(QStringLiteral("DROP TABLE TBL_Rest"));
  QString why;
  EXPECT_FALSE(ModJournalExport::ExportOpenYear(Journal(), &why));
  EXPECT_TRUE(why.contains(QStringLiteral("TBL_Rest"))) << why.toStdString();
  QFile file(Journal());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("old"));
}

TEST_F(JournalExportTest, HledgerAddsUpTheSameBalances) {
  if (!HledgerCheck::Available()) GTEST_SKIP() << "hledger is not installed (scripts/deps installs it)";
  HledgerCheck::ExpectAgrees(YearFile(), Journal());
  // The year's figures themselves, so that an export and a check that agree on a wrong reading
  // of the tables still fail.
  const HledgerCheck::ByCode ours = HledgerCheck::OurFigures();
  // Opening 1000 plus 500 received less 200 paid gives 1300 USD; in base currency 6830 + 3415 -
  // 1370 gives 8875. For 2121, -4830 - 1200 + 1370 gives -4660.
  EXPECT_NEAR(ours.at(QStringLiteral("100202")).currency, 1300, 0.005);
  EXPECT_NEAR(ours.at(QStringLiteral("100202")).base, 8875, 0.005);
  EXPECT_NEAR(ours.at(QStringLiteral("2121")).base, -4660, 0.005);
  // The parent has an opening row of 26830, but codes such as 100201 begin with its own, so it is
  // no leaf; counting it would double its children's balances.
  EXPECT_FALSE(ours.contains(QStringLiteral("1002")));
}

}  // namespace
