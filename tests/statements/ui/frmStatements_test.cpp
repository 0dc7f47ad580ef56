// The statements from the menu to the window: the chooser's lists, its refusal and its keys, one
// window per statement with its period, the unbalanced-sheet warning, the way back to the chooser,
// the printed header and the workbook's rows.

#include <QComboBox>
#include <QShortcut>

#include "accountsets/AccountWrap.h"
#include "app/ui/AppWindows.h"
#include "books/ui/BookWindowFixture.h"
#include "data/Messages.h"
#include "grid/ui/PrintDevice.h"
#include "report/DesktopPorts.h"
#include "report/XlsxReader.h"
#include "statements/ui/frmAsset.h"
#include "statements/ui/frmFinanceReport.h"

namespace {

struct StatementCase {
  const char* menu;
  const char* window;
  const char* title;
  int index;           // in the chooser's report list
  const char* period;  // the period label's name
  int rows;            // statement lines under the heading row
};
constexpr StatementCase kAsset{"MenuAsset", "frmAsset", "资产负债表", 0, "Label2", 41};
constexpr StatementCase kProfit{"MenuProfit", "frmprofit", "利润表", 1, "lblMonthRage", 16};
constexpr StatementCase kTax{"MenuTax", "frmShouldTax", "主要税金应交明细表", 2, "LabelRange", 36};
const StatementCase kStatements[] = {kAsset, kProfit, kTax};

// January holds 300 of 550204 办公费 not carried forward, so its balance sheet does not balance.
class StatementWindows : public BookWindowFixture {
 protected:
  // The chooser's state as the user sees it: caption, report, periods, chosen period.
  static QStringList Seen(QWidget* dialog) {
    auto* report = Child<QComboBox>(dialog, "Report");
    auto* range = Child<QComboBox>(dialog, "ComboRange");
    QStringList periods;
    for (int i = 0; i < range->count(); ++i) periods << range->itemText(i);
    return {dialog->windowTitle(), report->currentText(), periods.join(u','), range->currentText()};
  }

  void FromMenu(const StatementCase& s, std::function<void(frmFinanceReport*)> step) {
    OnMenuDialog<frmFinanceReport>(s.menu, std::move(step));
  }

  StatementWindow* Open(const StatementCase& s, const QString& period = QString()) {
    FromMenu(s, [period](frmFinanceReport* chooser) {
      if (!period.isEmpty()) chooser->SelectPeriod(period);
      chooser->Confirm();
    });
    return Loaded(s);
  }

