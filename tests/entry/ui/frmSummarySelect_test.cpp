// 模板选择, the voucher editor's template picker: the ways of taking a template (a double click, a
// second click on the selected row, Enter from anywhere, 确定) and of taking none, the filters as
// one types, a template created on the spot, and Ctrl+O in the voucher editor laying the taken
// template into the grid.

#include <QLineEdit>

#include "VoucherTemplateFixture.h"

namespace {

using Col = VoucherSheet::Column;

// Opens the picker modally, runs a step of keys and clicks inside it and compares the template
// handed back, written out as one line of text. Pick carries this out for all tests but the last,
// which reaches the picker through the voucher editor. Since showing the picker blocks until it
// closes, each step is registered beforehand and has to end with the picker closed, by itself or
// by Pick. The three templates stored in SetUp are the list the tests start from.
class SummarySelect : public VoucherTemplateFixture {
 protected:
  void SetUp() override {
    VoucherTemplateFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is checked here
    // before anything is stored.
    if (HasFatalFailure()) return;
    Store(QStringLiteral("T1"), QStringLiteral("提现"), {QStringLiteral("1001"), QStringLiteral("1002")});
    Store(QStringLiteral("T2"), QStringLiteral("付房租"), {QStringLiteral("5502"), QStringLiteral("1002")});
    // T3 has no account rows and is the only content with a percent sign; the tests use both
    // facts.
    Store(QStringLiteral("T3"), QStringLiteral("50%预付"));
  }

  // The picker shown over the main window with `step` run on it; whether the step left it open
  // (it is then cancelled) and what it handed back.
  std::optional<clsSummary> Pick(std::function<void(frmSummarySelect*, QTableView*)> step) {
    stillOpen = false;
    // Registered before ShowForm, which doesn't return until the picker is closed.
    WhenModal([this, step = std::move(step)](QWidget* modal) {
      auto* picker = qobject_cast<frmSummarySelect*>(modal);
      ASSERT_NE(picker, nullptr);
      Activate(picker);
      step(picker, Child<QTableView>(picker, "dgSummary"));
      // Lets a close that was only queued take effect before the visibility is read.
      QApplication::processEvents();
      stillOpen = picker->isVisible();
      // Without this a step that leaves the picker open would keep ShowForm from returning.
      if (stillOpen) picker->reject();
    });
    return frmSummarySelect::ShowForm(main);
  }
  static QString Describe(const std::optional<clsSummary>& summary) {
    if (!summary) return QStringLiteral("<none>");
    QStringList parts{summary->SummaryID, summary->SummaryContent};
    for (const ClsBillDetail& row : summary->Accounts()) {
      parts << row.AccountCode() + QLatin1Char('/') + QString::number(row.DebitAmount()) + QLatin1Char('/') +
                   QString::number(row.CreditAmount());
    }
    return parts.join(QLatin1Char('|'));
  }

