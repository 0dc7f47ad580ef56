/*
 * Drives the password dialog as a user would, filling boxes, confirming and pressing keys, then
 * checks the messages caught by prompter, the focus, the contents of the boxes and the dialog's
 * result. The dialog is a fixture member, so it is built before SetUp logs the user on.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "AppWindows.h"
#include "app/PasswordChange.h"
#include "app/ui/frmPasswordEdit.h"
#include "data/User.h"
#include "support/AppTestFolder.h"

namespace {

class PasswordDialog : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    // The count of wrong passwords outlasts a test, and a later check expects it to start from 0.
    ModPassword::ResetWrongCount();
    LogOn(QStringLiteral("审核员"));
    dialog.show();
    // hasFocus is true only in the active window, so the focus checks need this.
    QApplication::setActiveWindow(&dialog);
  }
  QLineEdit* Box(const char* name) { return dialog.findChild<QLineEdit*>(QString::fromLatin1(name)); }
  void Confirm() { dialog.findChild<QPushButton*>(QStringLiteral("cmdConfirm"))->click(); }

  frmPasswordEdit dialog;
};

TEST_F(PasswordDialog, ChangesThePasswordAndCloses) {
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("修改密码"));
  Box("txtNewPwd")->setText(QStringLiteral("secret"));
  Box("txtAffirmPwd")->setText(QStringLiteral("secret"));
  Confirm();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("密码修改成功。")});
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Closing hides the dialog without destroying it, since the fixture owns it, so it can still be
  // drawn.
  AppWindows::Screenshot(&dialog, QStringLiteral("frmPasswordEdit"));
}

TEST_F(PasswordDialog, AWrongOldPasswordEmptiesAndFocusesItsBox) {
  Box("txtOldPwd")->setText(QStringLiteral("guess"));
  // The new passwords match, so the old one is what fails.
  Box("txtNewPwd")->setText(QStringLiteral("a"));
  Box("txtAffirmPwd")->setText(QStringLiteral("a"));
  Confirm();
  EXPECT_TRUE(Box("txtOldPwd")->text().isEmpty());
  EXPECT_TRUE(Box("txtOldPwd")->hasFocus());
  EXPECT_EQ(Box("txtNewPwd")->text(), QStringLiteral("a"));
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(PasswordDialog, ADifferentConfirmationEmptiesBothNewBoxes) {
  Box("txtNewPwd")->setText(QStringLiteral("a"));
  Box("txtAffirmPwd")->setText(QStringLiteral("b"));
  Confirm();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("新密码与确认密码不一致，请重新输入。")});
  EXPECT_TRUE(Box("txtNewPwd")->text().isEmpty());
  EXPECT_TRUE(Box("txtAffirmPwd")->text().isEmpty());
  EXPECT_TRUE(Box("txtNewPwd")->hasFocus());
  // Two new passwords that differ do not count as a wrong password.
  EXPECT_EQ(ModPassword::WrongCount(), 0);
}

TEST_F(PasswordDialog, EnterMovesOnAndEscCloses) {
  Box("txtOldPwd")->setFocus();
  QTest::keyClick(Box("txtOldPwd"), Qt::Key_Return);
  EXPECT_TRUE(Box("txtNewPwd")->hasFocus());
  QTest::keyClick(Box("txtNewPwd"), Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(prompter.Messages().empty());
}

}  // namespace