  static StatementWindow* Loaded(const StatementCase& s) { return LoadedAs<StatementWindow>(s.window); }
  static int LoadedCount(const StatementCase& s) { return BookWindowFixture::LoadedCount(s.window); }

};

TEST_F(StatementWindows, TheMenuOpensTheChooserOnItsStatementWithThePeriodsUpToTheFirstOpenOne) {
  CloseJanuary();
  for (const StatementCase& s : kStatements) {
    SCOPED_TRACE(s.window);
    QStringList seen;
    FromMenu(s, [&](frmFinanceReport* chooser) {
      seen = Seen(chooser);
      EXPECT_EQ(chooser->ReportIndex(), s.index);
      // The report list has the focus, Enter moves on and F12 closes the chooser without opening
      // anything.
      ASSERT_TRUE(AppWindows::WaitActive(chooser));
      QApplication::processEvents();
      ASSERT_NE(QApplication::focusWidget(), nullptr);
      EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("Report"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("ComboRange"));
      QTest::keyClick(chooser, Qt::Key_F12);
      EXPECT_FALSE(chooser->isVisible());
    });
    EXPECT_EQ(seen, QStringList({Text(s.title), Text(s.title), QStringLiteral("1,2"), QStringLiteral("2")}));
    EXPECT_EQ(Loaded(s), nullptr);
  }
  // Picking another report sets the caption and chooses the last period again.
  QStringList afterPick;
  FromMenu(kProfit, [&](frmFinanceReport* chooser) {
    chooser->SelectPeriod(QStringLiteral("1"));
    auto* report = Child<QComboBox>(chooser, "Report");
    report->setCurrentIndex(0);
    Q_EMIT report->activated(0);
    afterPick = Seen(chooser);
  });
  EXPECT_EQ(afterPick, QStringList({Text(kAsset.title), Text(kAsset.title), QStringLiteral("1,2"), QStringLiteral("2")}));
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
}

TEST_F(StatementWindows, AnEmptyPeriodIsRefusedAndTheChooserStaysOpenOnThePeriodList) {
  bool stillOpen = false;
  QWidget* focused = nullptr;
  QWidget* periods = nullptr;
  FromMenu(kProfit, [&](frmFinanceReport* chooser) {
    periods = Child<QComboBox>(chooser, "ComboRange");
    static_cast<QComboBox*>(periods)->clear();
    EXPECT_FALSE(chooser->Confirm());
    stillOpen = chooser->isVisible();
    focused = chooser->focusWidget();
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(focused, periods);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("期间不能为空"));
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  EXPECT_EQ(Loaded(kProfit), nullptr);
}

TEST_F(StatementWindows, EachStatementOpensMaximisedForItsPeriodAndReplacesAnOpenOne) {
  const QString year = ModAccountWrap::AccountWrap().GetYear();
  const QString labels[] = {QStringLiteral("会计期间：") + year + QStringLiteral("年1期"),
                            QStringLiteral("会计期间：") + year + QStringLiteral("年1期"),
                            QStringLiteral("会计期间：2009年1月")};
  for (size_t i = 0; i < std::size(kStatements); ++i) {
    const StatementCase& s = kStatements[i];
    SCOPED_TRACE(s.window);
    prompter.Clear();
    QPointer<StatementWindow> first = Open(s);
    ASSERT_NE(first, nullptr) << prompter.Texts().join(u'\n').toStdString();
    EXPECT_EQ(first->windowTitle(), Text(s.title));
    EXPECT_EQ(first->Range(), QStringLiteral("1"));
    EXPECT_EQ(Child<QLabel>(first, s.period)->text(), labels[i]);
    QMdiSubWindow* frame = ModWindows::FrameOf(first);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), frame);
    EXPECT_EQ(first->Sheet().RowCount(), s.rows + 1);
    EXPECT_TRUE(first->Sheet().Redraw());

    // January's 300 of office expenses not carried forward: the sheet cannot balance.
    const QStringList expected =
        s.index == 0 ? QStringList{QStringLiteral("资产负债表不平！\n期末数：资产总计-300.00，负债和所有者权益总计0.00，"
                                                  "相差300.00。\n本期损益还未结转（损益类科目余额：亏损300.00），请先结转损益。")}
                     : QStringList{};
    EXPECT_EQ(prompter.Texts().join(u'|').toStdString(), expected.join(u'|').toStdString());
    if (s.index == 0) {
      EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
      EXPECT_FALSE(qobject_cast<frmAsset*>(first.data())->IsBalance());
    }

    StatementWindow* second = Open(s);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first.isNull() || !ModWindows::IsRegistered(first));
    EXPECT_EQ(LoadedCount(s), 1);
  }
}

TEST_F(StatementWindows, TheFiguresAreTheMonthsOwn) {
  StatementWindow* sheet = Open(kAsset);
  ASSERT_NE(sheet, nullptr);
  // 货币资金 (row 3): 1001 and 1002 gave 300 between them; nothing else moved.
  EXPECT_EQ(sheet->Sheet().Text(3, 4).trimmed(), QStringLiteral("-300.00"));
  EXPECT_EQ(sheet->Sheet().Text(42, 4).trimmed(), QStringLiteral("-300.00"));
  EXPECT_EQ(sheet->Sheet().Text(42, 8).trimmed(), QString());

  StatementWindow* profit = Open(kProfit);
  ASSERT_NE(profit, nullptr);
  // 管理费用 (row 8) and the net loss of 净利润 (row 17), month and year alike.
  for (int col : {3, 4}) {
    EXPECT_EQ(profit->Sheet().Text(8, col).trimmed(), QStringLiteral("300.00"));
    EXPECT_EQ(profit->Sheet().Text(17, col).trimmed(), QStringLiteral("-300.00"));
  }
}

