// The open-item picker: a chosen item row hands back its whole group, 小计 and 总计 rows refuse,
// leaving it hands back nothing, the narrowing to one party, and its print.

#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include "app/ui/AppWindows.h"
#include "auxiliary/ui/frmBehoveBill.h"
#include "grid/ui/PrintDevice.h"
#include "grid/ui/SpreadGrid.h"
#include "grid/ui/frmPrintPreview.h"
#include "support/DamagedFiles.h"
#include "support/PristineYear.h"
#include "support/PdfText.h"
#include "support/PreviewPrint.h"
#include "vouchers/ui/BillEditorFixture.h"

namespace {

// 1001 现金 kept by party, with B1 (debit 100, credit 30, credit 90), B2 (debit 50, party C1) and a
// verified B3: rows 1-3 B1, 4 小计, 5 B2, 6 小计, 7 总计.
class OpenItemPicker : public BillEditorFixture {
 protected:
  // Stores the five open items the tests count on. ASSERT failures in the base SetUp return from
  // that function alone, so without the HasFatalFailure check the statements below would run on a
  // fixture that is not ready.
  void SetUp() override {
    BillEditorFixture::SetUp();
    if (HasFatalFailure()) return;
    Exec(QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '1000' WHERE ACC_Code = '1001'"));
    Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C1', '甲公司')"));
    // B1 comes to 100 - 30 - 90 = -20, so its credits outweigh its debit and the group is expected
    // as 20.00 on the 贷 side.
    Add(QStringLiteral("B1"), QStringLiteral("2009-01-05"), 100, 0);
    Add(QStringLiteral("B1"), QStringLiteral("2009-01-06"), 0, 30);
    Add(QStringLiteral("B1"), QStringLiteral("2009-01-07"), 0, 90);
    // The one item that carries a party: narrowing the list to C1 must leave just this group.
    Add(QStringLiteral("B2"), QStringLiteral("2009-02-01"), 50, 0, QStringLiteral("C1"));
    // Stored as verified, so it is to be missing from the list; if it showed, the row numbers used
    // throughout the tests would shift.
    Add(QStringLiteral("B3"), QStringLiteral("2009-03-01"), 7, 0, QString(), 1);
  }
  // Writes one line on 1001. Left at their defaults, the last two arguments store an item without
  // a party that is not yet verified.
  static void Add(const QString& number, const QString& date, double debit, double credit,
                  const QString& customer = QString(), int verified = 0) {
    Exec(QStringLiteral("INSERT INTO TBL_Business (DTL_AccountCode, DTL_No, DTL_Date, DTL_Explanation, "
                        "DTL_DebitAmount, DTL_CreditAmount, DTL_CustomerID, DTL_Status) "
                        "VALUES ('1001', ?, ?, '摘要', ?, ?, ?, ?)"),
         {number, date, debit, credit, customer, verified});
  }

  // ShowForm on 1001 with `step` run on the window once it is up.
  static std::optional<ClsAccount> Show(std::function<void(frmBehoveBill*)> step) {
    // The step is armed before ShowForm because ShowForm does not return until the window has
    // closed. A step that picked or cancelled has closed it already; otherwise it is closed here,
    // or the test would hang.
    WhenModal([step = std::move(step)](QWidget* modal) {
      auto* window = qobject_cast<frmBehoveBill*>(modal);
      ASSERT_NE(window, nullptr);
      step(window);
      if (window->isVisible()) window->close();
    });
    return frmBehoveBill::ShowForm(QStringLiteral("1001"));
  }

  // Picks a row and presses the OK button. The window may be closed afterwards, so steps that
  // expect a refusal check isVisible themselves.
  static void Ok(frmBehoveBill* window, int row) {
    window->Grid()->setFocus();
    window->Grid()->SetCurrentCell(row, 2);
    Child<QPushButton>(window, "btnOk")->click();
    QApplication::processEvents();
  }
  static void DoubleClick(frmBehoveBill* window, int row) {
    SpreadGrid* grid = window->Grid();
    // Rows count from 1 in the tests and from 0 in the Qt model, hence row - 1. An index outside
    // the model gives an invalid rectangle, which the assertion catches before a click goes
    // nowhere.
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 7));
    ASSERT_TRUE(cell.isValid()) << row;
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
  }
  // Gathers one column from top to bottom as raw text, so a test can compare the whole list, 小计
  // and 总计 rows included, in one step.
  static QStringList Column(const frmBehoveBill* window, int col) {
    QStringList texts;
    const GridModel& grid = window->Grid()->Model();
    for (int r = 1; r <= grid.RowCount(); ++r) texts << grid.RawText(r, col);
    return texts;
  }
};

