// The voucher print layout: pages of five lines, page totals, the cut line and page breaks, the
// number texts and the account column; the editor's print of one voucher and the list's of many.

#include <gtest/gtest.h>

#include "data/Database.h"
#include "report/GridModel.h"
#include "vouchers/BillStore.h"
#include "support/OpenSet.h"
#include "support/TempProgramFolder.h"
#include "vouchers/BillPrint.h"

namespace {

// Fills a grid with printed vouchers and reads its cells back. A page takes 24 rows and 13
// columns, with five lines on rows 8 to 16 and the totals on row 18. Two pages share a printed
// sheet: an odd page with another after it ends in this cut line, and a break precedes every later
// odd page. SetBillPrintData prints one voucher, given as an object or a stored id, and
// SetBillListPrintData prints stored vouchers one after another. The fixtures open the demo set
// first, because account names come from its chart.
const QString kCut = QString(100, QChar(0xFF0D));

struct Line {
  const char* explanation;
  const char* account;
  double debit;
  double credit;
};

// The fixed header values are what the tests expect in print, such as number 7 shown as 007. Each
// line gets the voucher's id 12, so a test that stores the voucher under another id has to change
// or replace the lines as well.
ClsBillMaster MakeBill(const std::vector<Line>& lines) {
  ClsBillMaster bill;
  bill.MasterId = 12;
  bill.BillType = 4;
  bill.no = 7;
  bill.Attachment = 3;
  bill.EnterDate = QDate(2009, 4, 20);
  bill.Enter = QStringLiteral("张三");
  bill.Checked = QStringLiteral("李四");
  bill.Post = QStringLiteral("王五");
  for (const Line& l : lines) {
    auto line = std::make_shared<ClsBillDetail>();
    line->SetMasterId(bill.MasterId);
    line->SetExplanation(QString::fromUtf8(l.explanation));
    line->SetAccountCode(QString::fromUtf8(l.account));
    line->SetDebitAmount(l.debit);
    line->SetCreditAmount(l.credit);
    bill.AddBillDetail(line);
  }
  return bill;
}

// n lines: a debit of k yuan on odd lines, a credit of k yuan on even ones.
ClsBillMaster NumberedBill(int n) {
  ClsBillMaster bill = MakeBill({});
  for (int k = 1; k <= n; ++k) {
    auto line = std::make_shared<ClsBillDetail>();
    line->SetExplanation(QStringLiteral("第%1行").arg(k));
    line->SetAccountCode(QStringLiteral("1001"));
    (k % 2 ? line->SetDebitAmount(k) : line->SetCreditAmount(k));
    bill.AddBillDetail(line);
  }
  return bill;
}

class BillPrintTest : public TempProgramFolder {
 protected:
  // The base class prepares the program folder before the demo set is opened in it. A failed
  // assertion here keeps the test body from running.
  void SetUp() override {
    TempProgramFolder::SetUp();
    ASSERT_TRUE(OpenDemoSet());
  }

  // The page's cell, rows counted within the page from 1.
  QString At(int page, int row, int col) const { return sheet.Text((page - 1) * 24 + row, col); }