TEST_F(StatementWindows, IndustriesOneAndThreeAreOfferedNoTaxStatement) {
  for (int industry : {1, 3}) {
    SCOPED_TRACE(industry);
    OpenSet(QStringLiteral("行业%1").arg(industry), 2009, SetState{true, QStringLiteral("2009-01-01"), industry, 0});
    frmFinanceReport chooser(main);
    auto* report = Child<QComboBox>(&chooser, "Report");
    EXPECT_EQ(report->count(), 2);
    EXPECT_EQ(report->itemText(1), Text(kProfit.title));
    // Nothing to choose for the tax statement's index: the chooser stays as it was.
    chooser.SelectReport(2);
    EXPECT_EQ(chooser.ReportIndex(), -1);
    ModWindows::Unregister(&chooser);
  }
}

TEST_F(StatementWindows, AStatementThatCannotBeComputedSaysSoShowsNoFiguresAndDrawsAgain) {
  Exec(QStringLiteral("ALTER TABLE TBL_BillDetail RENAME TO TBL_BillDetail_Gone"));
  // The open month's balances cannot be built: the balance sheet says so as a database error, once;
  // having no totals, it is not said to be out of balance.
  const QStringList told[] = {{QStringLiteral("数据库错误。")},
                              {QStringLiteral("利润表程序发生内部错误！")},
                              {QStringLiteral("主要税金应交明细表程序发生内部错误！")}};
  for (size_t i = 0; i < std::size(kStatements); ++i) {
    const StatementCase& s = kStatements[i];
    SCOPED_TRACE(s.window);
    prompter.Clear();
    StatementWindow* window = Open(s);
    ASSERT_NE(window, nullptr) << "the window still opens";
    EXPECT_EQ(prompter.Texts(), told[i]);
    const GridModel& grid = window->Sheet();
    EXPECT_TRUE(grid.Redraw()) << "drawing resumes";
    EXPECT_EQ(grid.RowCount(), s.rows + 1) << "the layout stands";
    for (int r = 2; r <= grid.RowCount(); ++r) {
      for (int c = 3; c <= grid.ColumnCount(); ++c) {
        if (grid.CellTypeOf(r, c) == Grid::CellType::Number) {
          EXPECT_EQ(grid.Text(r, c).trimmed(), QString()) << r << "," << c;
        }
      }
    }
  }
}

TEST_F(StatementWindows, ReturningBringsTheChooserBackOnTheStatementAndPeriodShown) {
  CloseJanuary();
  for (const StatementCase& s : kStatements) {
    SCOPED_TRACE(s.window);
    StatementWindow* window = Open(s, QStringLiteral("1"));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Range(), QStringLiteral("1"));
    QStringList seen;
    int loadedWhileUp = -1;
    WhenModal([&](QWidget* modal) {
      loadedWhileUp = LoadedCount(s);
      seen = Seen(modal);
      static_cast<frmFinanceReport*>(modal)->Confirm();
    });
    Click(window, "cmdReturnSearchPage");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(loadedWhileUp, 0) << "the window is gone while the chooser is up";
    EXPECT_EQ(seen, QStringList({Text(s.title), Text(s.title), QStringLiteral("1,2"), QStringLiteral("1")}));
    ASSERT_NE(Loaded(s), nullptr);
    EXPECT_EQ(Loaded(s)->Range(), QStringLiteral("1"));
    EXPECT_EQ(LoadedCount(s), 1);
  }
}

TEST_F(StatementWindows, ThePrintedPageCarriesTheStatementsHeader) {
  const QString setName = ModAccountWrap::AccountWrap().GetCurrentWrapName();
  const QString dateLines[] = {QStringLiteral("2009年1月31日"), QStringLiteral("会计期间：2009年1期"),
                               QStringLiteral("会计期间：2009年1月")};
  for (size_t i = 0; i < std::size(kStatements); ++i) {
    const StatementCase& s = kStatements[i];
    SCOPED_TRACE(s.window);
    StatementWindow* window = Open(s);
    ASSERT_NE(window, nullptr);
    const auto pages = PrintedPages(window, PathOf(Text(s.window) + QStringLiteral(".pdf")));
    ASSERT_TRUE(pages && !pages->isEmpty());
    QString first = pages->front();
    first.remove(QLatin1Char(' '));
    const QStringList parts{Text(s.title), dateLines[i], QStringLiteral("制表单位：") + setName,
                            QStringLiteral("单位：元")};
    for (const QString& part : parts) {
      EXPECT_TRUE(first.contains(part)) << part.toStdString() << "\n" << first.toStdString();
    }
  }
}

