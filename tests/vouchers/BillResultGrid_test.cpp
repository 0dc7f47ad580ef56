// The query list's grid: a voucher's lines grouped under its yellow first row, colours, rate and
// unit price, blanks for zeros, the count, the ticked vouchers read back, the workbook copy, and
// lists beyond 32,767 lines with amounts beyond 99,999,999.99.

#include <gtest/gtest.h>

#include "data/Recordset.h"
#include "report/GridModel.h"
#include "vouchers/BillQuery.h"
#include "vouchers/BillResultGrid.h"
#include "vouchers/BillStore.h"
#include "vouchers/VoucherFixture.h"

namespace {

namespace R = BillResultGrid;

// Five vouchers, listed in this order:
//   rows 1-3  id 10 收-7  3 lines: 1002 Dr 680 (foreign 100), 1211 Dr 100 (qty 3), 1131 Cr 780;
//             3 attachments, reviewed by 王五
//   row  4-5  id 11 收-7  the same number, another voucher; a state the list does not know (5)
//   rows 6-7  id 12 收-8  a reversing voucher (red), amounts negative
//   rows 8-9  id 13 付-1  an ordinary voucher with a negative amount; no attachments count
//   rows 10-11 id 14 转-1 999,999,999,999.99 each side, blue
class BillResultGridTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    ASSERT_TRUE(ModBill::InsertBill(Voucher(10, kReceipt, 7, QDate(2009, 1, 5),
                                            {{.account = QStringLiteral("1131"), .credit = 780},
                                             {.account = QStringLiteral("1211"), .debit = 100, .quantityDebit = 3},
                                             {.account = QStringLiteral("1002"), .debit = 680, .currencyDebit = 100}})));
    ASSERT_TRUE(ModBill::InsertBill(Voucher(11, kReceipt, 7, QDate(2009, 1, 5))));
    ASSERT_TRUE(ModBill::InsertBill(Voucher(12, kReceipt, 8, QDate(2009, 1, 6),
                                            {{.account = QStringLiteral("1001"), .debit = -50},
                                             {.account = QStringLiteral("1002"), .credit = -50}})));
    ASSERT_TRUE(ModBill::InsertBill(Voucher(13, kPayment, 1, QDate(2009, 1, 6),
                                            {{.account = QStringLiteral("1001"), .debit = 20},
                                             {.account = QStringLiteral("1001"), .debit = -20}})));
    ASSERT_TRUE(ModBill::InsertBill(Voucher(14, kTransfer, 1, QDate(2009, 1, 7),
                                            {{.account = QStringLiteral("1001"), .debit = 999999999999.99},
                                             {.account = QStringLiteral("1002"), .credit = 999999999999.99}})));
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Attachment = 3, VCH_Status = 1, VCH_Checked = '王五' "
                        "WHERE VCH_MasterId = 10"));
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 5 WHERE VCH_MasterId = 11"));
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_RedBlue = 1 WHERE VCH_MasterId = 12"));
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Attachment = NULL WHERE VCH_MasterId = 13"));
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_RedBlue = 2 WHERE VCH_MasterId = 14"));
    const BillQuery::QueryResult result = BillQuery::Run({});
    ASSERT_FALSE(result.Failed());
    R::SetUp(grid);
    vouchers = R::Fill(grid, *result.rows);
  }
  static bool Blank(const QString& text) { return text.trimmed().isEmpty(); }

  GridModel grid;
  int vouchers = 0;
};

