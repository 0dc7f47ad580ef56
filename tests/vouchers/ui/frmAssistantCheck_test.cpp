// The line-detail dialog over a voucher grid's line: a typed foreign amount written back into the
// row, Cancel leaving the row alone, the party box's refused keys and id check, the open-item
// button, and a picture of the dialog.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "accounts/ClsAccount.h"
#include "app/ui/AppWindows.h"
#include "masterdata/ui/ItemWindowsHelpers.h"
#include "vouchers/ui/frmAssistantCheck.h"
#include "../LineDetailFixture.h"

namespace {

using ItemWindowsTest::WhenModal;
namespace Col = LineDetail::Col;

// The dialog takes its grid, row, column and picker from static settings that outlive a test.
// SetUp therefore sets each one afresh, on row 1 and the debit column 4, and Run shows the dialog
// on that state.
class AssistantCheck : public LineDetailFixture {
 protected:
  void SetUp() override {
    LineDetailFixture::SetUp();
    frmAssistantCheck::SetWorksheet(&grid);
    frmAssistantCheck::SetCurrentRow(1);
    frmAssistantCheck::SetCurrentCol(4);
    frmAssistantCheck::SetFromBillSimple(QString());
    frmAssistantCheck::SetBillMasterId(0);
    frmAssistantCheck::RegisterOpenItemPicker({});
  }
  void TearDown() override {
    // The static pointer refers to the fixture's grid, and a registered picker may hold references
    // to a test's local variables, so both are dropped before either goes out of use.
    frmAssistantCheck::SetWorksheet(nullptr);
    frmAssistantCheck::RegisterOpenItemPicker({});
    LineDetailFixture::TearDown();
  }
  // Runs the dialog on row 1 with `steps` acting on it once it shows; the line text it returns.
  QString Run(const std::function<void(QDialog*)>& steps) {
    // Set up before ShowForm, which returns only when the dialog has closed; the steps must
    // therefore end it through a button or reject(). Activation is awaited because the steps
    // depend on keyboard focus.
    WhenModal([steps](QWidget* dialog) {
      dialog->activateWindow();
      EXPECT_TRUE(AppWindows::WaitActive(dialog));
      steps(static_cast<QDialog*>(dialog));
    });
    return frmAssistantCheck::ShowForm();
  }
  template <typename T>
  static T* Child(QWidget* dialog, const char* name) {
    T* child = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  static QLineEdit* Box(QWidget* dialog, const char* name) { return Child<QLineEdit>(dialog, name); }
};

// At the rate of 6.8000, typing 1000 gives 1000 x 6.8 = 6,800.00 in local currency. The box groups
// the digits as they are typed, and OK writes both amounts with two decimals. The current column
// is 4, so they go to the debit side and the credit cells stay empty.
TEST_F(AssistantCheck, ATypedForeignAmountIsWrittenIntoTheRow) {
  Line({{2, "1002"}, {3, "美元存款"}});
  QString whileTyping;
  const QString text = Run([&](QDialog* dialog) {
    QLineEdit* txtCurrency = Box(dialog, "txtCurrency");
    txtCurrency->setFocus();
    QTest::keyClicks(txtCurrency, QStringLiteral("1000"));
    // Read before OK is clicked, because the boxes exist only while the dialog is open; the checks
    // on it follow after Run.
    whileTyping = txtCurrency->text() + u'|' + Box(dialog, "txtLocalCurrency")->text();
    Child<QPushButton>(dialog, "cmdOK")->click();
  });
  EXPECT_EQ(whileTyping, QStringLiteral("1,000|6,800.00"));
  EXPECT_EQ(text, QStringLiteral("美元存款"));
  EXPECT_EQ(Cells({Col::Debit, Col::Credit, Col::CurrencyDebit, Col::CurrencyCredit, Col::Rate}),
            QStringLiteral("6,800.00||1,000.00||6.8000"));
  EXPECT_EQ(frmAssistantCheck::CurrentCol(), 4);
  EXPECT_EQ(frmAssistantCheck::projectCode(), QStringLiteral("1002"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(AssistantCheck, CancelLeavesTheRowAndGivesBackItsText) {
  Line({{2, "1221"}, {3, "其他应收款---客户:甲"}, {4, "1,000.00"}, {17, "K1"}});
  const QString text = Run([&](QDialog* dialog) {
    QLineEdit* txtCutomerID = Box(dialog, "txtCutomerID");
    EXPECT_EQ(Child<QLabel>(dialog, "lblCutomerName")->text(), QStringLiteral("客户:甲"));
    txtCutomerID->setFocus();
    // Selecting the old id makes K2 replace K1 instead of being added to it. K2 is an id the
    // dialog accepts, so only Cancel can explain why the row still holds K1.
    txtCutomerID->selectAll();
    QTest::keyClicks(txtCutomerID, QStringLiteral("K2"));
    Child<QPushButton>(dialog, "cmdCancel")->click();
  });
  EXPECT_EQ(text, QStringLiteral("其他应收款---客户:甲"));
  EXPECT_EQ(grid.Text(1, Col::Customer), QStringLiteral("K1"));
  EXPECT_EQ(grid.Text(1, Col::Debit), QStringLiteral("1,000.00"));
}

TEST_F(AssistantCheck, APartyIdTakesNoSymbolsAndMustNameAParty) {
  Line({{2, "1221"}, {3, "其他应收款"}, {4, "1,000.00"}});
  QString typed;
  bool stayed = false;
  const QString text = Run([&](QDialog* dialog) {
    QLineEdit* txtCutomerID = Box(dialog, "txtCutomerID");
    txtCutomerID->setFocus();
    // The box drops the hyphen, the point and the apostrophe as they are typed, which leaves K9,
    // an id that no party has.
    QTest::keyClicks(txtCutomerID, QStringLiteral("K-9.'"));
    typed = txtCutomerID->text();
    Child<QPushButton>(dialog, "cmdOK")->click();  // leaving the box checks it: refused
    QApplication::processEvents();
    stayed = dialog->isVisible() && dialog->focusWidget() == txtCutomerID;
    // Emptied first, as typing would otherwise continue after K9. The second OK then passes, and
    // the single expected message shows that K2 raised none.
    txtCutomerID->setText(QString());
    QTest::keyClicks(txtCutomerID, QStringLiteral("K2"));
    Child<QPushButton>(dialog, "cmdOK")->click();
  });
  EXPECT_EQ(typed, QStringLiteral("K9"));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("往来单位或个人不存在!")});
  EXPECT_EQ(text, QStringLiteral("其他应收款---客户:乙"));
  EXPECT_EQ(grid.Text(1, Col::Customer), QStringLiteral("K2"));
}

TEST_F(AssistantCheck, TheOpenItemButtonWaitsForAPickerAndSettlesTheLine) {
  Line({{2, "1122"}, {3, "应收账款"}, {4, "1,000.00"}});
  // Starts as true so that the check below fails if the steps never run.
  bool enabledWithout = true;
  Run([&](QDialog* dialog) {
    enabledWithout = Child<QPushButton>(dialog, "btnNo")->isEnabled();
    dialog->reject();
  });
  EXPECT_FALSE(enabledWithout);

  // Leaving the box afterwards looks the number up in the ledger, which agrees with the picker.
  AddItem(QStringLiteral("A01"), QStringLiteral("1122"), 300, 0);
  QString askedFor;
  frmAssistantCheck::RegisterOpenItemPicker([&askedFor](const QString& accountCode, QWidget*) {
    askedFor = accountCode;
    ClsAccount item;
    item.AccountOPERATIONNO = QStringLiteral("A01");
    item.AccountBALANCE = QStringLiteral("300.00");
    // The item has a debit balance of 300.00, so settling it belongs on the credit side: the
    // line's debit of 1,000.00 is cleared, 300.00 is written as credit, and the current column
    // moves from 4 to 5.
    item.AccountDLRELATION = QStringLiteral("借");
    return std::optional<ClsAccount>(item);
  });
  QString money;
  const QString text = Run([&](QDialog* dialog) {
    QLineEdit* txtNo = Box(dialog, "txtNo");
    txtNo->setFocus();
    // F7 in the number box calls the picker with the line's account code, and the balance it
    // returns shows in the label before OK writes anything to the row.
    QTest::keyClick(txtNo, Qt::Key_F7);
    money = Child<QLabel>(dialog, "labMoney")->text();
    Child<QPushButton>(dialog, "cmdOK")->click();
  });
  EXPECT_EQ(askedFor, QStringLiteral("1122"));
  EXPECT_EQ(money, QStringLiteral("300.00"));
  EXPECT_EQ(text, QStringLiteral("应收账款---A01"));
  EXPECT_EQ(Cells({Col::Debit, Col::Credit, Col::BusinessNo}), QStringLiteral("|300.00|A01"));
  EXPECT_EQ(frmAssistantCheck::CurrentCol(), 5);
}

// Two pictures, because the lines fill different details: the first has a quantity and codes on
// account 1405, the second a customer and an item number on 1122. Both dialogs end with reject(),
// so nothing has to pass the checks made on OK.
TEST_F(AssistantCheck, Screenshot) {
  Line({{2, "1405"}, {3, "进口材料"}, {4, "6,800.00"}, {13, "50"}, {14, "01"}, {16, "P1"}});
  Run([](QDialog* dialog) {
    QApplication::processEvents();
    AppWindows::Screenshot(dialog, QStringLiteral("frmAssistantCheck"));
    dialog->reject();
  });
  Line({{2, "1122"}, {3, "应收账款"}, {4, "1,000.00"}, {17, "K1"}, {21, "A01"}});
  Run([](QDialog* dialog) {
    QApplication::processEvents();
    AppWindows::Screenshot(dialog, QStringLiteral("frmAssistantCheck-business"));
    dialog->reject();
  });
}

}  // namespace
