// The account-set windows of the home page's road: the entrusting-unit sheet, the home page, the
// parameters dialog and the new-year dialog, offscreen.

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/CorSheet.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/ui/frmAccountWrapInfo.h"
#include "accountsets/ui/frmAddAccountWrap.h"
#include "accountsets/ui/frmCreateNew.h"
#include "accountsets/ui/frmWrapInfo.h"
#include "data/ProgramFolder.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "support/AccountSetFolder.h"
#include "support/OpenSet.h"

namespace {

// Each test gets a fresh account set, abc for 2009, already opened as the current one. The windows
// are built without arguments, so they find their data through that open set, not through the
// test. Tests look up widgets by object name, drive them with signals, keys and clicks, then
// compare the prompter's texts, the widgets and the rows stored in the set's file.
class WrapWindowsTest : public AccountSetFolder {
 protected:
  void SetUp() override {
    AccountSetFolder::SetUp();
    path = MakeSetFile(QStringLiteral("abc"), 2009);
    SetState state;
    // The year is marked closed through 12 before the set is opened; the new-year test makes 2010
    // out of this state.
    state.closedThrough = 12;
    WriteSetState(path, 2009, state);
    // A fatal failure here makes googletest skip the test body, so no window is built without an
    // open set.
    ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009)));
  }
  // Full path of the 2009 file, kept so that tests can query what was really stored.
  QString path;
};

TEST_F(WrapWindowsTest, TheSheetRoundTripsThroughSaveAndReopen) {
  {
    // The inner scope destroys this sheet before the second one is built, so the texts read later
    // can only come from storage.
    frmWrapInfo sheet;
    auto* grid = sheet.findChild<SpreadGrid*>(QStringLiteral("fpSpread1"));
    ASSERT_NE(grid, nullptr);
    // The cursor starts on the date cell (6, 3), and the first F3 below depends on that.
    EXPECT_EQ(grid->CurrentRow(), 6);
    EXPECT_EQ(grid->CurrentColumn(), 3);
    EXPECT_TRUE(QFile::exists(ModCorSheet::WorkbookPath()));
    grid->Model().SetText(1, 3, QStringLiteral("甲公司"));
    grid->Model().SetText(10, 5, QStringLiteral("100080"));
    // The texts went straight into the model, so the test raises cellChanged itself. One signal
    // marks the sheet changed, and the save must still store both cells.
    Q_EMIT grid->cellChanged(1, 3);
    ASSERT_TRUE(sheet.IsChanged());
    // With the cursor on the empty date, the date is asked for; elsewhere it may stay empty.
    QTest::keyClick(&sheet, Qt::Key_F3);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("日期输入格式请参照YYYY-MM-DD或双击左键选取")});
    EXPECT_TRUE(sheet.IsChanged());
    prompter.Clear();
    // The date is still empty; moving the cursor off it is all that lets the same key save now.
    grid->SetCurrentCell(1, 3);
    QTest::keyClick(&sheet, Qt::Key_F3);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存成功。")});
    EXPECT_FALSE(sheet.IsChanged());
  }
  // In SQLite, joining with NULL gives NULL, so this match needs both columns filled: 甲公司 and
  // 100080.
  EXPECT_EQ(Scalar(path, QStringLiteral("SELECT CON_CoName||CON_CoPostCode FROM TBL_ConCorInfo")),
            QStringLiteral("甲公司100080"));
  frmWrapInfo again;
  auto* grid = again.findChild<SpreadGrid*>(QStringLiteral("fpSpread1"));
  EXPECT_EQ(grid->Model().Text(1, 3), QStringLiteral("甲公司"));
  EXPECT_EQ(grid->Model().Text(10, 5), QStringLiteral("100080"));
}

TEST_F(WrapWindowsTest, ClosingAfterARefusedSaveKeepsTheWindowAndTheEdits) {
  frmWrapInfo sheet;
  auto* grid = sheet.findChild<SpreadGrid*>(QStringLiteral("fpSpread1"));
  // Month 13 and day 45 do not exist, so the save that the close sets off must refuse this date.
  grid->Model().SetText(6, 3, QStringLiteral("2009-13-45"));
  Q_EMIT grid->cellChanged(6, 3);
  // The answer is queued first because the question is asked inside sendEvent.
  prompter.Answer(Msg::Yes);
  QCloseEvent close;
  QApplication::sendEvent(&sheet, &close);
  // A new QCloseEvent starts out accepted, so false here means the window turned the close down.
  EXPECT_FALSE(close.isAccepted());
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("是否保存委托信息？"),
                                           QStringLiteral("日期输入格式请参照YYYY-MM-DD或双击左键选取")}));
  EXPECT_TRUE(sheet.IsChanged());
  // The refusal empties the bad date but leaves the sheet changed, which is why the next close
  // needs an answer again.
  EXPECT_EQ(grid->Model().Text(6, 3), QString());

  // No closes without saving.
  prompter.Clear();
  prompter.Answer(Msg::No);
  QCloseEvent again;
  QApplication::sendEvent(&sheet, &again);
  EXPECT_TRUE(again.isAccepted());
}