  // Lives through a whole test, so a test that prints case after case depends on each print
  // replacing what the last one left.
  GridModel sheet;
};

TEST_F(BillPrintTest, ASixLineVoucherFillsTwoPagesWithPageTotalsThenTheVouchersTotals) {
  const ClsBillMaster bill = MakeBill({
      {"报销运输费", "550102", 1000, 0},
      {"报销运输费", "1001", 0, 1000},
      {"罚没收入", "1001", 0.5, 0},
      {"罚没收入", "5301", 0, 0.5},
      {"发放工资", "550104", 1234567.89, 0},
      {"发放工资", "1002", 0, 1234567.89},
  });
  ASSERT_TRUE(ModBill::SetBillPrintData(sheet, bill, QStringLiteral("记  账  凭  证")));
  ASSERT_EQ(sheet.RowCount(), 48);
  EXPECT_EQ(sheet.ColumnCount(), 13);

  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(At(page, 1, 5), QStringLiteral("记  账  凭  证"));
    EXPECT_EQ(At(page, 5, 4), QStringLiteral("       2009 年 04 月 20 日"));
    // The number is padded to three digits and followed by the page and the page count; six lines
    // at five a page make two pages.
    EXPECT_EQ(At(page, 5, 10), QStringLiteral("凭证号： 007--%1/2").arg(page));
    EXPECT_EQ(At(page, 12, 13), QStringLiteral("3"));
    EXPECT_EQ(At(page, 20, 1), QStringLiteral("      审核: 李四") + QString(27, QLatin1Char(' ')) +
                                   QStringLiteral(" 记账: 王五") + QString(27, QLatin1Char(' ')) +
                                   QStringLiteral(" 制表: 张三") + QString(21, QLatin1Char(' ')));
    EXPECT_EQ(At(page, 7, 3), QStringLiteral("会  计  科  目"));  // the layout's captions on every page
    EXPECT_EQ(At(page, 18, 1), QStringLiteral("合    计"));
  }

  // Page 1: lines 1 to 5; an amount of 0 leaves its cell empty.
  const QStringList explanations = {QStringLiteral("报销运输费"), QStringLiteral("报销运输费"), QStringLiteral("罚没收入"),
                                    QStringLiteral("罚没收入"), QStringLiteral("发放工资")};
  // An account below the first level shows its first-level name, five dashes and its own name; the
  // first-level accounts 1001 and 5301 show one name.
  const QStringList accounts = {QStringLiteral("营业费用-----运输费"), QStringLiteral("现金"), QStringLiteral("现金"),
                                QStringLiteral("营业外收入"), QStringLiteral("营业费用-----工资及福利费")};
  const QStringList debits = {QStringLiteral("1,000.00"), QString(), QStringLiteral("0.50"), QString(),
                              QStringLiteral("1,234,567.89")};
  const QStringList credits = {QString(), QStringLiteral("1,000.00"), QString(), QStringLiteral("0.50"), QString()};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i + 1);
    const int row = 8 + 2 * i;
    EXPECT_EQ(At(1, row, 1), explanations[i]);
    EXPECT_EQ(At(1, row, 3), accounts[i]);
    EXPECT_EQ(At(1, row, 9), debits[i]);
    EXPECT_EQ(At(1, row, 11), credits[i]);
  }
  EXPECT_EQ(At(1, 18, 9), QStringLiteral("1,235,568.39"));  // this page's lines only
  EXPECT_EQ(At(1, 18, 11), QStringLiteral("1,000.50"));

  // Page 2: line 6 alone, under the whole voucher's totals.
  EXPECT_EQ(sheet.Text(32, 1), QStringLiteral("发放工资"));
  EXPECT_EQ(sheet.Text(32, 3), QStringLiteral("银行存款"));
  EXPECT_EQ(sheet.Text(32, 11), QStringLiteral("1,234,567.89"));
  EXPECT_EQ(sheet.Text(32, 9), QString());
  EXPECT_EQ(At(2, 10, 1), QString());
  // The last page sums all six lines, so both sides agree; its own line alone would give a debit
  // of 0 and a credit of 1,234,567.89.
  EXPECT_EQ(sheet.Text(42, 9), QStringLiteral("1,235,568.39"));
  EXPECT_EQ(sheet.Text(42, 11), QStringLiteral("1,235,568.39"));

  // The first page of the pair is cut from the second; the second ends the printed sheet.
  for (int col = 1; col <= 6; ++col) EXPECT_EQ(sheet.Text(24, col), kCut) << col;
  EXPECT_EQ(sheet.Text(24, 7), QString());
  EXPECT_EQ(sheet.Text(48, 1), QString());
}

