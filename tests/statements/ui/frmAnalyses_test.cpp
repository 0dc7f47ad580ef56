// The analyses from the menu to the window: the refusal before the first close, the query dialog's
// lists and its mode, one window per analysis, the way back with the same choices, the figures of
// a closed month, the workbook's header block, the printed header and a failed computation.

#include <QCheckBox>
#include <QComboBox>

#include "accountsets/AccountWrap.h"
#include "app/ui/AppWindows.h"
#include "books/ui/BookWindowFixture.h"
#include "report/DesktopPorts.h"
#include "report/XlsxReader.h"
#include "statements/ui/frmAccountReceivableSearch.h"
#include "statements/ui/AnalysisWindow.h"

namespace {

// Takes the five analyses through their whole path: menu item, shared query dialog, report window,
// then workbook and PDF. One table row per analysis ties the menu item to the window name, title
// and dialog mode expected of it, so most tests loop over the same table. FromMenu runs a step
// while the dialog is up, Open adds the confirm and returns the loaded window, and Seen turns the
// dialog into strings to compare. Apart from the refusal test, each test closes January first,
// since the dialog is offered only once a period is closed.
struct AnalysisCase {
  const char* menu;
  const char* window;
  const char* title;
  const char* mode;
};
const AnalysisCase kAnalyses[] = {
    {"MenuReceive", "frmAccountReceivable", "应收账款分析表", "AccountReceivable"},
    {"MenuPay", "frmAccountPayable", "应付账款分析表", "AccountPayable"},
    {"MenuManageFee", "frmOverheadCharge", "管理费用分析表", "OverheadCharge"},
    {"MenuBusinessFee", "frmBusinessExpense", "营业费用分析表", "BusinessExpense"},
    {"MenuFinanceFee", "frmFinancialExpense", "财务费用分析表", "FinancialExpense"},
};
// Bound by position: a row inserted before the third would silently point the single-analysis
// tests at another one.
const AnalysisCase& kOverhead = kAnalyses[2];

// January: 300 of 550204 办公费, cash moved between 1001 and 1002; the tests close it.
class AnalysisWindows : public BookWindowFixture {
 protected:
  // The dialog as the user sees it: caption, tip, mode, periods, chosen period, levels, chosen
  // level, the check box.
  static QStringList Seen(QWidget* dialog) {
    // Joins the entries with commas, so one string checks both the content and the order of a
    // list, as in "2,3,4" for the levels.
    auto items = [](QComboBox* list) {
      QStringList all;
      for (int i = 0; i < list->count(); ++i) all << list->itemText(i);
      return all.join(u',');
    };
    auto* range = Child<QComboBox>(dialog, "ComboRange");
    auto* level = Child<QComboBox>(dialog, "ComboJC");
    // The order here is the order of the expected lists in the tests. The check box comes out as
    // "1" or "0".
    return {dialog->windowTitle(),
            Child<QLabel>(dialog, "lblTip")->text(),
            dialog->property("Mode").toString(),
            items(range),
            range->currentText(),
            items(level),
            level->currentText(),
            QString::number(Child<QCheckBox>(dialog, "CheckDisplay")->isChecked())};
  }

  // The step runs inside the menu call, while the dialog exists; whatever a test needs from the
  // dialog has to be copied out there.
  void FromMenu(const AnalysisCase& a, std::function<void(frmAccountReceivableSearch*)> step) {
    OnMenuDialog<frmAccountReceivableSearch>(a.menu, std::move(step));
  }

  // The choices are made before Confirm, which opens the window from them. An empty function
  // leaves the dialog's defaults and is tested first, because calling an empty std::function
  // throws. The result is null when no window was loaded.
  AnalysisWindow* Open(const AnalysisCase& a, std::function<void(frmAccountReceivableSearch*)> choose = {}) {
    FromMenu(a, [choose = std::move(choose)](frmAccountReceivableSearch* dialog) {
      if (choose) choose(dialog);
      dialog->Confirm();
    });
    return Loaded(a);
  }

  static AnalysisWindow* Loaded(const AnalysisCase& a) { return LoadedAs<AnalysisWindow>(a.window); }
  static int LoadedCount(const AnalysisCase& a) { return BookWindowFixture::LoadedCount(a.window); }
};

TEST_F(AnalysisWindows, BeforeTheFirstCloseEachMenuItemSaysWhatIsMissing) {
  // The opening position alone: no period of the year is closed.
  Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES ('1001', 0)"));
  for (const AnalysisCase& a : kAnalyses) {
    SCOPED_TRACE(a.menu);
    // Emptied for each item, so the comparison below proves exactly one message per click.
    prompter.Clear();
    QAction* action = main->MenuAction(Text(a.menu));
    // The item stays enabled with no closed period; the refusal comes as a message after the
    // click.
    ASSERT_TRUE(action && action->isEnabled());
    action->trigger();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("请先进行期末结账，再查看") + Text(a.title) + QStringLiteral("。")});
  }
}

