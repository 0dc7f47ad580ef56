// The new year made a second time, through the window and the program's real message box: Enter
// at "已存在同名账套，是否覆盖？" keeps the next year's work; only 是 replaces it.

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/NewYear.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/ui/frmCreateNew.h"
#include "app/ui/AppWindows.h"
#include "data/DbConnection.h"
#include "data/ProgramFolder.h"
#include "platform/ui/QtPrompter.h"
#include "support/AccountSetFolder.h"
#include "support/OpenSet.h"

namespace {

class CreateNewAgain : public AccountSetFolder {
 protected:
  void SetUp() override {
    AccountSetFolder::SetUp();
    SetState state;
    state.closedThrough = 12;
    WriteSetState(MakeSetFile(QStringLiteral("abc"), 2009), 2009, state);
    ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009)));
    ASSERT_TRUE(ModNewYear::CreateNew(QStringLiteral("abc"), false));
    next = ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2010);
    DbConnection db;
    ASSERT_TRUE(db.Open(next));
    ASSERT_GE(db.Execute(QStringLiteral("INSERT INTO TBL_BillMaster(VCH_MasterId,VCH_EnterDate) VALUES(9,'2010-01-05')")), 0);
    Platform::InstallPrompter(&real);
  }
  void TearDown() override {
    Platform::InstallPrompter(&prompter);
    AccountSetFolder::TearDown();
  }

  // Confirms in the window and answers the first box that shows with `answer`; a box that follows
  // (the completion message after a Yes) is closed as it opens. What the first box said.
  QString ConfirmAnswering(const std::function<void(QMessageBox*)>& answer) {
    frmCreateNew window;
    window.show();
    QString text;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      if (!text.isEmpty()) {
        if (followed.isEmpty()) AppWindows::Screenshot(box, QStringLiteral("frmCreateNew-made"));
        followed << box->text();
        box->accept();
        return;
      }
      text = box->text();
      answer(box);
    });
    watch.start();
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdConfirm")), Qt::LeftButton);
    return text;
  }

  QString Vouchers() const { return Scalar(next, QStringLiteral("SELECT count(*) FROM TBL_BillMaster")); }

  Platform::QtPrompter real;
  QString next;
  // What the boxes after the first said.
  QStringList followed;
};

TEST_F(CreateNewAgain, EnterAtTheQuestionKeepsTheNextYear) {
  const QString asked =
      ConfirmAnswering([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
  EXPECT_EQ(asked, QStringLiteral("已存在同名账套，是否覆盖？"));
  EXPECT_EQ(Vouchers(), QStringLiteral("1"));

  // The same again: Enter twice running changes nothing.
  ConfirmAnswering([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Enter); });
  EXPECT_EQ(Vouchers(), QStringLiteral("1"));
}

// Made again while the year after it is on file: the message says that year keeps the openings it
// was carried with, and how to carry them again.
TEST_F(CreateNewAgain, TheYearAfterIsSaidToKeepItsOpenings) {
  ASSERT_TRUE(QFile::copy(next, ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2011)));
  ConfirmAnswering([](QMessageBox* box) { QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton); });
  EXPECT_EQ(Vouchers(), QStringLiteral("0"));
  ASSERT_EQ(followed.size(), 1);
  EXPECT_TRUE(followed[0].startsWith(QStringLiteral("已生成新年度账套，请重新登录系统。\n被覆盖的年度账套已备份为："))) << followed[0].toStdString();
  EXPECT_TRUE(followed[0].endsWith(QStringLiteral("\n2011年度账套已经存在，它的期初余额是生成新年度账套时从当时的2010年度结转的，"
                                                  "这次生成2010年度账套没有改变它们。如要按这次生成的2010年度重新结转，请在2010年度"
                                                  "使用结账时的“生成新年度账套”功能（现有的2011年度账套将被覆盖）。")))
      << followed[0].toStdString();
}

}  // namespace