TEST_F(BillPrintTest, PagesCutLinesAndBreaksFollowTheLineCount) {
  struct Case {
    int lines;
    int pages;
    std::vector<int> cutPages;    // pages ending in the cut line
    std::vector<int> breakRows;   // rows a new printed sheet begins with
  };
  // The page count is the line count over five, rounded up, and at least 1: 0 lines give 1 page,
  // 11 give 3 and 21 give 5. Breaks come before pages 3 and 5, on rows 2 * 24 + 1 = 49 and 4 * 24
  // + 1 = 97.
  const Case cases[] = {
      {0, 1, {}, {}}, {1, 1, {}, {}}, {5, 1, {}, {}}, {6, 2, {1}, {}}, {10, 2, {1}, {}},
      {11, 3, {1}, {49}},  // page 3 is odd and the last: neither cut nor break after it
      {12, 3, {1}, {49}},
      {21, 5, {1, 3}, {49, 97}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    const ClsBillMaster bill = NumberedBill(c.lines);
    EXPECT_EQ(ModBill::GetBillPageCount(bill), c.pages);
    ASSERT_TRUE(ModBill::SetBillPrintData(sheet, bill, QStringLiteral("记  账  凭  证")));
    ASSERT_EQ(sheet.RowCount(), 24 * c.pages);
    std::vector<int> cuts;
    std::vector<int> breaks;
    // These add up over the pages while pageDebit and pageCredit start again on each. With 6
    // lines, page 1 shows 9.00 and 6.00 and page 2, being the last, shows 9.00 and 12.00 for the
    // whole voucher.
    double debit = 0;
    double credit = 0;
    for (int page = 1; page <= c.pages; ++page) {
      SCOPED_TRACE(page);
      EXPECT_EQ(At(page, 5, 10), QStringLiteral("凭证号： 007--%1/%2").arg(page).arg(c.pages));
      double pageDebit = 0;
      double pageCredit = 0;
      for (int i = 0; i < 5; ++i) {
        // The line's number within the whole voucher: the first place on page 2 is 1 * 5 + 0 + 1 =
        // 6. Places past the last line must be empty.
        const int k = (page - 1) * 5 + i + 1;
        const int row = 8 + 2 * i;
        EXPECT_EQ(At(page, row, 1), k <= c.lines ? QStringLiteral("第%1行").arg(k) : QString()) << k;
        if (k > c.lines) continue;
        EXPECT_EQ(At(page, row, 3), QStringLiteral("现金"));
        (k % 2 ? pageDebit : pageCredit) += k;
      }
      debit += pageDebit;
      credit += pageCredit;
      const bool last = page == c.pages;
      // The sums are whole and stay below 1,000, at most 121 and 110 with 21 lines, so the
      // expected text needs no thousands separator.
      EXPECT_EQ(At(page, 18, 9), QStringLiteral("%1.00").arg(last ? debit : pageDebit));
      EXPECT_EQ(At(page, 18, 11), QStringLiteral("%1.00").arg(last ? credit : pageCredit));
      if (At(page, 24, 1) == kCut) cuts.push_back(page);
    }
    for (int row = 1; row <= sheet.RowCount(); ++row)
      if (sheet.PageBreakBefore(row)) breaks.push_back(row);
    EXPECT_EQ(cuts, c.cutPages);
    EXPECT_EQ(breaks, c.breakRows);
  }
}

TEST_F(BillPrintTest, TheAccountColumnCutsTheFirstLevelByTheSetsLength) {
  // A first level of three digits cuts 550104 to 550, so that code needs a name in the chart for
  // the second case.
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name) VALUES ('550', '费用')")),
            1);
  struct Case {
    const char* levels;
    const char* code;
    const char* text;
  };
  // The first number in AWI_AccLen sets the cut: 4 makes 5501 out of 550104 and 3 makes 550. The
  // second part is the name of the full code, and a code without an account stands for itself
  // without a prompt.
  const Case cases[] = {
      {"4,2,2,2", "550104", "营业费用-----工资及福利费"},
      {"3,3,2,2", "550104", "费用-----工资及福利费"},
      {"4,2,2,2", "5501", "营业费用"},          // a first-level account names itself once
      {"4,2,2,2", "550199", "营业费用-----550199"},  // no longer in the chart: its code stands
      {"4,2,2,2", "9999", "9999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.levels) + " " + c.code);
    ASSERT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccLen=?"),
                                   {QString::fromUtf8(c.levels)}),
              1);
    ASSERT_TRUE(ModBill::SetBillPrintData(sheet, MakeBill({{"工资", c.code, 10, 0}}), QString()));
    EXPECT_EQ(sheet.Text(8, 3), QString::fromUtf8(c.text));
  }
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(BillPrintTest, NoVoucherLeavesOneBareLayoutPageInPlaceOfWhatTheSheetHeld) {
  // The sheet starts out larger than a page, with a text and a break in it, so the checks below
  // show that printing replaces both its size and its content.
  sheet.SetRowCount(100);
  sheet.SetColumnCount(20);
  sheet.SetText(50, 1, QStringLiteral("旧内容"));
  sheet.SetPageBreakBefore(30, true);
  ASSERT_TRUE(ModBill::SetBillPrintData(sheet, std::nullopt, QStringLiteral("记  账  凭  证")));
  EXPECT_EQ(sheet.RowCount(), 24);
  EXPECT_EQ(sheet.ColumnCount(), 13);
  // The title passed in is not shown either: without a voucher the title, number and totals cells
  // stay empty and only the layout's captions remain.
  EXPECT_EQ(sheet.Text(1, 5), QString());
  EXPECT_EQ(sheet.Text(5, 10), QString());
  EXPECT_EQ(sheet.Text(18, 9), QString());
  EXPECT_EQ(sheet.Text(7, 1), QStringLiteral("摘    要"));
  for (int row = 1; row <= 24; ++row) EXPECT_FALSE(sheet.PageBreakBefore(row)) << row;
  // Printed as the voucher form asks: portrait, margins of 0.6, 0.4, 0.1 and 0.4 inch, bare paper.
  EXPECT_EQ(sheet.Print().orientation, 1);
  // Margins are held in twips, 1,440 to the inch: 0.6 inch is 864, 0.4 is 576 and 0.1 is 144.
  EXPECT_DOUBLE_EQ(sheet.Print().marginTop, 864);
  EXPECT_DOUBLE_EQ(sheet.Print().marginLeft, 576);
  EXPECT_DOUBLE_EQ(sheet.Print().marginRight, 144);
  EXPECT_DOUBLE_EQ(sheet.Print().marginBottom, 576);
  EXPECT_FALSE(sheet.Print().columnHeaders);
  EXPECT_FALSE(sheet.Print().rowHeaders);
  EXPECT_FALSE(sheet.Print().pageBorder);
}

