// The editor's sheet as data: its layout, the totals row that stays last and hidden, a stored
// voucher laid in, and the typing aids (explanation from above, the balancing amount).

#include <gtest/gtest.h>

#include "accounts/AccountLookups.h"
#include "report/GridModel.h"
#include "vouchers/BillLoad.h"
#include "vouchers/BillStore.h"
#include "vouchers/VoucherFixture.h"
#include "vouchers/VoucherSheet.h"

namespace {

using namespace VoucherSheet;

class VoucherSheetTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    Prepare(sheet);
  }
  // The lines' cells of columns 1..5 as the window shows them, one text per row.
  QStringList Lines() const {
    QStringList rows;
    for (int row = 1; row <= LineRows(sheet); ++row) {
      QStringList cells;
      for (int col = kExplanation; col <= kCredit; ++col) cells << sheet.Text(row, col);
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }
  void Type(int row, const QString& explanation, const QString& debit, const QString& credit) {
    sheet.SetText(row, kExplanation, explanation);
    sheet.SetText(row, kDebit, debit);
    sheet.SetText(row, kCredit, credit);
  }

  GridModel sheet;
};

TEST_F(VoucherSheetTest, ANewSheetHasTwoLinesAndAHiddenTotalsRow) {
  EXPECT_EQ(sheet.ColumnCount(), kColumnCount);
  EXPECT_EQ(sheet.RowCount(), 3);
  EXPECT_EQ(TotalsRow(sheet), 3);
  EXPECT_TRUE(sheet.IsRowHidden(3));
  EXPECT_FALSE(sheet.IsRowHidden(1));
  for (int col = 1; col <= kColumnCount; ++col) EXPECT_EQ(sheet.IsColumnHidden(col), col >= kDetailId) << col;
  EXPECT_EQ(sheet.HeaderText(1, kAccountCode), QStringLiteral("会计科目"));
  EXPECT_EQ(sheet.HeaderText(2, kAccountCode), QStringLiteral("代码"));
  EXPECT_EQ(sheet.HeaderText(2, kAccountName), QStringLiteral("名称"));
  EXPECT_EQ(sheet.HeaderText(1, kCustomerId), QStringLiteral("customerid"));
  EXPECT_EQ(sheet.Style(1, kExplanation).maxLength, kExplanationMaxLength);
  EXPECT_EQ(sheet.Style(1, kAccountCode).maxLength, kAccountCodeMaxLength);
  EXPECT_TRUE(sheet.Style(1, kAccountName).locked);
  EXPECT_EQ(sheet.CellTypeOf(1, kDetailButton), Grid::CellType::Button);
  EXPECT_EQ(sheet.Text(2, kDetailButton), QStringLiteral("..."));

  // Amounts: two decimals with separators; the range stops what no voucher can hold.
  sheet.SetText(1, kDebit, QStringLiteral("1234567.5"));
  EXPECT_EQ(sheet.Text(1, kDebit), QStringLiteral("1,234,567.50"));
  EXPECT_EQ(sheet.Style(1, kCredit).number.min, -9999999999.99);
  EXPECT_EQ(sheet.Style(1, kCredit).number.max, 99999999999.99);
}

TEST_F(VoucherSheetTest, LinesComeAndGoBeforeTheTotalsRowWhichStaysLast) {
  Type(1, QStringLiteral("甲"), QStringLiteral("0.1"), QString());
  Type(2, QStringLiteral("乙"), QStringLiteral("0.2"), QString());
  InsertLine(sheet, TotalsRow(sheet));  // appends
  Type(3, QStringLiteral("丙"), QString(), QStringLiteral("0.3"));
  InsertLine(sheet, 1);
  EXPECT_EQ(Lines(), (QStringList{QStringLiteral("||||"), QStringLiteral("甲|||0.10|"), QStringLiteral("乙|||0.20|"),
                                  QStringLiteral("丙||||0.30")}));
  EXPECT_EQ(TotalsRow(sheet), 5);
  EXPECT_TRUE(sheet.IsRowHidden(5));
  EXPECT_FALSE(sheet.IsRowHidden(4));
  EXPECT_EQ(sheet.Text(1, kDetailButton), QStringLiteral("..."));
  // 0.1 + 0.2 is 0.3 to the cent, on both sides.
  EXPECT_EQ(DebitTotal(sheet), 0.3);
  EXPECT_EQ(CreditTotal(sheet), 0.3);
  EXPECT_EQ(sheet.Text(5, kDebit), QStringLiteral("0.30"));

  EXPECT_FALSE(DeleteLine(sheet, TotalsRow(sheet)));
  EXPECT_FALSE(DeleteLine(sheet, 0));
  EXPECT_TRUE(DeleteLine(sheet, 2));
  EXPECT_EQ(sheet.Text(TotalsRow(sheet), kDebit), QStringLiteral("0.20"));
  while (LineRows(sheet) > 0) ASSERT_TRUE(DeleteLine(sheet, 1));
  EXPECT_EQ(sheet.RowCount(), 1);
  EXPECT_TRUE(sheet.IsRowHidden(1));

  Clear(sheet);
  EXPECT_EQ(sheet.RowCount(), 3);
  EXPECT_FALSE(HasInput(sheet));
}