  // Set by the last Pick; read it only after Pick has returned.
  bool stillOpen = false;
};

TEST_F(SummarySelect, ATemplateIsTakenWithItsRowsOrNoneIsTaken) {
  const QString t1 = QStringLiteral("T1|提现|1001/100/0|1002/0/100");
  const QString t2 = QStringLiteral("T2|付房租|5502/100/0|1002/0/100");
  const struct {
    const char* name;
    std::function<void(frmSummarySelect*, QTableView*)> step;
    QString result;
  } cases[] = {
      {"a double click", [](frmSummarySelect*, QTableView* grid) { DoubleClickRow(grid, 1); }, t2},
      {"a second click on the same row", [](frmSummarySelect*, QTableView* grid) {
         // Two separate clicks, not a double click: the first selects row 1, the second takes it.
         ClickRow(grid, 1);
         ClickRow(grid, 1);
       }, t2},
      {"Enter in the id box takes the current row", [](frmSummarySelect*, QTableView*) { Key(Qt::Key_Return); }, t1},
      {"Enter on 取消 takes it too", [](frmSummarySelect* picker, QTableView*) {
         // Enter with the focus on this button takes the current row, T1, while clicking the same
         // button takes nothing.
         Child<QPushButton>(picker, "cmdCancel")->setFocus();
         Key(Qt::Key_Return);
       }, t1},
      {"Down to the grid, Down a row, 确定", [](frmSummarySelect* picker, QTableView*) {
         // The first Down only moves from the id box to the grid, where row 0 is current; the
         // second reaches row 1, T2.
         Key(Qt::Key_Down);
         Key(Qt::Key_Down);
         Child<QPushButton>(picker, "cmdOK")->click();
       }, t2},
      {"a template without rows", [](frmSummarySelect*, QTableView* grid) { DoubleClickRow(grid, 2); },
       QStringLiteral("T3|50%预付")},
      {"Esc", [](frmSummarySelect*, QTableView*) { Key(Qt::Key_Escape); }, QStringLiteral("<none>")},
      {"取消", [](frmSummarySelect* picker, QTableView*) { Child<QPushButton>(picker, "cmdCancel")->click(); },
       QStringLiteral("<none>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(Pick(c.step)), c.result);
    EXPECT_FALSE(stillOpen);
  }
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(SummarySelect, OneClickOnlySelectsAndTheFiltersNarrowAsOneTypes) {
  QStringList shown;
  const std::optional<clsSummary> none = Pick([&shown](frmSummarySelect* picker, QTableView* grid) {
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("模板选择"));
    EXPECT_EQ(FocusedWidget(), Child<QLineEdit>(picker, "txtSmr_Id"));
    EXPECT_EQ(Column(grid), (QStringList{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")}));
    // Row 0 is current at the start, so this is a first click on another row and must leave the
    // picker open.
    ClickRow(grid, 2);
    EXPECT_TRUE(picker->isVisible());
    // What the user types narrows the list at once, % taken literally.
    Child<QLineEdit>(picker, "txtSmr_Content")->setFocus();
    // As a wildcard the percent sign would keep all three templates; taken literally it leaves T3.
    Type(QStringLiteral("%"));
    shown << Column(grid);
    Child<QLineEdit>(picker, "txtSmr_Content")->clear();
    Child<QLineEdit>(picker, "txtSmr_Id")->setFocus();
    // Neither the lower-case t nor the trailing space keeps T2 from being found.
    Type(QStringLiteral("t2 "));
    shown << Column(grid);
    // A click on the row now where the first click was is a first click on another template.
    ClickRow(grid, 0);
    EXPECT_TRUE(picker->isVisible());
    // Set from code rather than typed, and the list still narrows at once. No id contains an
    // underscore, so nothing is left.
    Child<QLineEdit>(picker, "txtSmr_Id")->setText(QStringLiteral("_"));
    shown << QString::number(Column(grid).size());
    // Enter with an empty list does nothing.
    Key(Qt::Key_Return);
    EXPECT_TRUE(picker->isVisible());
  });
  EXPECT_EQ(shown, (QStringList{QStringLiteral("T3"), QStringLiteral("T2"), QStringLiteral("0")}));
  // Nothing in the step closed the picker; Pick cancelled it, which is why no template came back.
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(none.has_value());

  // 确定 with an empty list closes and takes nothing.
  EXPECT_FALSE(Pick([](frmSummarySelect* picker, QTableView*) {
                 Child<QLineEdit>(picker, "txtSmr_Id")->setText(QStringLiteral("zz"));
                 Child<QPushButton>(picker, "cmdOK")->click();
               }).has_value());
  EXPECT_FALSE(stillOpen);
}

TEST_F(SummarySelect, ATemplateCreatedOnTheSpotIsListedAndCurrent) {
  const std::optional<clsSummary> taken = Pick([this](frmSummarySelect* picker, QTableView* grid) {
    // Set up inside the step, when the picker is already open, because the editor opens on top of
    // it.
    InEditor([](QDialog* editor) {
      SaveIn(editor, QStringLiteral("T25"), QStringLiteral("报销差旅费"), {QStringLiteral("5502"), QStringLiteral("1001")});
    });
    Key(Qt::Key_F2);
    // Ids sort as text, which puts T25 between T2 and T3.
    EXPECT_EQ(Column(grid), (QStringList{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T25"),
                                         QStringLiteral("T3")}));
    // The editor was the active window until now; the picker must be active again for Enter to
    // reach it. Enter takes the current row, so getting T25 back shows that the new template
    // became current.
    Activate(picker);
    Key(Qt::Key_Return);
  });
  // The picker opens the editor in a mode of its own, while the caption is the one used for a new
  // template.
  EXPECT_EQ(visit.mode, QStringLiteral("select"));
  EXPECT_EQ(visit.caption, QStringLiteral("新增模板"));
  EXPECT_FALSE(visit.deleteEnabled);
  EXPECT_EQ(Describe(taken), QStringLiteral("T25|报销差旅费|5502/100/0|1001/0/100"));
}

TEST_F(SummarySelect, CtrlOInTheVoucherEditorLaysTheTemplateIntoTheGrid) {
  frmBillNew* bill = OpenFromMenu();
  ASSERT_NE(bill, nullptr);
  bill->Grid()->setFocus();
  // Sheet rows count from 1, so this is the first line, where the template's rows are expected to
  // start.
  bill->Grid()->SetCurrentCell(1, Col::kExplanation);
  QApplication::processEvents();
  // Taking row 0, T1, also closes the picker, so the Ctrl+O below can return.
  WhenModal([](QWidget* modal) {
    auto* grid = modal->findChild<QTableView*>(QStringLiteral("dgSummary"));
    ASSERT_NE(grid, nullptr);
    DoubleClickRow(grid, 0);
  });
  Key(Qt::Key_O, Qt::ControlModifier);
  QApplication::processEvents();
  const GridModel& sheet = bill->Sheet();
  QStringList lines;
  // The template's content is repeated as the explanation of both lines. The 100 appears as 100.00
  // on its own side, and the side without an amount stays blank.
  for (int row = 1; row <= 2; ++row) {
    lines << QStringList{sheet.Text(row, Col::kExplanation), sheet.Text(row, Col::kAccountCode),
                         sheet.Text(row, Col::kDebit), sheet.Text(row, Col::kCredit)}
                 .join(QLatin1Char('|'));
  }
  EXPECT_EQ(lines, (QStringList{QStringLiteral("提现|1001|100.00|"), QStringLiteral("提现|1002||100.00")}));
  EXPECT_TRUE(bill->IsChanged());
  // Drops the change mark that the template left, so the voucher counts as unchanged when the test
  // ends.
  bill->SetIsChanged(false);
}

}  // namespace
