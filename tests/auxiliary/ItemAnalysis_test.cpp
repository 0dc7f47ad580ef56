// Per-item totals of one account's voucher lines: which lines count (the account itself, the days
// of the range, the voucher state, lines carrying an item), the names from each dimension's own
// table, and the export headings of each dimension.

#include <gtest/gtest.h>

#include "auxiliary/Dimensions.h"
#include "auxiliary/ItemAnalysis.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "support/AppTestFolder.h"

namespace {

using namespace Auxiliary;

struct Row {
  QString id;
  QString name;
  double debit;
  double credit;
};

class ItemAnalysisTest : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    OpenSet(QStringLiteral("分析"), 2009);
    ASSERT_TRUE(Database::ExecuteBatch({
        QStringLiteral("DELETE FROM TBL_BillMaster"),
        QStringLiteral("DELETE FROM tbl_Customer"),
        QStringLiteral("DELETE FROM TBL_Department"),
        QStringLiteral("DELETE FROM TBL_Clerk"),
        QStringLiteral("DELETE FROM TBL_Project"),
    })) << Database::LastError().toStdString();
  }

  // Each dimension's table knows "A1" and "O'Neil"; "GONE" is named nowhere.
  static void Masters() {
    for (const Dimension& d : kDimensions) {
      const QString sql = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                              .arg(QLatin1String(d.masterTable), QLatin1String(d.idColumn), QLatin1String(d.nameColumn));
      ASSERT_TRUE(Database::ExecuteBatch({
          {sql, {QStringLiteral("A1"), QString::fromUtf16(d.label) + QStringLiteral("甲")}},
          {sql, {QStringLiteral("O'Neil"), QString::fromUtf16(d.label) + QStringLiteral("乙")}},
      })) << Database::LastError().toStdString();
    }
  }

  // A voucher of `date` in `status` with one line: account, amounts and the item in `column`
  // (no item: a NULL id when `item` is null).
  void Line(const QString& date, int status, const QString& account, double debit, double credit,
            const char* column, const QString& item) {
    ++lastId_;
    const DbValue id = item.isNull() ? DbValue::Null() : DbValue(item);
    ASSERT_TRUE(Database::ExecuteBatch({
        {QStringLiteral("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_No, VCH_EnterDate, VCH_Status) VALUES (?, ?, ?, ?)"),
         {lastId_, lastId_, date, status}},
        {QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_AccountCode, DTL_DebitAmount, DTL_CreditAmount, %1) "
                        "VALUES (?, ?, ?, ?, ?)")
             .arg(QLatin1String(column)),
         {lastId_, account, debit, credit, id}},
    })) << Database::LastError().toStdString();
  }

  static std::vector<Row> Read(const QString& type, int billStatus, const char* first = "2009-03-01",
                               const char* last = "2009-03-31") {
    const auto items = ReadItemTotals({type, QStringLiteral("1131"), QDate::fromString(QLatin1String(first), Qt::ISODate),
                                       QDate::fromString(QLatin1String(last), Qt::ISODate), billStatus});
    EXPECT_TRUE(items) << Database::LastError().toStdString();
    std::vector<Row> rows;
    if (items)
      for (const ItemTotal& t : *items) rows.push_back({t.id, t.name, t.debit, t.credit});
    return rows;
  }

  int lastId_ = 0;
};

// Every dimension reads its own line column and names its items from its own table; an item whose
// master row is gone keeps its row with an empty name; an id with an apostrophe is just an id.
TEST_F(ItemAnalysisTest, EachDimensionSumsItsItemsAndNamesThemFromItsTable) {
  Masters();
  for (const Dimension& d : kDimensions) {
    SCOPED_TRACE(d.code);
    ASSERT_TRUE(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_BillMaster")) >= 0);
    const QString label = QString::fromUtf16(d.label);
    Line(QStringLiteral("2009-03-05"), 2, QStringLiteral("1131"), 100, 0, d.lineColumn, QStringLiteral("O'Neil"));
    Line(QStringLiteral("2009-03-06"), 2, QStringLiteral("1131"), 0.1, 30, d.lineColumn, QStringLiteral("O'Neil"));
    Line(QStringLiteral("2009-03-07"), 2, QStringLiteral("1131"), 0.2, 0, d.lineColumn, QStringLiteral("O'Neil"));
    Line(QStringLiteral("2009-03-05"), 2, QStringLiteral("1131"), 0, 40, d.lineColumn, QStringLiteral("GONE"));
    Line(QStringLiteral("2009-03-05"), 2, QStringLiteral("1131"), 0, 0, d.lineColumn, QStringLiteral("A1"));
    // Not counted: no item, a sub-account, another account.
    Line(QStringLiteral("2009-03-05"), 2, QStringLiteral("1131"), 7, 0, d.lineColumn, QStringLiteral(""));
    Line(QStringLiteral("2009-03-05"), 2, QStringLiteral("1131"), 7, 0, d.lineColumn, QString());
    Line(QStringLiteral("2009-03-05"), 2, QStringLiteral("113101"), 7, 0, d.lineColumn, QStringLiteral("A1"));
    Line(QStringLiteral("2009-03-05"), 2, QStringLiteral("2121"), 7, 0, d.lineColumn, QStringLiteral("A1"));
    // Another dimension's item on the account does not give this dimension a row.
    const char* other = d.number == 1 ? "DTL_ProjectID" : "DTL_CustomerID";
    Line(QStringLiteral("2009-03-05"), 2, QStringLiteral("1131"), 9, 0, other, QStringLiteral("A1"));
    Line(QStringLiteral("2009-03-05"), 2, QStringLiteral("1131"), 9, 0, other, QStringLiteral("OTHER"));

    const auto rows = Read(QLatin1String(d.code), 2);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, QStringLiteral("A1"));
    EXPECT_EQ(rows[0].name, label + QStringLiteral("甲"));
    EXPECT_EQ(rows[0].debit, 0.0);
    EXPECT_EQ(rows[0].credit, 0.0);
    EXPECT_EQ(rows[1].id, QStringLiteral("GONE"));
    EXPECT_EQ(rows[1].name, QString());
    EXPECT_EQ(rows[1].credit, 40.0);
    EXPECT_EQ(rows[2].id, QStringLiteral("O'Neil"));
    EXPECT_EQ(rows[2].name, label + QStringLiteral("乙"));
    EXPECT_EQ(rows[2].debit, 100.3);  // rounded to the cent: 100 + 0.1 + 0.2 compares as written
    EXPECT_EQ(rows[2].credit, 30.0);
  }
}