TEST_F(AnalysisWindows, TheDialogOffersTheClosedPeriodsAndTheLevelsBelowTheFirst) {
  CloseJanuary();
  for (const AnalysisCase& a : kAnalyses) {
    SCOPED_TRACE(a.menu);
    QStringList seen;
    FromMenu(a, [&](frmAccountReceivableSearch* dialog) {
      seen = Seen(dialog);
      // The first activation puts the focus on the period list; Enter moves on; F12 closes.
      ASSERT_TRUE(AppWindows::WaitActive(dialog));
      // Lets the work queued by the activation run, so the focus has settled before it is read.
      QApplication::processEvents();
      ASSERT_NE(QApplication::focusWidget(), nullptr);
      EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("ComboRange"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("ComboJC"));
      // Sent to the dialog itself, whichever field has the focus. It closes without confirming,
      // which is why no window is loaded afterwards.
      QTest::keyClick(dialog, Qt::Key_F12);
      EXPECT_FALSE(dialog->isVisible());
    });
    const QString caption = Text(a.title) + QStringLiteral("查询条件");
    // Only January is closed, so period 1 is the sole entry and the chosen one. The level starts
    // at the deepest, 4, and the check box starts checked. The caption appears twice, as window
    // title and as tip.
    EXPECT_EQ(seen, QStringList({caption, caption, Text(a.mode), QStringLiteral("1"), QStringLiteral("1"),
                                 QStringLiteral("2,3,4"), QStringLiteral("4"), QStringLiteral("1")}));
    EXPECT_EQ(Loaded(a), nullptr);
  }
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
}