TEST_F(BillPrintTest, AVoucherWithoutLinesShowsItsHeaderAndZeroTotals) {
  ASSERT_TRUE(ModBill::SetBillPrintData(sheet, MakeBill({}), QStringLiteral("记  账  凭  证")));
  EXPECT_EQ(sheet.RowCount(), 24);
  EXPECT_EQ(sheet.Text(5, 10), QStringLiteral("凭证号： 007--1/1"));
  // A total of zero is printed as 0.00, unlike a line's amount of 0, which leaves its cell empty.
  // Only a missing voucher leaves the totals empty.
  EXPECT_EQ(sheet.Text(18, 9), QStringLiteral("0.00"));
  EXPECT_EQ(sheet.Text(18, 11), QStringLiteral("0.00"));
  EXPECT_EQ(sheet.Text(8, 1), QString());
}

TEST_F(BillPrintTest, WithoutATitleTheVoucherIsTitledByItsType) {
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_BillType=1")), 1);
  ClsBillMaster bill = NumberedBill(6);
  bill.BillType = 2;
  // Four digits go past the padding to three, so the number must come out whole.
  bill.no = 1234;
  ASSERT_TRUE(ModBill::SetBillPrintData(sheet, bill));
  EXPECT_EQ(sheet.Text(1, 5), QStringLiteral("付  款  凭  证"));
  // Row 25 is the first row of page 2 and row 29 its fifth, so the title taken from the type is
  // repeated on each page.
  EXPECT_EQ(sheet.Text(25, 5), QStringLiteral("付  款  凭  证"));
  EXPECT_EQ(sheet.Text(29, 10), QStringLiteral("凭证号： 1234--2/2"));
}