TEST_F(StatementWindows, TheWorkbookHoldsTheStatementLinesUnderOneHeadingRow) {
  for (const StatementCase& s : kStatements) {
    SCOPED_TRACE(s.window);
    StatementWindow* window = Open(s);
    ASSERT_NE(window, nullptr);
    XlsxReader reader;
    const auto sheet = CopiedSheet(window, PathOf(Text(s.window) + QStringLiteral(".xlsx")), reader);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->Value(1, 1), Text(s.title));
    EXPECT_EQ(sheet->Value(2, 1), window->PeriodCaption());
    // Row 4 the heading row of the export header, then the lines: rows 2.. of the sheet.
    EXPECT_EQ(sheet->maxRow, 4 + s.rows);
    const GridModel& grid = window->Sheet();
    EXPECT_EQ(sheet->Value(4, 2), QStringLiteral("行次"));
    for (int r = 2; r <= grid.RowCount(); ++r) {
      EXPECT_EQ(sheet->Value(3 + r, 1).trimmed(), grid.Text(r, 1).trimmed()) << "row " << r;
    }
  }
}

}  // namespace

namespace {

// Customers kept as sub-accounts on both sides: 客户甲 owes 300, 客户乙 paid 100 in advance, and
// 12,395,678.90 of capital paid in, all in January (open, so the sheet is provisional). The
// period-end column shows 应收账款 300 and 预收账款 100, each customer on its own side, and every
// digit of the capital and of the totals that hold it, on screen and in the workbook.
TEST_F(StatementWindows, CustomersOnBothSidesAndAWideFigureShowWholeOnScreenAndInTheWorkbook) {
  Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD) "
                      "VALUES ('113101', '客户甲', 2, 1), ('113102', '客户乙', 2, 1)"));
  Store(6, QDate(2009, 1, 25), {{"113101", 300, 0}, {"5101", 0, 300}});
  Store(7, QDate(2009, 1, 26), {{"1002", 100, 0}, {"113102", 0, 100}});
  Store(8, QDate(2009, 1, 27), {{"1002", 12395678.90, 0}, {"3101", 0, 12395678.90}});
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1440, 900)));
  StatementWindow* window = Open(kAsset, QStringLiteral("1"));
  ASSERT_NE(window, nullptr);
  QApplication::processEvents();
  AppWindows::Screenshot(main, QStringLiteral("frmAssetCustomersOnBothSides"));

  PrintDevice::SetPrinterProbe([] { return true; });
  bool previewed = false;
  WhenPreview([&](QWidget* preview) {
    previewed = true;
    preview->resize(1440, 900);
    QApplication::processEvents();
    AppWindows::Screenshot(preview, QStringLiteral("frmAssetCustomersOnBothSidesPreview"));
    preview->close();
  });
  Click(window, "cmdPrint");
  EXPECT_TRUE(previewed);

  const GridModel& grid = window->Sheet();
  EXPECT_EQ(grid.Text(8, 4), QStringLiteral("300.00"));        // 应收账款
  EXPECT_EQ(grid.Text(6, 8), QStringLiteral("100.00"));        // 预收账款
  EXPECT_EQ(grid.Text(32, 8), QStringLiteral("12,395,678.90"));  // 实收资本

  XlsxReader reader;
  const auto sheet = CopiedSheet(window, PathOf(QStringLiteral("资产负债表.xlsx")), reader);
  ASSERT_TRUE(sheet.has_value());
  // The sheet's row r is the workbook's row r + 3.
  EXPECT_EQ(sheet->Value(11, 1).trimmed(), QStringLiteral("应收账款"));
  EXPECT_DOUBLE_EQ(sheet->Value(11, 4).toDouble(), 300);
  EXPECT_EQ(sheet->Value(9, 5).trimmed(), QStringLiteral("预收账款"));
  EXPECT_DOUBLE_EQ(sheet->Value(9, 8).toDouble(), 100);
  EXPECT_DOUBLE_EQ(sheet->Value(35, 8).toDouble(), 12395678.90);
  EXPECT_DOUBLE_EQ(sheet->Value(45, 4).toDouble(), grid.Value(42, 4));
  EXPECT_DOUBLE_EQ(sheet->Value(45, 8).toDouble(), grid.Value(42, 8));
  // The period-end columns hold the wide figures; each is as wide as its widest.
  for (int c : {4, 8}) {
    ASSERT_NE(sheet->ColumnAt(c), nullptr);
    EXPECT_GE(sheet->ColumnAt(c)->width, QStringLiteral("12,395,678.90").size()) << c;
  }
  std::printf("balance sheet 期末数: 货币资金 %s, 应收账款 %s, 流动资产合计 %s, 资产总计 %s; 预收账款 %s, 实收资本 %s, "
              "负债和所有者权益总计 %s\n",
              qPrintable(grid.Text(3, 4)), qPrintable(grid.Text(8, 4)), qPrintable(grid.Text(16, 4)),
              qPrintable(grid.Text(42, 4)), qPrintable(grid.Text(6, 8)), qPrintable(grid.Text(32, 8)),
              qPrintable(grid.Text(42, 8)));
}

}  // namespace