TEST_F(OpenItemPicker, AnyItemRowOfAGroupHandsBackThatGroupsNumberBalanceAndSide) {
  struct Case {
    int row;
    bool doubleClick;
    const char* number;
    const char* balance;
    const char* side;
  };
  // Rows 1 and 3 are different lines of B1, one debit 100 and one credit 90, yet both must give
  // 20.00 贷: the group's balance is handed back, not the line's amount. B2 has a single debit of
  // 50, so 50.00 借.
  for (const Case& c : {Case{1, false, "B1", "20.00", "贷"}, Case{3, true, "B1", "20.00", "贷"},
                        Case{5, false, "B2", "50.00", "借"}}) {
    // Starts as true so that the false expected below can come only from the step having run and
    // read the window.
    bool cancelled = true;
    const std::optional<ClsAccount> chosen = Show([&](frmBehoveBill* window) {
      EXPECT_EQ(window->windowTitle(), QStringLiteral("核算明细：现金"));
      // Column 14 tells the kinds of row apart: 0 for an item, 1 for 小计, 2 for 总计. The list proves
      // the layout before a row is picked by its number.
      EXPECT_EQ(Column(window, 14), QStringList({"0", "0", "0", "1", "0", "1", "2"}));
      if (c.doubleClick) DoubleClick(window, c.row);
      else Ok(window, c.row);
      cancelled = window->cancel();
    });
    ASSERT_TRUE(chosen.has_value()) << c.row;
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(chosen->AccountOPERATIONNO, QString::fromUtf8(c.number));
    EXPECT_EQ(chosen->AccountBALANCE, QString::fromUtf8(c.balance));
    EXPECT_EQ(chosen->AccountDLRELATION, QString::fromUtf8(c.side));
  }
}

TEST_F(OpenItemPicker, SubtotalAndTotalRowsRefuseOkIgnoreDoubleClicksAndKeepTheWindowOpen) {
  const std::optional<ClsAccount> chosen = Show([&](frmBehoveBill* window) {
    // Row 4 is B1's 小计 and row 7 the 总计. OK answers with one message while a double-click stays
    // silent, so the prompter is cleared between the two.
    for (const int row : {4, 7}) {
      prompter.Clear();
      Ok(window, row);
      EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请选择一条记录")}) << row;
      EXPECT_TRUE(window->isVisible());
      prompter.Clear();
      DoubleClick(window, row);
      EXPECT_TRUE(prompter.Texts().isEmpty()) << row;
      EXPECT_TRUE(window->isVisible());
    }
  });
  EXPECT_FALSE(chosen.has_value());
}

TEST_F(OpenItemPicker, CancelEscAndTheTitleBarHandBackNothing) {
  const std::function<void(frmBehoveBill*)> leaves[] = {
      [](frmBehoveBill* w) { Child<QPushButton>(w, "btnCancel")->click(); },
      [](frmBehoveBill* w) { QTest::keyClick(w, Qt::Key_Escape); },
      [](frmBehoveBill* w) { w->close(); },
  };
  // The flag starts as false here, the reverse of the picking test, so each way of leaving has to
  // set cancel() itself. Show skips its own close when the window is already gone.
  for (const auto& leave : leaves) {
    bool cancelled = false;
    const std::optional<ClsAccount> chosen = Show([&](frmBehoveBill* window) {
      leave(window);
      QApplication::processEvents();
      cancelled = window->cancel();
    });
    EXPECT_FALSE(chosen.has_value());
    EXPECT_TRUE(cancelled);
  }
}

TEST_F(OpenItemPicker, TheVerifiedBoxReRunsTheListOnlyOnceAPartyIsChosen) {
  Show([&](frmBehoveBill* window) {
    auto* verified = Child<QCheckBox>(window, "ChkHX");
    verified->click();
    // Without a party the click leaves the list as it was, so the verified B3 is still missing.
    EXPECT_EQ(Column(window, 2).count(QStringLiteral("B3")), 0);
    window->TakeItem(1, QStringLiteral("C1"), QStringLiteral("甲公司"));
    // B2 is followed by its 小计 and the 总计, whose number cells are empty. B3 has no party and stays
    // out whatever the box says.
    EXPECT_EQ(Column(window, 2), QStringList({"B2", "", ""}));
    EXPECT_EQ(Child<QLineEdit>(window, "txtName")->text(), QStringLiteral("甲公司"));
    // A cancelled pick lifts the narrowing but keeps the name and the rows.
    window->TakeItem(1, QString(), QString());
    EXPECT_EQ(Child<QLineEdit>(window, "txtName")->text(), QStringLiteral("甲公司"));
    EXPECT_EQ(Column(window, 2), QStringList({"B2", "", ""}));
  });
}