// A stored voucher whose lines name items: an eight-digit account and two receivables of two
// parties on the same account.
class BillPrintStoredTest : public BillPrintTest {
 protected:
  // Adds the names that the lines refer to before storing voucher 12. Account 55010401 lies below
  // 550104 and gives the tests a third level; 550 serves the split that begins with three digits.
  void SetUp() override {
    BillPrintTest::SetUp();
    for (const QString& sql : {
             QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name) VALUES ('550', '费用'), ('55010401', '管理人员')"),
             QStringLiteral("INSERT INTO TBL_Clerk (CLK_Id, CLK_Name) VALUES ('K1', '赵六')"),
             QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C1', '甲公司'), ('C2', '乙公司')"),
             QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D1', '财务部')"),
             QStringLiteral("INSERT INTO TBL_Project (PRJ_Id, PRJ_Name) VALUES ('P1', '一号工程')")}) {
      ASSERT_GE(Database::ExecuteSql(sql), 0) << sql.toStdString();
    }
    ClsBillMaster bill = MakeBill({{"工资", "55010401", 300, 0}, {"收款", "1131", 0, 100}, {"收款", "1131", 0, 200}});
    // Leaves two of the three signers empty, so the footer tests can show what is printed around a
    // missing name.
    bill.Checked.clear();
    bill.Post.clear();
    // The lines are held by shared pointers, so setting items here changes the voucher's own
    // lines; it has to happen before InsertBill writes them.
    const auto& lines = bill.BillDetail();
    lines[0]->SetClerkID(QStringLiteral("K1"));
    lines[0]->SetDepartmentID(QStringLiteral("D1"));
    lines[0]->SetProjectID(QStringLiteral("P1"));
    lines[1]->SetCustomerID(QStringLiteral("C1"));
    lines[2]->SetCustomerID(QStringLiteral("C2"));
    lines[2]->SetProjectID(QStringLiteral("P1"));
    ASSERT_TRUE(ModBill::InsertBill(bill));
  }
  // A failed assertion in here leaves only this helper; the calling test carries on.
  static void SetLevels(const char* levels) {
    ASSERT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccLen=?"),
                                   {QString::fromUtf8(levels)}),
              1);
  }
};