TEST_F(VoucherSheetTest, AStoredVoucherIsLaidInWithItsNamesItemsAndColour) {
  Exec(QStringLiteral("INSERT INTO TBL_Customer (CTM_Id, CTM_Type, CTM_Name) VALUES ('K1', '1', '甲公司')"));
  ClsBillMaster bill = Voucher(7, kTransfer, 4, QDate(2009, 1, 20),
                               {{.explanation = QStringLiteral("购机器"), .account = QStringLiteral("1501"), .debit = 800},
                                {.explanation = QStringLiteral("赊购"), .account = QStringLiteral("1131"), .debit = 200,
                                 .customer = QStringLiteral("K1")},
                                {.explanation = QStringLiteral("付款"), .account = QStringLiteral("1002"), .credit = 1000,
                                 .checkNo = QStringLiteral("C-9")}});
  bill.RedBlue = 1;
  bill.Checked = QStringLiteral("李四");
  ASSERT_TRUE(ModBill::InsertBill(bill));
  Exec(QStringLiteral("UPDATE TBL_BillDetail SET DTL_No = 'XS01' WHERE DTL_AccountCode = '1131'"));
  const std::optional<ClsBillMaster> stored = ModBill::GetBill(7);
  ASSERT_TRUE(stored);

  // A sheet that held more lines than the voucher loses the surplus.
  for (int i = 0; i < 3; ++i) InsertLine(sheet, 1);
  Type(5, QStringLiteral("旧"), QStringLiteral("5"), QString());
  Header header;
  const std::optional<double> asset = ShowBill(sheet, header, *stored);
  EXPECT_EQ(asset, 800.0);
  EXPECT_EQ(header.masterId, QStringLiteral("7"));
  EXPECT_EQ(header.typeName, QStringLiteral("转"));
  EXPECT_EQ(header.no, QStringLiteral("4"));
  EXPECT_EQ(header.enterDate, QDate(2009, 1, 20));
  EXPECT_EQ(header.attachment, QStringLiteral("1"));
  EXPECT_EQ(header.enter, QStringLiteral("admin"));
  EXPECT_EQ(header.checked, QStringLiteral("李四"));

  // The loader's order: the largest debit first.
  EXPECT_EQ(Lines(), (QStringList{QStringLiteral("购机器|1501|固定资产 |800.00|"),
                                  QStringLiteral("赊购|1131|应收账款  ---甲公司---XS01|200.00|"),
                                  QStringLiteral("付款|1002|银行存款 ||1,000.00")}));
  EXPECT_EQ(sheet.RowCount(), 4);
  EXPECT_EQ(sheet.Text(3, kCheckNo), QStringLiteral("C-9"));
  EXPECT_EQ(sheet.Text(2, kCustomerId), QStringLiteral("K1"));
  EXPECT_EQ(sheet.Text(2, kBusinessNo), QStringLiteral("XS01"));
  EXPECT_FALSE(sheet.Text(1, kDetailId).isEmpty());
  EXPECT_TRUE(sheet.Text(1, kCurrencyDebit).isEmpty());  // zero stays empty
  EXPECT_EQ(sheet.Style(2, kExplanation).foreColor, Grid::MakeRgb(255, 0, 0));
  EXPECT_TRUE(sheet.Style(2, kExplanation).hasForeColor);
  EXPECT_EQ(sheet.Text(TotalsRow(sheet), kCredit), QStringLiteral("1,000.00"));

  Clear(sheet);
  EXPECT_FALSE(sheet.Style(1, kExplanation).hasForeColor);
  EXPECT_EQ(Lines(), (QStringList{QStringLiteral("||||"), QStringLiteral("||||")}));
}

