// The voucher list's store: every line keeps its own texts, however often a text recurs and
// however many others come between, and the list shows them so.

#include <gtest/gtest.h>

#include "report/GridModel.h"
#include "vouchers/BillListRows.h"
#include "vouchers/BillQuery.h"
#include "vouchers/BillResultGrid.h"
#include "vouchers/VoucherFixture.h"

namespace {

// 6,000 one-line vouchers 收-1 .. 收-6000 written straight into the year file. Voucher i explains
// its line "摘要<i mod 5000>" and names customer "C<i*13 mod 700>": each explanation comes back
// after 5,000 others, each customer after a few dozen, and many texts share a hash's low bits.
class BillListRowsTest : public VoucherFixture {
 protected:
  static constexpr int kVouchers = 6000;

  void SetUp() override {
    VoucherFixture::SetUp();
    Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                        "INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_BillType, VCH_No, VCH_EnterDate, VCH_Enter) "
                        "SELECT i, 1, i, '2009-01-05', 'admin' FROM n"),
         {kVouchers});
    Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                        "INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_Explanation, DTL_AccountCode, DTL_DebitAmount, "
                        "DTL_CustomerID) SELECT i, '摘要' || (i % 5000), '1001', i, 'C' || (i * 13 % 700) FROM n"),
         {kVouchers});
  }
  static QString Explanation(qint64 id) { return QStringLiteral("摘要") + QString::number(id % 5000); }
  static QString Customer(qint64 id) { return QStringLiteral("C") + QString::number(id * 13 % 700); }
};

TEST_F(BillListRowsTest, EveryLineKeepsItsOwnTexts) {
  const BillQuery::QueryResult result = BillQuery::Run({});
  ASSERT_FALSE(result.Failed()) << result.error.toStdString();
  const BillListRows& rows = *result.rows;
  ASSERT_EQ(rows.RecordCount(), kVouchers);
  int wrong = 0;
  for (int record = 0; record < rows.RecordCount(); ++record) {
    const qint64 id = rows.Value(record, QStringLiteral("DTL_MasterId")).ToInt64();
    EXPECT_EQ(id, record + 1);
    const bool right = rows.Value(record, QStringLiteral("DTL_Explanation")).ToString() == Explanation(id) &&
                       rows.Value(record, QStringLiteral("dtl_customerid")).ToString() == Customer(id) &&
                       rows.Value(record, QStringLiteral("VCH_No")).ToString() == QString::number(id);
    if (!right && ++wrong <= 5) ADD_FAILURE() << "voucher " << id;
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(BillListRowsTest, TheListShowsEachLinesOwnTexts) {
  const BillQuery::QueryResult result = BillQuery::Run({});
  ASSERT_FALSE(result.Failed()) << result.error.toStdString();
  GridModel grid;
  ASSERT_EQ(BillResultGrid::Fill(grid, *result.rows), kVouchers);
  for (int row : {1, 4095, 4097, 5000, 5001, 6000}) {
    EXPECT_EQ(grid.Text(row, BillResultGrid::kColExplanation), Explanation(row)) << row;
    EXPECT_EQ(grid.Text(row, BillResultGrid::kColCustomer), Customer(row)) << row;
    EXPECT_EQ(grid.Text(row, BillResultGrid::kColNo), QString::number(row)) << row;
    EXPECT_EQ(grid.Text(row, BillResultGrid::kColMasterId), QString::number(row)) << row;
  }
}

}  // namespace