TEST_F(BillResultGridTest, AVouchersFirstRowCarriesTheTickTypeAndNumberOnYellow) {
  ASSERT_EQ(grid.RowCount(), 11);
  ASSERT_EQ(grid.ColumnCount(), 32);
  EXPECT_EQ(vouchers, 5);
  EXPECT_EQ(R::CountText(vouchers), QStringLiteral("凭证张数：5"));
  EXPECT_EQ(grid.HeaderText(1, 2), QStringLiteral("凭证类型"));
  EXPECT_EQ(grid.HeaderText(1, 32), QStringLiteral("记账凭证顺序号"));

  const std::vector<int> firstRows{1, 4, 6, 8, 10};
  for (int row = 1; row <= grid.RowCount(); ++row) {
    const bool first = std::find(firstRows.begin(), firstRows.end(), row) != firstRows.end();
    EXPECT_EQ(grid.CellTypeOf(row, R::kColCheck) == Grid::CellType::Check, first) << row;
    EXPECT_EQ(grid.IsChecked(row, R::kColCheck), first) << row;
    for (int col = 1; col <= 3; ++col) {
      EXPECT_EQ(grid.Style(row, col).hasBackColor, first) << row << "," << col;
      if (first) { EXPECT_EQ(grid.Style(row, col).backColor, R::kFirstRowBack); }
    }
    EXPECT_EQ(Blank(grid.Text(row, R::kColType)), !first) << row;
    EXPECT_EQ(grid.Style(row, R::kColNo).borders.right.style, Grid::LineStyle::Solid) << row;
    // A line under a voucher's last row only where another voucher follows.
    const bool lastOfVoucher = row != grid.RowCount() &&
                               std::find(firstRows.begin(), firstRows.end(), row + 1) != firstRows.end();
    for (int col : {1, 3, 17, 32})
      EXPECT_EQ(grid.Style(row, col).borders.bottom.style == Grid::LineStyle::Solid, lastOfVoucher) << row;
    EXPECT_FALSE(grid.Text(row, R::kColDate).isEmpty());
    EXPECT_FALSE(grid.Text(row, R::kColMasterId).isEmpty());
  }
  EXPECT_EQ(grid.Text(1, R::kColType), QStringLiteral("收"));
  EXPECT_EQ(grid.Text(1, R::kColNo), QStringLiteral("7"));
  EXPECT_EQ(grid.Text(4, R::kColNo), QStringLiteral("7"));
  EXPECT_EQ(grid.Text(8, R::kColType), QStringLiteral("付"));
}

TEST_F(BillResultGridTest, LinesShowAmountsRateUnitPriceAndBlanksForZero) {
  struct Row {
    int row;
    const char* account;
    const char* debit;
    const char* credit;
    const char* rate;
    const char* price;
  };
  const std::vector<Row> rows = {
      {1, "1002", "680.00", "", "6.8000", ""},
      {2, "1211", "100.00", "", "", "33.33"},
      {3, "1131", "", "780.00", "", ""},
      {10, "1001", "999,999,999,999.99", "", "", ""},
      {11, "1002", "", "999,999,999,999.99", "", ""},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(grid.Text(r.row, R::kColAccountCode), QString::fromUtf8(r.account)) << r.row;
    EXPECT_EQ(grid.Text(r.row, R::kColDebit).trimmed(), QString::fromUtf8(r.debit)) << r.row;
    EXPECT_EQ(grid.Text(r.row, R::kColCredit).trimmed(), QString::fromUtf8(r.credit)) << r.row;
    EXPECT_EQ(grid.Text(r.row, R::kColRate).trimmed(), QString::fromUtf8(r.rate)) << r.row;
    EXPECT_EQ(grid.Text(r.row, R::kColUnitPrice).trimmed(), QString::fromUtf8(r.price)) << r.row;
  }
  EXPECT_EQ(grid.Text(1, R::kColCurrencyDebit), QStringLiteral("100.00"));
  EXPECT_EQ(grid.Text(2, R::kColQuantityDebit), QStringLiteral("3.00"));
  EXPECT_EQ(grid.Text(1, R::kColAccountName), QStringLiteral("银行存款"));
  EXPECT_EQ(grid.Text(1, R::kColDate), QStringLiteral("2009-01-05"));
  EXPECT_EQ(grid.Text(3, R::kColAttachment), QStringLiteral("3"));
  EXPECT_TRUE(Blank(grid.Text(8, R::kColAttachment)));
  EXPECT_EQ(grid.Text(1, R::kColChecked), QStringLiteral("王五"));
  EXPECT_EQ(grid.Text(1, R::kColMasterId), QStringLiteral("10"));
  EXPECT_EQ(grid.Text(3, R::kColMasterId), QStringLiteral("10"));
}

