// The opening-method dialog records the method chosen and opens the window that takes it.

#include <QRadioButton>

#include "OpeningWindowFixture.h"
#include "opening/ui/frmInitialSelect.h"

namespace {

// Each test zeroes the stored mode, creates the dialog through ModWindows, clicks a button found
// by object name, then compares the database value and the loaded windows with what that button
// should leave behind. Start comes before any SQL or window creation.
class OpeningMethodDialog : public OpeningWindowFixture {};

TEST_F(OpeningMethodDialog, ConfirmRecordsTheMethodAndOpensItsWindow) {
  Start(QStringLiteral("2009-04-01"));
  // The option's suffix is not the mode stored: Option1_1 gives 1, but Option1_0 gives 2.
  const struct {
    const char* option;
    const char* mode;
    const char* window;
  } cases[] = {{"Option1_1", "1", "frmInitialData"}, {"Option1_0", "2", "frmBillNew"}};
  for (const auto& c : cases) {
    // Without this reset the second pass would begin with the 1 stored by the first.
    Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_InitMode = 0"));
    auto* dialog = qobject_cast<frmInitialSelect*>(ModWindows::Create(QStringLiteral("frmInitialSelect"), main));
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    dialog->findChild<QRadioButton*>(QString::fromLatin1(c.option))->setChecked(true);
    dialog->findChild<QPushButton*>(QStringLiteral("cmdConfirm"))->click();
    QApplication::processEvents();
    EXPECT_EQ(Value(QStringLiteral("SELECT AWI_InitMode FROM TBL_AccountWrapInfo")), c.mode) << c.option;
    QWidget* opened = ModWindows::FindLoaded(QString::fromLatin1(c.window));
    ASSERT_NE(opened, nullptr) << c.window;
    EXPECT_TRUE(opened->isVisible()) << c.window;
    EXPECT_FALSE(dialog->isVisible());
    // Confirming hides the dialog but leaves the object alive, so each pass deletes its own.
    delete dialog;
  }
}

TEST_F(OpeningMethodDialog, CloseRecordsNothingAndOpensNothing) {
  Start(QStringLiteral("2009-04-01"));
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_InitMode = 0"));
  auto* dialog = qobject_cast<frmInitialSelect*>(ModWindows::Create(QStringLiteral("frmInitialSelect"), main));
  ASSERT_NE(dialog, nullptr);
  dialog->show();
  dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
  QApplication::processEvents();
  // Confirming would have stored 1 or 2, so 0 shows that closing wrote neither.
  EXPECT_EQ(Value(QStringLiteral("SELECT AWI_InitMode FROM TBL_AccountWrapInfo")), "0");
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmInitialData")), nullptr);
  delete dialog;
}

}  // namespace