// Both days of the range count, whatever the time of day a voucher date carries; posted only
// (status 2) or every state (any other value).
TEST_F(ItemAnalysisTest, RangeIsInclusiveAndStatusChoosesPostedOrAll) {
  Masters();
  const char* column = "DTL_CustomerID";
  const QString a1 = QStringLiteral("A1");
  Line(QStringLiteral("2009-02-28"), 2, QStringLiteral("1131"), 1, 0, column, a1);
  Line(QStringLiteral("2009-03-01"), 2, QStringLiteral("1131"), 10, 0, column, a1);
  Line(QStringLiteral("2009-03-15"), 0, QStringLiteral("1131"), 100, 0, column, a1);
  Line(QStringLiteral("2009-03-20"), 1, QStringLiteral("1131"), 1000, 0, column, a1);
  Line(QStringLiteral("2009-03-31 17:45:00"), 2, QStringLiteral("1131"), 0, 20, column, a1);
  Line(QStringLiteral("2009-04-01"), 2, QStringLiteral("1131"), 0, 2, column, a1);

  const struct {
    int billStatus;
    const char* first;
    const char* last;
    double debit;
    double credit;
  } cases[] = {
      {2, "2009-03-01", "2009-03-31", 10, 20},
      {0, "2009-03-01", "2009-03-31", 1110, 20},
      {1, "2009-03-01", "2009-03-31", 1110, 20},
      {3, "2009-03-01", "2009-03-31", 1110, 20},
      {2, "2009-02-28", "2009-04-01", 11, 22},
      {0, "2009-03-15", "2009-03-15", 100, 0},
      {2, "2009-03-31", "2009-03-31", 0, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.billStatus << ' ' << c.first << ".." << c.last);
    const auto rows = Read(QStringLiteral("WL"), c.billStatus, c.first, c.last);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].debit, c.debit);
    EXPECT_EQ(rows[0].credit, c.credit);
  }
  EXPECT_TRUE(Read(QStringLiteral("WL"), 2, "2009-05-01", "2009-05-31").empty());
}

TEST_F(ItemAnalysisTest, UnknownDimensionGivesNoRows) {
  Masters();
  Line(QStringLiteral("2009-03-05"), 2, QStringLiteral("1131"), 5, 0, "DTL_CustomerID", QStringLiteral("A1"));
  for (const char* code : {"", "wl", "XX"}) EXPECT_TRUE(Read(QLatin1String(code), 2).empty()) << code;
}

TEST(ItemAnalysisTexts, ExportHeadsEachDimensionWithItsOwnColumns) {
  const struct {
    const char* code;
    const char16_t* header;
  } cases[] = {
      {"WL", u"1:往来编号,1:往来名称,1:借方金额,1:贷方金额"},
      {"BM", u"1:部门编号,1:部门名称,1:借方金额,1:贷方金额"},
      {"ZY", u"1:职员编号,1:职员名称,1:借方金额,1:贷方金额"},
      {"XM", u"1:项目编号,1:项目名称,1:借方金额,1:贷方金额"},
  };
  for (const auto& c : cases) {
    const Dimension* d = DimensionByCode(QLatin1String(c.code));
    ASSERT_NE(d, nullptr) << c.code;
    EXPECT_EQ(ExportHeader(*d), QStringList{QString::fromUtf16(c.header)}) << c.code;
  }
}

TEST(ItemAnalysisTexts, RangeCaptionUsesTheLongDash) {
  EXPECT_EQ(RangeCaption(QDate(2009, 3, 1), QDate(2009, 3, 31)), QStringLiteral("会计期间：2009-03-01—2009-03-31"));
}

}  // namespace