TEST_F(BillResultGridTest, StateTextAndRowColours) {
  EXPECT_EQ(grid.Text(2, R::kColState), QStringLiteral("已审核"));
  EXPECT_EQ(grid.Text(4, R::kColState), QString());
  EXPECT_EQ(grid.Text(8, R::kColState), QStringLiteral("初始"));
  const auto colourOf = [&](int row, int col) {
    const Grid::CellStyle& style = grid.Style(row, col);
    return style.hasForeColor ? int(style.foreColor) : -1;
  };
  for (int col = 1; col <= R::kColumnCount; ++col) {
    for (int row : {6, 7}) EXPECT_EQ(colourOf(row, col), int(R::kRed)) << row << "," << col;
    for (int row : {10, 11}) EXPECT_EQ(colourOf(row, col), int(R::kBlue)) << row << "," << col;
    for (int row : {1, 5, 8, 9}) EXPECT_EQ(colourOf(row, col), -1) << row << "," << col;
  }
  EXPECT_EQ(grid.Text(9, R::kColDebit), QStringLiteral("-20.00"));
  // Debit largest first: the reversing voucher's credit line (debit 0) comes before its -50 debit.
  EXPECT_EQ(grid.Text(6, R::kColCredit), QStringLiteral("-50.00"));
  EXPECT_EQ(grid.Text(7, R::kColDebit), QStringLiteral("-50.00"));
}

TEST_F(BillResultGridTest, TheTickedVouchersAreReadBackOnceEach) {
  std::vector<R::ListedVoucher> listed = R::TickedVouchers(grid);
  ASSERT_EQ(listed.size(), 5u);
  EXPECT_EQ(listed[0].row, 1);
  EXPECT_EQ(listed[0].masterId, 10);
  EXPECT_EQ(listed[0].typeName, QStringLiteral("收"));
  EXPECT_EQ(listed[0].no, 7);
  EXPECT_EQ(listed[0].date, QStringLiteral("2009-01-05"));
  EXPECT_EQ(listed[0].status, 1);
  EXPECT_EQ(listed[0].checked, QStringLiteral("王五"));
  EXPECT_EQ(listed[1].masterId, 11);
  EXPECT_EQ(listed[1].status, -1);
  EXPECT_EQ(listed[3].status, 0);

  grid.SetChecked(4, R::kColCheck, false);
  listed = R::TickedVouchers(grid);
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[1].masterId, 12);
}

TEST_F(BillResultGridTest, TheWorkbookCopyHasTheTwentyTwoColumnsOfEveryRow) {
  GridModel out;
  R::FillExport(grid, out);
  ASSERT_EQ(out.ColumnCount(), R::kExportColumnCount);
  ASSERT_EQ(out.RowCount(), grid.RowCount());
  EXPECT_EQ(R::ExportHeader().join(QString()).count(QLatin1Char(',')), 21);
  EXPECT_TRUE(R::ExportHeader().front().startsWith(QStringLiteral("1:凭证类型,1:凭证号,1:制表日期,")));
  EXPECT_TRUE(R::ExportHeader().front().endsWith(QStringLiteral(",1:附单据,1:制表,1:记账,1:状态")));
  EXPECT_EQ(out.Text(1, 1), QStringLiteral("收"));
  EXPECT_EQ(out.Text(1, 5), QStringLiteral("1002"));
  EXPECT_EQ(out.CellTypeOf(1, 7), Grid::CellType::Number);
  EXPECT_EQ(out.Value(1, 7), 680.0);
  EXPECT_EQ(out.RawText(1, 8), QString());
  EXPECT_EQ(out.Value(10, 7), 999999999999.99);
  EXPECT_EQ(out.Text(3, 19), QStringLiteral("3"));
  EXPECT_EQ(out.Text(1, 20), QStringLiteral("admin"));
  EXPECT_EQ(out.Text(2, 22), QStringLiteral("已审核"));
}