namespace {

// The same customers kept as items of 1131 rather than as its sub-accounts: 客户甲 (K1) owes 300 and
// 客户乙 (K2) paid 100 in advance; January posted and closed. 1131 closes at 200 debit, but the
// sheet shows 应收账款 300 and 预收账款 100, as it does for sub-accounts, on screen and in the
// workbook (netting 1131 showed 200 and nothing).
TEST_F(StatementWindows, CustomersKeptAsItemsAreSplitLikeSubAccountsOnScreenAndInTheWorkbook) {
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '1000' WHERE ACC_Code = '1131'"));
  Exec(QStringLiteral("DELETE FROM tbl_Customer"));
  Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('K1', '客户甲'), ('K2', '客户乙')"));
  const qint32 sale = Store(6, QDate(2009, 1, 25), {{"1131", 300, 0}, {"5101", 0, 300}});
  const qint32 advance = Store(7, QDate(2009, 1, 26), {{"1002", 100, 0}, {"1131", 0, 100}});
  Exec(QStringLiteral("UPDATE TBL_BillDetail SET DTL_CustomerID = 'K1' WHERE DTL_MasterId = %1 AND DTL_AccountCode = '1131'").arg(sale));
  Exec(QStringLiteral("UPDATE TBL_BillDetail SET DTL_CustomerID = 'K2' WHERE DTL_MasterId = %1 AND DTL_AccountCode = '1131'").arg(advance));
  CloseJanuary();
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1440, 900)));
  StatementWindow* window = Open(kAsset, QStringLiteral("1"));
  ASSERT_NE(window, nullptr);
  QApplication::processEvents();
  AppWindows::Screenshot(main, QStringLiteral("frmAssetCustomersKeptAsItems"));

  const GridModel& grid = window->Sheet();
  EXPECT_EQ(grid.Text(8, 4), QStringLiteral("300.00"));  // 应收账款
  EXPECT_EQ(grid.Text(6, 8), QStringLiteral("100.00"));  // 预收账款

  XlsxReader reader;
  const auto sheet = CopiedSheet(window, PathOf(QStringLiteral("资产负债表.xlsx")), reader);
  ASSERT_TRUE(sheet.has_value());
  // The sheet's row r is the workbook's row r + 3.
  EXPECT_DOUBLE_EQ(sheet->Value(11, 4).toDouble(), 300);
  EXPECT_DOUBLE_EQ(sheet->Value(9, 8).toDouble(), 100);
  EXPECT_DOUBLE_EQ(sheet->Value(45, 4).toDouble(), grid.Value(42, 4));
  EXPECT_DOUBLE_EQ(sheet->Value(45, 8).toDouble(), grid.Value(42, 8));
}

}  // namespace