TEST_F(AnalysisWindows, AnUnknownModeConfirmsNothing) {
  CloseJanuary();
  // Read inside the step, while the dialog still exists, and checked after the menu call has
  // returned.
  bool stillOpen = false;
  FromMenu(kOverhead, [&](frmAccountReceivableSearch* dialog) {
    dialog->SetMode(QStringLiteral("Nothing"));
    EXPECT_FALSE(dialog->Confirm());
    stillOpen = dialog->isVisible();
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(Loaded(kOverhead), nullptr);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(AnalysisWindows, EachAnalysisOpensMaximisedOnceWithItsPeriodCaption) {
  CloseJanuary();
  for (const AnalysisCase& a : kAnalyses) {
    SCOPED_TRACE(a.window);
    // A QPointer, because the second Open may delete this window; it then turns null instead of
    // dangling.
    QPointer<AnalysisWindow> first = Open(a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), Text(a.title));
    EXPECT_EQ(first->Title(), Text(a.title));
    EXPECT_EQ(Child<QLabel>(first, "LabelRange")->text(), QStringLiteral("会计期间：2009年1月"));
    QMdiSubWindow* frame = ModWindows::FrameOf(first);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_GE(first->Sheet().RowCount(), 1) << "the total row always comes";
    EXPECT_TRUE(first->Sheet().Redraw());
    // A second confirm replaces the window.
    AnalysisWindow* second = Open(a);
    // processEvents does not deliver deferred deletions, so they are sent explicitly before the
    // old window is looked at.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(second, nullptr);
    // Either outcome counts as replaced: already deleted, or still alive but no longer registered.
    EXPECT_TRUE(first.isNull() || !ModWindows::IsRegistered(first));
    EXPECT_EQ(LoadedCount(a), 1);
  }
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
}

TEST_F(AnalysisWindows, TheOverheadAnalysisOfJanuaryShowsTheOfficeCostsAndTheirShare) {
  CloseJanuary();
  AnalysisWindow* window = Open(kOverhead, [](frmAccountReceivableSearch* dialog) {
    Child<QCheckBox>(dialog, "CheckDisplay")->setChecked(true);
  });
  ASSERT_NE(window, nullptr);
  // 550204 is the only overhead account with an amount, so its share is 300 / 300 = 100%. January
  // is the first period, so the year's columns repeat the month's. The total row has an empty
  // code.
  EXPECT_EQ(Rows(window->Sheet()),
            QStringList({QStringLiteral("550204|办公费|300.00|100.00%|300.00|100.00%"),
                         QStringLiteral("|管理费用合计|300.00|100.00%|300.00|100.00%")}));
  // Level 2 stands flush left in an expense analysis.
  EXPECT_EQ(window->Sheet().Text(1, 2), QStringLiteral("办公费"));
}

TEST_F(AnalysisWindows, ReturningBringsTheDialogBackWithTheSameChoices) {
  CloseJanuary();
  AnalysisWindow* window = Open(kOverhead, [](frmAccountReceivableSearch* dialog) {
    // Index 0 is level 2 of "2,3,4". Both choices differ from the defaults, level 4 and checked,
    // so a dialog that merely reset itself would fail the comparison below.
    Child<QComboBox>(dialog, "ComboJC")->setCurrentIndex(0);
    Child<QCheckBox>(dialog, "CheckDisplay")->setChecked(false);
  });
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->ACCJC(), QStringLiteral("2"));
  EXPECT_FALSE(window->Display());
  QStringList seen;
  // Starts at -1 so that a handler that never ran cannot pass for a count of 0.
  int loadedWhileUp = -1;
  // Registered before the click, since the button brings the dialog up again and the count must be
  // taken while it is showing.
  WhenModal([&](QWidget* modal) {
    loadedWhileUp = LoadedCount(kOverhead);
    seen = Seen(modal);
    static_cast<frmAccountReceivableSearch*>(modal)->Confirm();
  });
  Click(window, "cmdReturnSearchPage");
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(loadedWhileUp, 0) << "the window is gone while the dialog is up";
  const QString caption = QStringLiteral("管理费用分析表查询条件");
  EXPECT_EQ(seen, QStringList({caption, caption, QStringLiteral("OverheadCharge"), QStringLiteral("1"),
                               QStringLiteral("1"), QStringLiteral("2,3,4"), QStringLiteral("2"), QStringLiteral("0")}));
  ASSERT_NE(Loaded(kOverhead), nullptr);
  EXPECT_EQ(LoadedCount(kOverhead), 1);
}

TEST_F(AnalysisWindows, TheWorkbookMergesTheHeadingsAndThePrintCarriesTitleSetAndPeriod) {
  CloseJanuary();
  const QString setName = ModAccountWrap::AccountWrap().GetCurrentWrapName();
  for (const AnalysisCase& a : {kAnalyses[0], kOverhead}) {
    SCOPED_TRACE(a.window);
    AnalysisWindow* window = Open(a);
    ASSERT_NE(window, nullptr);
    XlsxReader reader;
    const auto sheet = CopiedSheet(window, PathOf(Text(a.window) + QStringLiteral(".xlsx")), reader);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->Value(1, 1), Text(a.title));
    EXPECT_EQ(sheet->Value(2, 1), window->PeriodCaption());
    using Grid::CellRange;
    // The headings fill rows 4 and 5: columns 1 and 2 are merged downwards, while 3-4 and 5-6 are
    // merged across as the month and year groups. Each range is searched for, so the order of
    // merges does not matter and further ones are accepted.
    for (const CellRange& merge : {CellRange::Block(4, 1, 5, 1), CellRange::Block(4, 2, 5, 2),
                                   CellRange::Block(4, 3, 4, 4), CellRange::Block(4, 5, 4, 6)}) {
      EXPECT_NE(std::find(sheet->merges.begin(), sheet->merges.end(), merge), sheet->merges.end())
          << merge.row1 << "," << merge.col1 << "-" << merge.row2 << "," << merge.col2;
    }
    EXPECT_EQ(sheet->Value(4, 3), QStringLiteral("本月"));
    EXPECT_EQ(sheet->Value(4, 5), QStringLiteral("本年"));
    EXPECT_EQ(sheet->Value(5, 3), QStringLiteral("发生额"));
    // Five rows stand above the body. For the overhead analysis, one account and the total make 5
    // + 2 = 7.
    EXPECT_EQ(sheet->maxRow, 5 + window->Sheet().RowCount());

    const auto pages = PrintedPages(window, PathOf(Text(a.window) + QStringLiteral(".pdf")));
    ASSERT_TRUE(pages && !pages->isEmpty());
    QString first = pages->front();
    // Spaces are dropped from the page text so that gaps between extracted characters do not break
    // the search. The parts looked for are not stripped, so they must contain none themselves.
    first.remove(QLatin1Char(' '));
    for (const QString& part :
         QStringList{Text(a.title), QStringLiteral("制表单位：") + setName, window->PeriodCaption()}) {
      EXPECT_TRUE(first.contains(part)) << part.toStdString() << "\n" << first.toStdString();
    }
  }
}

TEST_F(AnalysisWindows, AnAnalysisThatCannotBeComputedSaysSoWithItsTitle) {
  CloseJanuary();
  // The table is renamed inside the step because the menu item needs it to find the closed period;
  // renamed earlier, the dialog would not come up.
  FromMenu(kOverhead, [&](frmAccountReceivableSearch* dialog) {
    // The balances go once the dialog has offered the closed period.
    Exec(QStringLiteral("ALTER TABLE TBL_Rest RENAME TO TBL_Rest_Gone"));
    dialog->Confirm();
  });
  AnalysisWindow* window = Loaded(kOverhead);
  ASSERT_NE(window, nullptr) << "the window still opens";
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("管理费用分析表程序发生内部错误！")});
  // Not even the total row is there, unlike an analysis that merely has no amounts.
  EXPECT_EQ(window->Sheet().RowCount(), 0);
  // Drawing must be switched on again on the failing path too, or the sheet would stay frozen.
  EXPECT_TRUE(window->Sheet().Redraw());
}

}  // namespace