TEST_F(VoucherSheetTest, InputAndGridTextLookAtDifferentCells) {
  EXPECT_FALSE(HasInput(sheet));
  EXPECT_FALSE(HasGridText(sheet));
  sheet.SetText(1, kDetailId, QStringLiteral("12"));  // a hidden id alone is no input, but grid text
  sheet.SetText(2, kExplanation, QStringLiteral("   "));
  EXPECT_FALSE(HasInput(sheet));
  EXPECT_TRUE(HasGridText(sheet));
  sheet.SetText(2, kCredit, QStringLiteral("3"));
  EXPECT_TRUE(HasInput(sheet));
}

TEST_F(VoucherSheetTest, ExplanationsLoseQuotesAndPercentSigns) {
  sheet.SetText(1, kExplanation, QStringLiteral("O'Brien 5% 定金"));
  sheet.SetText(2, kExplanation, QStringLiteral("'%'"));
  CleanExplanations(sheet);
  EXPECT_EQ(sheet.Text(1, kExplanation), QStringLiteral("OBrien 5 定金"));
  EXPECT_EQ(sheet.Text(2, kExplanation), QString());
}

TEST_F(VoucherSheetTest, EnterInAnEmptyExplanationTakesTheOneAbove) {
  InsertLine(sheet, TotalsRow(sheet));
  sheet.SetText(1, kExplanation, QStringLiteral("报销差旅费"));
  sheet.SetText(3, kExplanation, QStringLiteral("自己的"));
  const struct {
    int row, col;
    bool wrote;
    const char* text;  // row's explanation afterwards
  } cases[] = {
      {1, 1, false, "报销差旅费"},  // the first line has nothing above
      {2, 2, false, ""},           // not the explanation column
      {2, 1, true, "报销差旅费"},
      {3, 1, false, "自己的"},      // a typed explanation stays
      {4, 1, false, ""},           // the totals row is no line
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CopyExplanationAbove(sheet, c.row, c.col), c.wrote) << c.row << "," << c.col;
    EXPECT_EQ(sheet.Text(c.row, kExplanation), QString::fromUtf8(c.text)) << c.row;
  }
}

TEST_F(VoucherSheetTest, EnterInAnEmptyAmountWritesWhatBalancesTheVoucher) {
  const struct {
    const char* debit1;
    const char* credit1;
    const char* debit2;
    const char* credit2;
    int col;  // Enter in this column of line 2
    bool wrote;
    const char* line2;  // debit|credit of line 2 afterwards
  } cases[] = {
      {"", "250", "", "", kDebit, true, "250.00|"},
      {"100", "", "", "", kCredit, true, "|100.00"},
      {"100", "", "", "", kDebit, false, "|"},          // the debit side is already the larger
      {"100", "", "", "100", kCredit, false, "|100.00"},  // a cell with an amount is not overwritten
      {"100", "100", "", "", kDebit, false, "|"},       // balanced
      {"", "0.3", "0.1", "", kDebit, false, "0.10|"},
      {"0.1", "0.3", "", "", kDebit, true, "0.20|"},    // to the cent, not 0.19999
      {"", "250", "", "0", kDebit, true, "250.00|"},    // an empty credit reads 0 and is emptied
  };
  for (const auto& c : cases) {
    Clear(sheet);
    sheet.SetText(1, kDebit, QString::fromLatin1(c.debit1));
    sheet.SetText(1, kCredit, QString::fromLatin1(c.credit1));
    sheet.SetText(2, kDebit, QString::fromLatin1(c.debit2));
    sheet.SetText(2, kCredit, QString::fromLatin1(c.credit2));
    UpdateTotals(sheet);
    EXPECT_EQ(FillBalance(sheet, 2, c.col), c.wrote) << c.debit1 << "/" << c.credit1 << " col " << c.col;
    EXPECT_EQ(sheet.Text(2, kDebit) + QLatin1Char('|') + sheet.Text(2, kCredit), QString::fromLatin1(c.line2))
        << c.debit1 << "/" << c.credit1 << " col " << c.col;
    if (c.wrote) {
      EXPECT_EQ(DebitTotal(sheet), CreditTotal(sheet));
    }
  }
  EXPECT_FALSE(FillBalance(sheet, TotalsRow(sheet), kDebit));
}