TEST_F(BillPrintStoredTest, TheEditorNamesEveryLevelAsTheSetCutsCodesAndEachLinesOwnItems) {
  // The level lengths add up to the prefixes that are looked up. 4,2,2,2 reads 55010401 as 5501,
  // 550104 and 55010401; 3,3,2,2 begins with 550 instead; 4,4 goes from 5501 straight to the full
  // code. 1131 is one level under a first length of 4, but under 3 it becomes 113 and then 1131.
  const struct {
    const char* levels;
    const char* wages;
    const char* receivable;
  } cases[] = {
      {"4,2,2,2", "营业费用-----工资及福利费-----管理人员", "应收账款"},
      {"3,3,2,2", "费用-----工资及福利费-----管理人员", "113-----应收账款"},  // no account 113: its code stands
      {"4,4", "营业费用-----管理人员", "应收账款"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levels);
    SetLevels(c.levels);
    ASSERT_TRUE(ModBill::SetBillPrintData(sheet, 12, QStringLiteral("记  账  凭  证")));
    const QString receivable = QString::fromUtf8(c.receivable);
    // Clerk, party, department and project, each only when the line names one.
    EXPECT_EQ(sheet.Text(8, 3), QString::fromUtf8(c.wages) + QStringLiteral("-----赵六-----财务部-----一号工程"));
    // Loading sorts the larger credit first, so the line of 200, stored last, is on row 10 and the
    // line of 100 on row 12.
    EXPECT_EQ(sheet.Text(10, 3), receivable + QStringLiteral("-----乙公司-----一号工程"));
    EXPECT_EQ(sheet.Text(12, 3), receivable + QStringLiteral("-----甲公司"));
  }
  // The stored voucher, not one as a window may show it typed.
  EXPECT_EQ(sheet.Text(10, 11), QStringLiteral("200.00"));
  // The blanks after the signers are a fixed 27, 27 and 21, as for the voucher with all names
  // filled, so an empty name moves what follows to the left.
  EXPECT_EQ(sheet.Text(20, 1), QStringLiteral("      审核: ") + QString(27, QLatin1Char(' ')) + QStringLiteral(" 记账: ") +
                                   QString(27, QLatin1Char(' ')) + QStringLiteral(" 制表: 张三") +
                                   QString(21, QLatin1Char(' ')));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(BillPrintStoredTest, TheListPrintsVouchersOnOnSheetWithRunningSumsAndItsOwnAccountText) {
  // 收-1 of twelve lines (id 20), the voucher above (12), an id with no voucher, 付-2 of one line (21).
  ClsBillMaster twelve = NumberedBill(12);
  twelve.MasterId = 20;
  twelve.BillType = 1;
  twelve.no = 1;
  // The lines have to carry the new id too, as NumberedBill leaves it unset.
  for (const auto& line : twelve.BillDetail()) line->SetMasterId(20);
  ASSERT_TRUE(ModBill::InsertBill(twelve));
  ClsBillMaster one = MakeBill({{"提现", "1001", 5, 0}});
  one.MasterId = 21;
  one.BillType = 2;
  one.no = 2;
  one.Post.clear();
  // Drops the line MakeBill made, which carries id 12, in favour of one that carries 21.
  one.SetBillDetail({});
  auto line = std::make_shared<ClsBillDetail>();
  line->SetMasterId(21);
  line->SetExplanation(QStringLiteral("提现"));
  line->SetAccountCode(QStringLiteral("1001"));
  line->SetDebitAmount(5);
  one.AddBillDetail(line);
  ASSERT_TRUE(ModBill::InsertBill(one));

  ASSERT_TRUE(ModBill::SetBillListPrintData(sheet, {{20, QStringLiteral("收  款  凭  证")},
                                                    {12, QStringLiteral("记  账  凭  证")},
                                                    {77, QStringLiteral("记  账  凭  证")},
                                                    {21, QStringLiteral("付  款  凭  证")}}));
  // Twelve lines take 3 pages and the two short vouchers one each; id 77 is not stored and adds no
  // page.
  ASSERT_EQ(sheet.RowCount(), 5 * 24);
  // Totals run on through a voucher, where the editor's print gives each page but the last its own
  // sum. Page 1 has 11 + 9 + 7 + 5 + 3 = 35; page 2 adds 1 for 36 and has credits of 12 + 10 + 8 +
  // 6 = 36; page 3 adds 4 + 2 for 42. The next voucher starts from zero.
  const struct {
    const char* title;
    const char* number;
    const char* debitTotal;
    const char* creditTotal;
    // Goes by the page's place in the whole print, not in its voucher: page 3 ends the first
    // voucher but is cut, since page 4 shares its sheet.
    bool cut;
  } pages[] = {
      // Stored debits first, larger first: 11, 9, 7, 5, 3 | 1, credits 12, 10, 8, 6 | 4, 2.
      {"收  款  凭  证", "凭证号： 001--1/3", "35.00", "0.00", true},
      {"收  款  凭  证", "凭证号： 001--2/3", "36.00", "36.00", false},  // lines 1 to 10
      {"收  款  凭  证", "凭证号： 001--3/3", "36.00", "42.00", true},
      {"记  账  凭  证", "凭证号： 007--1/1", "300.00", "300.00", false},
      {"付  款  凭  证", "凭证号： 002--1/1", "5.00", "0.00", false},  // the sheet's last page
  };
  for (int page = 1; page <= 5; ++page) {
    SCOPED_TRACE(page);
    const auto& p = pages[page - 1];
    EXPECT_EQ(At(page, 1, 5), QString::fromUtf8(p.title));
    EXPECT_EQ(At(page, 5, 10), QString::fromUtf8(p.number));
    EXPECT_EQ(At(page, 18, 9), QString::fromUtf8(p.debitTotal));
    EXPECT_EQ(At(page, 18, 11), QString::fromUtf8(p.creditTotal));
    EXPECT_EQ(At(page, 24, 1), p.cut ? kCut : QString());
  }
  std::vector<int> breaks;
  for (int row = 1; row <= sheet.RowCount(); ++row)
    if (sheet.PageBreakBefore(row)) breaks.push_back(row);
  // The breaks fall before pages 3 and 5. Page 4 starts a new voucher without one, so vouchers can
  // share a printed sheet.
  EXPECT_EQ(breaks, (std::vector<int>{49, 97}));

  // The first level's name and the line account's own; no item names.
  EXPECT_EQ(At(4, 8, 3), QStringLiteral("营业费用-----管理人员"));
  EXPECT_EQ(At(4, 10, 3), QStringLiteral("应收账款"));
  EXPECT_EQ(At(5, 8, 3), QStringLiteral("现金"));
  // The list's footer has its own spacing, two leading blanks and then 34, 28 and 27, so it cannot
  // be compared with the editor's text.
  EXPECT_EQ(At(4, 20, 1), QStringLiteral("  审核: ") + QString(34, QLatin1Char(' ')) + QStringLiteral(" 记账: ") +
                              QString(28, QLatin1Char(' ')) + QStringLiteral(" 制表: 张三") +
                              QString(27, QLatin1Char(' ')));
}

TEST_F(BillPrintStoredTest, AListWithoutAStoredVoucherIsOneBareLayoutPage) {
  // With no page to print, the result is the same bare layout as for a missing voucher, and the
  // title given with the id is not used.
  ASSERT_TRUE(ModBill::SetBillListPrintData(sheet, {{77, QStringLiteral("记  账  凭  证")}}));
  EXPECT_EQ(sheet.RowCount(), 24);
  EXPECT_EQ(sheet.Text(1, 5), QString());
  EXPECT_EQ(sheet.Text(7, 1), QStringLiteral("摘    要"));
}

TEST_F(BillPrintTest, AVoucherBeyondThirteenHundredSixtyFivePagesPrintsEveryPage) {
  // 1,365 pages take 32,760 rows, the last whole page count below the 16-bit limit of 32,767;
  // 1,366 pages take 32,784. The extra line, number 6,831, opens page 1,367, so rows past that
  // limit are filled and read back.
  const ClsBillMaster bill = NumberedBill(5 * 1366 + 1);
  ASSERT_TRUE(ModBill::SetBillPrintData(sheet, bill, QStringLiteral("记  账  凭  证")));
  ASSERT_EQ(sheet.RowCount(), 24 * 1367);
  EXPECT_EQ(At(1367, 5, 10), QStringLiteral("凭证号： 007--1367/1367"));
  EXPECT_EQ(At(1367, 8, 1), QStringLiteral("第6831行"));
  // Page 1,366 is even, so it has no cut line and the break comes before the row after it.
  EXPECT_EQ(At(1366, 24, 1), QString());
  EXPECT_TRUE(sheet.PageBreakBefore(1366 * 24 + 1));
}

}  // namespace