// Values stored in forms the program never writes: the list shows them as the lenient reading
// of a field value gives them (a text or blob amount that is no plain number is 0, a real state
// rounds, a date that reads as one is shown whole, anything else as stored), not as the engine
// would convert them.
//   rows 1-2  id 31 付-7.5  date "2009-01-32" (no date), state "x", poster a blob; its debit line
//             on an account with no name, its credit line with a real quantity and a text price
//   rows 3-4  id 30 收-A7   date "2009/1/5 10:30", state 1.6, red/blue 0.6, attachments "3x",
//             no preparer; its lines with a text amount, a blob amount, a blob explanation and ids
class BillResultGridStoredValuesTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_Name_Detail, ACC_JC) "
                        "VALUES ('100208', '', NULL, 2)"));
    ASSERT_TRUE(ModBill::InsertBill(Voucher(30, kReceipt, 7, QDate(2009, 1, 5),
                                            {{.explanation = QStringLiteral("甲"), .account = QStringLiteral("1001"), .debit = 100},
                                             {.explanation = QStringLiteral("甲"), .account = QStringLiteral("1002"), .credit = 100}})));
    ASSERT_TRUE(ModBill::InsertBill(Voucher(31, kPayment, 1, QDate(2009, 1, 6),
                                            {{.account = QStringLiteral("1001"), .credit = 60, .quantityCredit = 4},
                                             {.account = QStringLiteral("100208"), .debit = 60}})));
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_No = 'A7', VCH_Status = 1.6, VCH_RedBlue = 0.6, "
                        "VCH_EnterDate = '2009/1/5 10:30', VCH_Attachment = '3x', VCH_Enter = NULL "
                        "WHERE VCH_MasterId = 30"));
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_No = 7.5, VCH_Status = 'x', VCH_EnterDate = '2009-01-32', "
                        "VCH_Post = CAST('赵六' AS BLOB) WHERE VCH_MasterId = 31"));
    Exec(QStringLiteral("UPDATE TBL_BillDetail SET DTL_DebitAmount = '12abc', DTL_Explanation = CAST('乙' AS BLOB), "
                        "DTL_DepartmentID = NULL, DTL_ClerkID = CAST('01' AS BLOB), DTL_ProjectID = '' "
                        "WHERE DTL_MasterId = 30 AND DTL_AccountCode = '1001'"));
    Exec(QStringLiteral("UPDATE TBL_BillDetail SET DTL_CreditAmount = CAST('30' AS BLOB), DTL_CustomerID = 'C 9' "
                        "WHERE DTL_MasterId = 30 AND DTL_AccountCode = '1002'"));
    Exec(QStringLiteral("UPDATE TBL_BillDetail SET DTL_QuantityCredit = 2.5, DTL_CurrencyCredit = '1,5' "
                        "WHERE DTL_MasterId = 31 AND DTL_AccountCode = '1001'"));
    const BillQuery::QueryResult result = BillQuery::Run({});
    ASSERT_FALSE(result.Failed());
    vouchers = R::Fill(grid, *result.rows);
  }

  GridModel grid;
  int vouchers = 0;
};