TEST_F(OpenItemPicker, ThePrintCarriesTheCaptionGroupsAndTotalsAndAnEmptyListRefuses) {
  const QString pdf = PathOf(QStringLiteral("open_items.pdf"));
  // The probe answers true, so the print does not depend on the machine that runs the tests having
  // a printer.
  PrintDevice::SetPrinterProbe([] { return true; });
  bool previewed = false;
  Show([&](frmBehoveBill* window) {
    PreviewPrint::WhenPreview([&](QWidget* preview) {
      previewed = true;
      PreviewPrint::SheetToPdf(pdf);
      preview->close();
    });
    Child<QPushButton>(window, "btnPrint")->click();
  });
  ASSERT_TRUE(previewed);
  const std::optional<QStringList> pages = PdfText::Pages(pdf);
  ASSERT_TRUE(pages.has_value());
  const QString text = pages->join(QLatin1Char('\n'));
  // 120.00 is the credit side, 30 + 90 from B1; B2 adds no credit, so the group's 小计 and the 总计
  // both show it.
  for (const QString& expected : {QStringLiteral("核算明细：现金"), QStringLiteral("业务编号"), QStringLiteral("B1"),
                                  QStringLiteral("小计"), QStringLiteral("总计"), QStringLiteral("120.00")}) {
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
  }
  EXPECT_FALSE(text.contains(QStringLiteral("是否返回")));

  Exec(QStringLiteral("DELETE FROM TBL_Business"));
  prompter.Clear();
  Show([&](frmBehoveBill* window) {
    EXPECT_EQ(window->Grid()->Model().RowCount(), 0);
    Child<QPushButton>(window, "btnPrint")->click();
    Ok(window, 1);
  });
  // One message for both buttons: the print refuses the empty list, and OK on a grid without rows
  // adds nothing.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("对不起，没有要打印的数据!")});
}

// A year damaged under the opening item sheet: the picker tells the damage once and does not
// stand empty as an account without open items.
TEST_F(OpenItemPicker, OverADamagedYearThePickerTellsTheDamageOnceAndShowsNoList) {
  PristineYear pristine;
  for (const char* object : {"TBL_Account", "TBL_Business", "tbl_Customer"}) {
    SCOPED_TRACE(object);
    pristine.Damage(QString::fromUtf8(object));
    prompter.Clear();
    bool shown = false;
    // Closes whatever modal comes up, so that a picker opened by mistake fails the check on shown
    // instead of blocking ShowForm.
    WhenModal([&shown](QWidget* modal) {
      shown = qobject_cast<frmBehoveBill*>(modal) != nullptr;
      modal->close();
    });
    EXPECT_FALSE(frmBehoveBill::ShowForm(QStringLiteral("1001")));
    QApplication::processEvents();
    ExpectDamageToldOnce();
    EXPECT_FALSE(shown);
  }
}

// Items the damage kept from being read are not "no data to print": the print reads them again
// and tells the damage once more.
TEST_F(OpenItemPicker, ThePrintOfItemsTheDamageKeptFromBeingReadTellsTheDamageNotAnEmptyList) {
  PristineYear pristine;
  // The window opens over a sound year and the damage comes after that, so the first read to fail
  // is the one TakeItem starts.
  Show([&](frmBehoveBill* window) {
    pristine.Damage(QStringLiteral("TBL_Business"));
    prompter.Clear();
    window->TakeItem(1, QStringLiteral("C1"), QStringLiteral("甲公司"));
    QApplication::processEvents();
    ExpectDamageToldOnce();
    // Clearing the first telling lets the second check count the print's own message alone.
    prompter.Clear();
    Child<QPushButton>(window, "btnPrint")->click();
    QApplication::processEvents();
    ExpectDamageToldOnce();
  });
  pristine.Restore();
}

TEST_F(OpenItemPicker, Screenshot) {
  Show([](frmBehoveBill* window) {
    QApplication::processEvents();
    AppWindows::Screenshot(window, QStringLiteral("frmBehoveBill"));
    // Row 4 is B1's 小计; with column 12 as the current cell the second picture is taken at the
    // amounts.
    window->Grid()->SetCurrentCell(4, 12);
    QApplication::processEvents();
    AppWindows::Screenshot(window, QStringLiteral("frmBehoveBillAmounts"));
  });
  SUCCEED();
}

}  // namespace