TEST_F(VoucherSheetTest, ATakenAccountKeepsTheAmountsAndDropsTheOldAccountsDetails) {
  // Line 1 held 1001 with the debit 100, a foreign debit 5 and credit 7, a rate and a credit
  // quantity. By the time a typed code is judged, the cell holds what was typed: the account
  // before the typing is what the line is judged against.
  const struct {
    const char* name;
    const char* before;  // the line's account when the typing began; nullptr: a picker
    const char* cell;    // the account cell when the account is taken
    const char* code;
    const char* line;     // columns 1..5 afterwards
    const char* details;  // columns 8..12 afterwards: foreign debit, credit, rate, quantity debit, credit
  } cases[] = {
      {"another account typed over the code", "1001", "1002", "1002", "提现|1002|银行存款 |100.00|", "||||"},
      {"a start of a code that the list completes to another account", "1001", "100", "1002",
       "提现|1002|银行存款 |100.00|", "||||"},
      // The foreign credit, the rate and the credit quantity never outlive a taken account.
      {"the same code typed again", "1001", "1001", "1001", "提现|1001|现金 |100.00|", "5||||"},
      {"a start of a code that the list completes to the line's own account", "1001", "10", "1001",
       "提现|1001|现金 |100.00|", "5||||"},
      {"a line that held no account keeps its amounts, not an emptied account's details", "", "1002", "1002",
       "提现|1002|银行存款 |100.00|", "||||"},
      {"from the picker: the line is judged when its cell is left", nullptr, "1001", "1002",
       "提现|1002|银行存款 |100.00|", "5||||"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Clear(sheet);
    Type(1, QStringLiteral("提现"), QStringLiteral("100"), QString());
    sheet.SetText(1, kAccountCode, QString::fromLatin1(c.cell));
    sheet.SetText(1, kCurrencyDebit, QStringLiteral("5"));
    sheet.SetText(1, kCurrencyCredit, QStringLiteral("7"));
    sheet.SetText(1, kRate, QStringLiteral("7"));
    sheet.SetText(1, kQuantityCredit, QStringLiteral("2"));
    UpdateTotals(sheet);
    if (c.before) {
      // Said when the account changed under an amount: the new one may want it in its dialog.
      const bool changed = QByteArray(c.before) != "" && QByteArray(c.before) != QByteArray(c.code);
      EXPECT_EQ(RetypeLineAccount(sheet, 1, QString::fromLatin1(c.before), QString::fromLatin1(c.code)), changed);
    } else {
      SetLineAccount(sheet, 1, QString::fromLatin1(c.code), false);
    }
    EXPECT_EQ(Lines().value(0).toStdString(), c.line);
    QStringList details;
    for (int col = kCurrencyDebit; col <= kQuantityCredit; ++col) details << sheet.Text(1, col);
    EXPECT_EQ(details.join(QLatin1Char('|')).toStdString(), c.details);
    EXPECT_EQ(DebitTotal(sheet), sheet.Value(TotalsRow(sheet), kDebit));
  }
  // Taken from the list over a cell nobody typed into, the cell's own code is the line's account.
  for (const char* code : {"1001", "1002"}) {
    Clear(sheet);
    Type(1, QStringLiteral("提现"), QStringLiteral("100"), QString());
    sheet.SetText(1, kAccountCode, QStringLiteral("1001"));
    sheet.SetText(1, kCurrencyDebit, QStringLiteral("5"));
    SetLineAccount(sheet, 1, QString::fromLatin1(code), true);
    EXPECT_EQ(sheet.Text(1, kDebit), QStringLiteral("100.00")) << code;
    EXPECT_EQ(sheet.Text(1, kCurrencyDebit).isEmpty(), QByteArray(code) == "1002") << code;
  }
  SetLineAccount(sheet, TotalsRow(sheet), QStringLiteral("1001"), true);
  RetypeLineAccount(sheet, TotalsRow(sheet), QStringLiteral("1002"), QStringLiteral("1001"));
  EXPECT_TRUE(sheet.Text(TotalsRow(sheet), kAccountCode).isEmpty());
}

TEST_F(VoucherSheetTest, ATemplateFillsItsRowAndInsertsARowForEachFurtherLine) {
  for (int i = 0; i < 3; ++i) InsertLine(sheet, TotalsRow(sheet));
  sheet.SetText(4, kExplanation, QStringLiteral("旧"));
  sheet.SetText(5, kExplanation, QStringLiteral("下一行"));
  const Template pick{QStringLiteral("发工资"),
                      {{QStringLiteral("550204"), 3000, 0},
                       {QStringLiteral("9999"), 0, 2000},  // names no account
                       {QStringLiteral("1002"), 0, 1000}}};
  ApplyTemplate(sheet, 4, kExplanation, pick);
  EXPECT_EQ(Lines().mid(3), (QStringList{QStringLiteral("发工资|550204|") + ModAccount::GetAccountFullName(QStringLiteral("550204")) + QStringLiteral("|3,000.00|"),
                                         QStringLiteral("发工资||||2,000.00"), QStringLiteral("发工资|1002|银行存款 ||1,000.00"),
                                         QStringLiteral("下一行||||")}));
  EXPECT_EQ(TotalsRow(sheet), 8);
  EXPECT_TRUE(sheet.IsRowHidden(TotalsRow(sheet)));
  EXPECT_EQ(sheet.Text(TotalsRow(sheet), kCredit), QStringLiteral("3,000.00"));
  EXPECT_EQ(sheet.Text(6, kDetailButton), QStringLiteral("..."));

  // A template without account lines only writes its text.
  ApplyTemplate(sheet, 1, kExplanation, Template{QStringLiteral("备注"), {}});
  EXPECT_EQ(Lines().value(0), QStringLiteral("备注||||"));
  EXPECT_EQ(TotalsRow(sheet), 8);

  // A residue of adding doubles is no amount: the line keeps what it holds on the other side.
  sheet.SetText(2, kAccountCode, QStringLiteral("1001"));
  sheet.SetNumber(2, kCredit, 100);
  const double residue = 0.1 + 0.2 - 0.3;
  ApplyTemplate(sheet, 2, kExplanation, Template{QStringLiteral("零头"), {{QStringLiteral("1002"), residue, 0}}});
  EXPECT_EQ(Lines().value(1), QStringLiteral("零头|1002|银行存款 ||100.00"));
}

TEST_F(VoucherSheetTest, TheAttachmentsStepBetweenBlankZeroAndNineHundredNinetyNine) {
  const struct {
    const char* text;
    int delta;
    const char* after;
  } cases[] = {
      {"", 1, "1"},    {"0", 1, "1"},  {"41", 1, "42"}, {"998", 1, "999"}, {"999", 1, "999"},
      {"", -1, ""},    {"0", -1, "0"}, {"1", -1, "0"},  {" 7", -1, "6"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StepAttachment(QString::fromLatin1(c.text), c.delta), QString::fromLatin1(c.after))
        << "'" << c.text << "' " << c.delta;
  }
}

TEST_F(VoucherSheetTest, AnAssetVoucherStartsFromItsCard) {
  const QString name = ModAccount::GetAccountFullName(QStringLiteral("1002"));
  PrefillAssetLine(sheet, true, QStringLiteral("车床"), QStringLiteral("1002"), 5000);
  EXPECT_EQ(Lines().value(0), QStringLiteral("新增固定资产： 车床|1002|") + name + QStringLiteral("|5,000.00|"));
  EXPECT_EQ(DebitTotal(sheet), 5000);
  Clear(sheet);
  PrefillAssetLine(sheet, false, QStringLiteral("车床"), QStringLiteral("1002"), 1200.5);
  EXPECT_EQ(Lines().value(0), QStringLiteral("清理固定资产： 车床|1002|") + name + QStringLiteral("||1,200.50"));
  EXPECT_EQ(sheet.Text(TotalsRow(sheet), kCredit), QStringLiteral("1,200.50"));
}

}  // namespace