TEST_F(BillResultGridStoredValuesTest, OddlyStoredValuesShowAsTheirLenientReading) {
  ASSERT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(vouchers, 2);
  struct Cell {
    int row;
    int col;
    const char* text;
  };
  const std::vector<Cell> cells = {
      // The voucher with an impossible date comes first: "2009-01" sorts before "2009/1/".
      {1, R::kColMasterId, "31"},
      {1, R::kColType, "付"},
      {1, R::kColNo, "7.5"},
      {1, R::kColDate, "2009-01-32"},
      {1, R::kColState, "初始"},
      {1, R::kColPost, "赵六"},
      {1, R::kColAccountCode, "100208"},
      {1, R::kColAccountName, ""},
      {1, R::kColDebit, "60.00"},
      {2, R::kColAccountName, "现金"},
      {2, R::kColCredit, "60.00"},
      {2, R::kColQuantityCredit, "2.50"},
      {2, R::kColUnitPrice, "24.00"},
      {2, R::kColCurrencyCredit, ""},
      {2, R::kColRate, ""},
      // Text and blob amounts that are no plain number read as 0: blank, and the lines keep the
      // order they were entered in.
      {3, R::kColMasterId, "30"},
      {3, R::kColType, "收"},
      {3, R::kColNo, "A7"},
      {3, R::kColDate, "2009-01-05"},
      {3, R::kColState, "已记账"},
      {3, R::kColEnter, ""},
      {3, R::kColAttachment, ""},
      {3, R::kColAccountCode, "1001"},
      {3, R::kColExplanation, "乙"},
      {3, R::kColDebit, ""},
      {3, R::kColDepartment, ""},
      {3, R::kColClerk, "01"},
      {3, R::kColProject, ""},
      {4, R::kColAccountCode, "1002"},
      {4, R::kColExplanation, "甲"},
      {4, R::kColCredit, ""},
      {4, R::kColCustomer, "C 9"},
      {4, R::kColDate, "2009-01-05"},
      {4, R::kColMasterId, "30"},
  };
  for (const Cell& c : cells)
    EXPECT_EQ(grid.Text(c.row, c.col).trimmed(), QString::fromUtf8(c.text)) << c.row << "," << c.col;
  // Red/blue 0.6 rounds to 1: the voucher is red.
  for (int row : {3, 4}) {
    EXPECT_TRUE(grid.Style(row, R::kColDebit).hasForeColor) << row;
    EXPECT_EQ(grid.Style(row, R::kColDebit).foreColor, R::kRed) << row;
  }
  EXPECT_FALSE(grid.Style(1, R::kColDebit).hasForeColor);
}

// More lines than a 16-bit row number holds, straight from rows made here.
TEST(BillResultGridLarge, ListsAndCountsBeyondSixteenBitRows) {
  const QStringList fields{QStringLiteral("DTL_MasterId"), QStringLiteral("DTL_DebitAmount"),
                           QStringLiteral("DTL_CreditAmount"), QStringLiteral("VCH_Status"),
                           QStringLiteral("VCH_EnterDate")};
  std::vector<std::vector<DbValue>> rows;
  constexpr int kVouchers = 20000;
  for (int id = 1; id <= kVouchers; ++id) {
    rows.push_back({DbValue(id), DbValue(12.5), DbValue(0.0), DbValue(0), DbValue(QStringLiteral("2009-01-05"))});
    rows.push_back({DbValue(id), DbValue(0.0), DbValue(12.5), DbValue(0), DbValue(QStringLiteral("2009-01-05"))});
  }
  GridModel grid;
  EXPECT_EQ(R::Fill(grid, BillListRows::FromRecordset(Recordset(fields, std::move(rows)))), kVouchers);
  EXPECT_EQ(grid.RowCount(), 2 * kVouchers);
  EXPECT_EQ(grid.Text(2 * kVouchers, R::kColCredit), QStringLiteral("12.50"));
  EXPECT_EQ(grid.Text(2 * kVouchers, R::kColMasterId), QString::number(kVouchers));
  EXPECT_EQ(R::TickedVouchers(grid).size(), size_t(kVouchers));
}

}  // namespace
