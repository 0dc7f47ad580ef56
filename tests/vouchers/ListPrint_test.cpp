// The list's direct print: one job per listed voucher, titled by its type, and a message that says
// what went to the printer, where it stopped and why.

#include <gtest/gtest.h>

#include "VoucherFixture.h"
#include "report/GridModel.h"
#include "vouchers/BillQuery.h"
#include "vouchers/BillResultGrid.h"
#include "vouchers/BillStore.h"
#include "vouchers/ListPrint.h"

namespace {

// The tests share these three stored vouchers. Listed() turns them into the argument PrintEach
// takes, and TitleOf() reads a voucher's type back from the sheet it was laid out on.
class ListPrintTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    // 收-1 of March with six lines (two pages would not matter: it is one job), 付-1, 转-1.
    std::vector<LineSpec> six;
    // Each pass adds a balanced pair, so the voucher comes to 30 on both sides.
    for (int k = 0; k < 3; ++k) {
      six.push_back({.explanation = QStringLiteral("收款"), .account = QStringLiteral("1002"), .debit = 10});
      six.push_back({.explanation = QStringLiteral("收款"), .account = QStringLiteral("1131"), .credit = 10});
    }
    ASSERT_TRUE(ModBill::InsertBill(Voucher(1, kReceipt, 1, QDate(2009, 3, 2), six)));
    ASSERT_TRUE(ModBill::InsertBill(Voucher(2, kPayment, 1, QDate(2009, 3, 3))));
    ASSERT_TRUE(ModBill::InsertBill(Voucher(3, kTransfer, 1, QDate(2009, 3, 4))));
  }

  // Takes the vouchers through the query and the grid rather than building them by hand. Nothing
  // here ticks a row, yet the tests count on getting all three back.
  std::vector<BillResultGrid::ListedVoucher> Listed() {
    GridModel list;
    BillResultGrid::SetUp(list);
    const BillQuery::QueryResult result = BillQuery::Run({});
    EXPECT_FALSE(result.Failed()) << result.error.toStdString();
    // EXPECT_FALSE records the failure but does not leave the function, so this return is what
    // keeps the missing rows from being dereferenced below.
    if (result.Failed()) return {};
    BillResultGrid::Fill(list, *result.rows);
    return BillResultGrid::TickedVouchers(list);
  }

  // The voucher title the sheet was laid out with.
  static QString TitleOf(const GridModel& sheet) {
    // Grid rows and columns count from 1. The first cell with the matching ending wins, and a
    // sheet without one gives an empty string.
    for (int row = 1; row <= sheet.RowCount(); ++row) {
      for (int col = 1; col <= sheet.ColumnCount(); ++col) {
        if (sheet.Text(row, col).endsWith(QStringLiteral("凭  证"))) return sheet.Text(row, col);
      }
    }
    return {};
  }
};

TEST_F(ListPrintTest, EveryVoucherIsAJobOfItsOwnOrThePrintStopsWhereThePrinterFailed) {
  const struct {
    int failAt;  // the job the printer refuses (1-based); 0 for none
    const char* message;
    int jobs;
  } cases[] = {
      {0, "打印结束，共打印3张凭证。", 3},
      {2, "打印中止：已打印1张凭证，2009-03期间的付-1凭证打印失败（缺纸），其后1张凭证未打印。", 2},
      {3, "打印中止：已打印2张凭证，2009-03期间的转-1凭证打印失败（缺纸）。", 3},
  };
  const std::vector<BillResultGrid::ListedVoucher> listed = Listed();
  ASSERT_EQ(listed.size(), 3u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failAt);
    GridModel sheet;
    QStringList titles;
    const ListPrint::Result result = ListPrint::PrintEach(listed, sheet, [&](const GridModel& printed) {
      titles << TitleOf(printed);
      // The title is appended first, so the list's size is the 1-based number of the current job;
      // a failAt of 0 therefore never matches.
      return titles.size() == c.failAt ? ListPrint::SheetOutcome{false, QStringLiteral("缺纸")}
                                       : ListPrint::SheetOutcome{true, {}};
    });
    EXPECT_EQ(result.message.toStdString(), c.message);
    EXPECT_EQ(result.failed, c.failAt != 0);
    // The refused job had already reached the callback, so it counts: with failAt 2 there are two
    // titles but only one voucher reported as printed.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("收凭  证"), QStringLiteral("付凭  证"), QStringLiteral("转凭  证")})
                          .mid(0, c.jobs));
  }
}

TEST_F(ListPrintTest, AVoucherDeletedSinceTheListWasFilledIsNotPrintedAsABlankPage) {
  const std::vector<BillResultGrid::ListedVoucher> listed = Listed();
  // Deleted after Listed() has taken its copy, so the list still names voucher 1 and PrintEach
  // finds out only when it comes to lay it out.
  Exec(QStringLiteral("DELETE FROM TBL_BillMaster WHERE VCH_MasterId = 1"));
  GridModel sheet;
  int jobs = 0;
  const ListPrint::Result result = ListPrint::PrintEach(listed, sheet, [&](const GridModel&) {
    ++jobs;
    return ListPrint::SheetOutcome{true, {}};
  });
  // The stop comes before the callback is called at all, and the two vouchers behind the missing
  // one are reported as not printed.
  EXPECT_EQ(jobs, 0);
  EXPECT_EQ(result.message,
            QStringLiteral("打印中止：已打印0张凭证，2009-03期间的收-1凭证打印失败（该凭证不存在，可能已被删除），其后2张凭证未打印。"));
}

}  // namespace