TEST_F(WrapWindowsTest, TypingFollowsTheCellRules) {
  frmWrapInfo sheet;
  auto* grid = sheet.findChild<SpreadGrid*>(QStringLiteral("fpSpread1"));
  grid->SetCurrentCell(10, 5);
  // The last field, swallow, starts false; true afterwards means the handler rejected the key.
  GridKeyEvent letter{Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), false};
  Q_EMIT grid->keyPress(&letter);
  EXPECT_TRUE(letter.swallow);
  GridKeyEvent digit{Qt::Key_1, Qt::NoModifier, QStringLiteral("1"), false};
  Q_EMIT grid->keyPress(&digit);
  EXPECT_FALSE(digit.swallow);
  // Ctrl+V arrives as keyDown and affects the keyPress after it: the digit 1, let through a moment
  // ago, is now swallowed.
  GridKeyEvent paste{Qt::Key_V, Qt::ControlModifier, QString(), false};
  Q_EMIT grid->keyDown(&paste);
  GridKeyEvent afterPaste{Qt::Key_1, Qt::NoModifier, QStringLiteral("1"), false};
  Q_EMIT grid->keyPress(&afterPaste);
  EXPECT_TRUE(afterPaste.swallow);

  // Length is enforced on leaving the cell: of 20 characters, 15 remain.
  grid->Model().SetText(1, 3, QString(20, QChar(0x4e00)));
  bool cancel = false;
  Q_EMIT grid->leaveCell(1, 3, 2, 3, &cancel);
  EXPECT_EQ(grid->Model().Text(1, 3), QString(15, QChar(0x4e00)));
}

TEST_F(WrapWindowsTest, TheHomePageShowsTheUnitAndItsKeysOpenOnlyWhatExists) {
  {
    frmWrapInfo sheet;
    auto* grid = sheet.findChild<SpreadGrid*>(QStringLiteral("fpSpread1"));
    grid->Model().SetText(1, 3, QStringLiteral("甲公司"));
    // Off the date cell, Save accepts the empty date.
    grid->SetCurrentCell(1, 3);
    ASSERT_TRUE(sheet.Save());
  }
  frmAccountWrapInfo page;
  EXPECT_EQ(page.windowTitle(), QStringLiteral("账套信息"));
  EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("lblCmpName"))->text(), QStringLiteral("甲公司"));
  EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("lblCmpFax"))->text(), QStringLiteral("未填写"));
  EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("lblCmpWrapStartDate"))->text(), QStringLiteral("2009-01-01"));
  EXPECT_EQ(frmAccountWrapInfo::WindowForKey(Qt::Key_F6), frmAccountWrapInfo::WindowForKey(Qt::Key_F8));
  EXPECT_EQ(frmAccountWrapInfo::WindowForKey(Qt::Key_F9), QString());
  QTest::keyClick(&page, Qt::Key_F1);  // no chart window in the program yet: nothing happens
  // A spy records only signals sent after it is made, so it must come before the click.
  QSignalSpy switching(&page, &frmAccountWrapInfo::switchSetRequested);
  page.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
  EXPECT_EQ(switching.count(), 1);
}

TEST_F(WrapWindowsTest, TheParametersDialogSavesTheCompanyPage) {
  frmAddAccountWrap dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("修改账套信息"));
  EXPECT_FALSE(dialog.findChild<QLineEdit*>(QStringLiteral("txtWrapName"))->isEnabled());
  EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("txtAccLen"))->text(), QStringLiteral("4222"));
  dialog.findChild<QPushButton*>(QStringLiteral("cmdNext"))->click();
  EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("cmdBack"))->isEnabled());
  dialog.findChild<QPushButton*>(QStringLiteral("cmdFinish"))->click();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请输入企业名称。")});
  const char* boxes[] = {"txtCmpName", "txtCmpFRDB", "txtCmpKHYH", "txtCmpZH", "txtCmpSH", "txtCmpTel",
                         "txtCmpFax", "txtCmpYZBM", "txtCmpAdress", "txtCmpMail1"};
  for (const char* box : boxes) dialog.findChild<QLineEdit*>(QLatin1String(box))->setText(QStringLiteral("123456"));
  // This must follow the loop, which would otherwise overwrite the address with 123456.
  dialog.findChild<QLineEdit*>(QStringLiteral("txtCmpAdress"))->setText(QStringLiteral("长安街1号"));
  // Sent as key presses to meet the box's input rules: neither the letter nor a seventh digit gets
  // in.
  QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("txtCmpYZBM")), QStringLiteral("x7"));
  EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("txtCmpYZBM"))->text(), QStringLiteral("123456"));
  dialog.findChild<QPushButton*>(QStringLiteral("cmdFinish"))->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The loop fills txtCmpMail1 only, and AWI_CmpMail2 is stored as 无, not left empty.
  EXPECT_EQ(Scalar(path, QStringLiteral("SELECT AWI_CmpAddressText||'|'||AWI_CmpMail2 FROM TBL_AccountWrapInfo")),
            QStringLiteral("长安街1号|无"));
}

TEST_F(WrapWindowsTest, TheNewYearDialogAnnouncesTheNewYear) {
  frmCreateNew dialog;
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("txtWrapName"));
  EXPECT_EQ(name->text(), QStringLiteral("abc"));
  EXPECT_FALSE(name->isEnabled());
  QSignalSpy created(&dialog, &frmCreateNew::newYearCreated);
  dialog.findChild<QPushButton*>(QStringLiteral("cmdConfirm"))->click();
  // No 2010 file exists beforehand, so the closing message is the only prompt and no answer is
  // queued.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("已生成新年度账套，请重新登录系统。")});
  EXPECT_EQ(created.count(), 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(QFile::exists(ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2010)));
}

}  // namespace
