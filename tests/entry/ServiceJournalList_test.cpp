// The business journal list without its window: the months and businesses it offers, one month
// of the fiscal year's records (of one business when asked, by its name as stored), the line texts,
// the grid banded by record, and the refusal of a record in a closed month.

#include <gtest/gtest.h>

#include <vector>

#include "data/Database.h"
#include "entry/Service.h"
#include "entry/ServiceJournalList.h"
#include "report/GridModel.h"
#include "support/TempProgramFolder.h"

namespace {

namespace List = ServiceJournalList;
using Grid::CellRange;

class ServiceJournalListTest : public TempProgramFolder {
 protected:
  // Not done in SetUp, because the tests need sets with different start dates and closed months.
  // Each test calls this itself before it touches the database.
  void Open(const SetState& state = SetState{}) {
    ASSERT_TRUE(OpenDemoSet(state));
    prompter.Clear();
  }
  // A failed statement is printed with the database's own error, since the tests build their data
  // through here.
  static void Exec(const QString& sql, const DbParams& params = {}) {
    ASSERT_GE(Database::ExecuteSql(sql, params), 0) << Database::LastError().toStdString() << " " << sql.toStdString();
  }
  // A record with lines "account:side:display:amount[:front[:after]]".
  static void Record(int id, const QString& date, const QString& exp, const QStringList& lines) {
    Exec(QStringLiteral("INSERT INTO TBL_ServiceMaster (SVM_MasterId, SVM_BillType, SVM_EnterDate, SVM_Exp) "
                        "VALUES (?, 1, ?, ?)"),
         {id, date, exp});
    // "1002:1:1:995:收到:存入" becomes a debit of 995 and a credit of 0, with 收到 before and 存入 after
    // the account name. Side 1 is debit, anything else goes to the credit column. The texts must
    // not contain a colon.
    for (const QString& spec : lines) {
      const QStringList p = spec.split(QLatin1Char(':'));
      const double amount = p[3].toDouble();
      const bool debit = p[1] == QLatin1String("1");
      Exec(QStringLiteral("INSERT INTO TBL_ServiceDetail (SVD_MasterId, SVD_AccCode, SVD_SelectAccCode, SVD_AccJD, "
                          "SVD_IsDisplay, SVD_DebitAmount, SVD_CreditAmount, SVD_FrontDes, SVD_AfterDes) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {id, p[0], p[0], p[1].toInt(), p[2].toInt(), debit ? amount : 0.0, debit ? 0.0 : amount, p.value(4),
            p.value(5)});
    }
  }
  // A record without lines ends in a bare bar, so it can still be told from a record that is
  // absent.
  static QStringList Describe(const std::vector<List::Record>& records) {
    QStringList text;
    for (const List::Record& r : records) {
      text << QString::number(r.id) + QLatin1Char('|') + r.date.toString(Qt::ISODate) + QLatin1Char('|') + r.exp +
                  QLatin1Char('|') + r.lines.join(QLatin1Char('/'));
    }
    return text;
  }
  static QStringList Query(int month, const QString& service = List::kAllServices) {
    const auto records = List::Query(month, service);
    EXPECT_TRUE(records.has_value());
    // A failed query must not look like an empty month, so it gets a text that no record produces.
    return records ? Describe(*records) : QStringList{QStringLiteral("<failed>")};
  }
  // The grid's rows, every column, joined by "|".
  static QStringList Rows(const GridModel& grid) {
    // Grid rows and columns count from 1. Hidden columns are included, so the record number and
    // date behind each row are compared too.
    QStringList rows;
    for (int row = 1; row <= grid.RowCount(); ++row) {
      QStringList cells;
      for (int col = 1; col <= grid.ColumnCount(); ++col) cells << grid.Text(row, col);
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }
};

TEST_F(ServiceJournalListTest, MonthsRunFromTheStartMonthToTheCurrentPeriodAndNeverPastTwelve) {
  // The current period is the one after the last closed: with 4 closed and a start in March the
  // list is 3, 4, 5. With all twelve closed it stops at 12. Without a start date it begins in
  // January.
  const struct {
    const char* start;
    int closedThrough;
    std::vector<int> months;
  } cases[] = {
      {"2009-01-01", 0, {1}},
      {"2009-03-15", 4, {3, 4, 5}},
      {"2009-01-01", 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"", 1, {1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    SetState state;
    state.startDate = QString::fromLatin1(c.start);
    state.closedThrough = c.closedThrough;
    Open(state);
    EXPECT_EQ(List::Months(), c.months);
    // The next pass opens a set with another state, so this one's connection is closed first.
    Database::CloseConnection();
  }
}

TEST_F(ServiceJournalListTest, BusinessesFollowAllOfThemEachNameOnce) {
  Open();
  EXPECT_EQ(List::ServiceNames(), QStringList{List::kAllServices});
  // Inserted out of order, to show that the names come by business number: 0001 first, then 0002.
  // 0003 repeats the name of 0001 and adds no entry. The apostrophe checks that names get through
  // the SQL unharmed.
  for (const auto& [id, content] : {std::pair{"0002", "付'房租"}, {"0001", "收货款"}, {"0003", "收货款"}}) {
    ClsService service;
    service.ID = QString::fromLatin1(id);
    service.Content = QString::fromUtf8(content);
    service.BillType = 1;
    ASSERT_TRUE(ModService::InsertService(service));
  }
  EXPECT_EQ(List::ServiceNames(),
            (QStringList{List::kAllServices, QStringLiteral("收货款"), QStringLiteral("付'房租")}));
}

TEST_F(ServiceJournalListTest, LineTextsShowTheTypedAmountOnItsSide) {
  // The side picks the amount: with side 2, a debit of 9 is ignored and 25.5 is shown as 25.50.
  // Zero shows as .00 without a leading digit. Display 2 leaves out the amount together with the
  // gap before it, and so does side 0, even when both amounts are filled.
  const struct {
    const char* front;
    const char* name;
    const char* after;
    int display, side;
    double debit, credit;
    const char* text;
  } cases[] = {
      {"收到", "银行存款", "存入", 1, 1, 1234567.891, 0, "收到银行存款存入     1,234,567.89"},
      {"付给", "应付账款", "", 1, 2, 9, 25.5, "付给应付账款     25.50"},
      {"", "现金", "", 1, 1, 0, 0, "现金     .00"},
      {"冲减", "应收账款", "", 2, 2, 0, 1000, "冲减应收账款"},
      {"", "", "找不到的科目", 1, 0, 5, 5, "找不到的科目"},
      {"", "现金", "", 1, 1, -12.345, 0, "现金     -12.35"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(List::LineText(QString::fromUtf8(c.front), QString::fromUtf8(c.name), QString::fromUtf8(c.after),
                             c.display, c.side, c.debit, c.credit),
              QString::fromUtf8(c.text));
  }
}

TEST_F(ServiceJournalListTest, OneMonthOfTheFiscalYearOfOneBusinessOrAll) {
  Open();
  // The records are entered out of date order. Query sorts by date and then by number, so 2 comes
  // first and 1 goes before 3 on the same day.
  Record(1, QStringLiteral("2009-03-20"), QStringLiteral("收货款"),
         {QStringLiteral("1002:1:1:995:收到:存入"), QStringLiteral("5503:1:1:5:手续费"),
          QStringLiteral("1131:2:2:1000:冲减")});
  Record(2, QStringLiteral("2009-03-02"), QStringLiteral("付'房租"), {QStringLiteral("1001:2:1:300:付出")});
  Record(3, QStringLiteral("2009-03-20"), QStringLiteral("收货款"), {});
  // The same month of the year before, and the next month: neither is March of 2009.
  Record(4, QStringLiteral("2008-03-20"), QStringLiteral("收货款"), {QStringLiteral("1001:1:1:1")});
  Record(5, QStringLiteral("2009-04-01"), QStringLiteral("收货款"), {QStringLiteral("1001:1:1:1")});
  // 9999 is not in the chart. The line is kept with an empty account name, so only its own two
  // texts and the amount appear.
  Record(6, QStringLiteral("2009-03-31"), QStringLiteral("收货款"), {QStringLiteral("9999:1:1:7:前:后")});

  // Record 3 has no lines but is still listed here, unlike in the grid, where a row stands for a
  // line.
  EXPECT_EQ(Query(3), (QStringList{
                          QStringLiteral("2|2009-03-02|付'房租|付出现金     300.00"),
                          QStringLiteral("1|2009-03-20|收货款|收到银行存款存入     995.00/手续费财务费用     5.00/"
                                         "冲减应收账款"),
                          QStringLiteral("3|2009-03-20|收货款|"),
                          QStringLiteral("6|2009-03-31|收货款|前后     7.00"),
                      }));
  EXPECT_EQ(Query(3, QStringLiteral("付'房租")), QStringList{QStringLiteral("2|2009-03-02|付'房租|付出现金     300.00")});
  // The name as stored, compared as the box offers it: no pattern, no part of a name.
  EXPECT_EQ(Query(3, QStringLiteral("收货%")), QStringList{});
  // Records 1, 3 and 6. The ones of 2008 and of April carry the same name but fall outside the
  // month.
  EXPECT_EQ(Query(3, QStringLiteral("收货款")).size(), 3);
  EXPECT_EQ(Query(4), (QStringList{QStringLiteral("5|2009-04-01|收货款|现金     1.00")}));
  // An empty month is a successful query with no records, not a failure.
  EXPECT_EQ(Query(1), QStringList{});
}

TEST_F(ServiceJournalListTest, TheGridShowsOneRowPerLineBandedByRecord) {
  Open();
  Record(1, QStringLiteral("2009-01-03"), QStringLiteral("甲"), {QStringLiteral("1001:1:1:1"), QStringLiteral("1002:2:2:1")});
  Record(2, QStringLiteral("2009-01-04"), QStringLiteral("乙"),
         {QStringLiteral("1001:1:1:2"), QStringLiteral("1002:2:1:1"), QStringLiteral("1131:2:2:1")});
  Record(3, QStringLiteral("2009-01-05"), QStringLiteral("丙"), {});
  Record(4, QStringLiteral("2009-01-06"), QStringLiteral("丁"), {QStringLiteral("1001:1:1:4")});
  Record(5, QStringLiteral("2009-01-07"), QStringLiteral("戊"), {QStringLiteral("1001:1:1:5")});

  GridModel grid;
  List::Prepare(grid);
  // Rows of an earlier, longer list go, with their colours.
  ASSERT_TRUE(List::Load(grid, 1, List::kAllServices));
  ASSERT_TRUE(List::Load(grid, 1, QStringLiteral("乙")));
  ASSERT_TRUE(List::Load(grid, 1, List::kAllServices));
  // Date and business stand on a record's first line only, while the hidden last two columns
  // repeat the number and date on every line, so any row leads back to its record. Record 3 has no
  // lines and therefore no row. The two voucher columns between them stay empty.
  EXPECT_EQ(Rows(grid), (QStringList{
                            QStringLiteral("2009-01-03|甲|现金     1.00|||1|2009-01-03"),
                            QStringLiteral("||银行存款|||1|2009-01-03"),
                            QStringLiteral("2009-01-04|乙|现金     2.00|||2|2009-01-04"),
                            QStringLiteral("||银行存款     1.00|||2|2009-01-04"),
                            QStringLiteral("||应收账款|||2|2009-01-04"),
                            QStringLiteral("2009-01-06|丁|现金     4.00|||4|2009-01-06"),
                            QStringLiteral("2009-01-07|戊|现金     5.00|||5|2009-01-07"),
                        }));
  EXPECT_EQ(grid.HeaderText(1, List::kColVoucherNo), QStringLiteral("凭证号"));
  EXPECT_TRUE(grid.IsColumnHidden(List::kColMasterId));
  EXPECT_TRUE(grid.IsColumnHidden(List::kColHideDate));
  EXPECT_FALSE(grid.IsColumnHidden(List::kColVoucherStatus));

  // Records 2 and 4 (丙, which has no lines, counts) are banded in columns 1 to 3, each line with a
  // top edge of the band's colour; every line has a right edge on columns 1 to 3.
  const std::vector<bool> banded{false, false, true, true, true, true, false};
  for (int row = 1; row <= grid.RowCount(); ++row) {
    // The bands cover the columns up to the text. The voucher and hidden columns stay plain, but
    // they are locked like all the others.
    for (int col = 1; col <= List::kColHideDate; ++col) {
      SCOPED_TRACE(testing::Message() << row << "," << col);
      const Grid::CellStyle& style = grid.Style(row, col);
      const bool band = banded[row - 1] && col <= List::kColText;
      EXPECT_TRUE(style.locked);
      EXPECT_EQ(style.hasBackColor, band);
      const Grid::BorderLine bandEdge{Grid::LineStyle::Solid, List::kBandColor};
      if (band) {
        EXPECT_EQ(style.backColor, List::kBandColor);
      }
      // A row without a band must have no top edge at all, which also catches edges left from the
      // earlier loads.
      EXPECT_EQ(style.borders.top, band ? bandEdge : Grid::BorderLine{});
      EXPECT_EQ(style.borders.right.style, col <= List::kColText ? Grid::LineStyle::Solid : Grid::LineStyle::None);
    }
  }

  // A month without records leaves no row.
  ASSERT_TRUE(List::Load(grid, 2, List::kAllServices));
  EXPECT_EQ(grid.RowCount(), 0);
  EXPECT_TRUE(prompter.Texts().isEmpty());

  // A journal that cannot be read is said so, and shows nothing.
  Exec(QStringLiteral("DROP TABLE TBL_ServiceDetail"));
  EXPECT_FALSE(List::Load(grid, 1, List::kAllServices));
  EXPECT_EQ(grid.RowCount(), 0);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
}

TEST_F(ServiceJournalListTest, ARecordOfAClosedMonthIsNotOpenedForAChange) {
  SetState state;
  // Period 4 is then the current one. The first day of April and the last day of March check the
  // limit from both sides.
  state.closedThrough = 3;
  Open(state);
  EXPECT_TRUE(List::MayChange(QDate(2009, 4, 1)));
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_FALSE(List::MayChange(QDate(2009, 3, 31)));
  EXPECT_FALSE(List::MayChange(QDate(2009, 1, 2)));
  // The message names the month of the record, not the last closed one: January is refused as 1月.
  // The accepted April date adds no text.
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("3月已经结账，不能修改3月的账目。"),
                                           QStringLiteral("1月已经结账，不能修改1月的账目。")}));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
}

}  // namespace
