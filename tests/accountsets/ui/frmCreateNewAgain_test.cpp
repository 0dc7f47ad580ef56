// The new year made a second time, through the window and the program's real message boxes: Enter
// at the question carries the year into the next one, which keeps its work; only 否 and then 是 at
// the warning replace it.

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>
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

  // Confirms in the window and answers the boxes that show with `answers`, in turn; a box after them
  // (the message that ends the work) is closed as it opens. What the answered boxes said.
  QStringList ConfirmAnswering(const std::vector<std::function<void(QMessageBox*)>>& answers) {
    frmCreateNew window;
    window.show();
    QStringList asked;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // A box may be made where the one before was: each is marked once it is answered.
      if (!box || !box->isVisible() || box->property("answered").toBool()) return;
      box->setProperty("answered", true);
      if (asked.size() < static_cast<qsizetype>(answers.size())) {
        asked << box->text();
        answers[asked.size() - 1](box);
        return;
      }
      if (followed.isEmpty()) AppWindows::Screenshot(box, QStringLiteral("frmCreateNew-made"));
      followed << box->text();
      box->accept();
    });
    watch.start();
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdConfirm")), Qt::LeftButton);
    return asked;
  }

  static void Press(QMessageBox* box, QMessageBox::StandardButton button) {
    QTest::mouseClick(box->button(button), Qt::LeftButton);
  }

  QString Vouchers() const { return Scalar(next, QStringLiteral("SELECT count(*) FROM TBL_BillMaster")); }

  Platform::QtPrompter real;
  QString next;
  // What the boxes after the first said.
  QStringList followed;
};

TEST_F(CreateNewAgain, EnterAtTheQuestionKeepsTheNextYear) {
  const QStringList asked = ConfirmAnswering({[](QMessageBox* box) {
    AppWindows::Screenshot(box, QStringLiteral("frmCreateNew-asked"));
    QTest::keyClick(box, Qt::Key_Return);
  }});
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].startsWith(QStringLiteral("2010年度账套已经存在，其中有凭证1张，没有结账的月份。\n是："))) << asked[0].toStdString();
  EXPECT_EQ(Vouchers(), QStringLiteral("1"));
  ASSERT_EQ(followed.size(), 1);
  EXPECT_TRUE(followed[0].startsWith(QStringLiteral("已把2009年度现在的期末余额结转为2010年度的期初余额；"))) << followed[0].toStdString();

  // 否 at the question, then Enter at the warning: nothing is replaced either.
  followed.clear();
  ConfirmAnswering({[](QMessageBox* box) { Press(box, QMessageBox::No); },
                    [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Enter); }});
  EXPECT_EQ(Vouchers(), QStringLiteral("1"));
  EXPECT_EQ(followed, QStringList{});
}

// Made again while the year after it is on file: the message says that year keeps the openings it
// was carried with, and how to carry them again.
TEST_F(CreateNewAgain, TheYearAfterIsSaidToKeepItsOpenings) {
  ASSERT_TRUE(QFile::copy(next, ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2011)));
  ConfirmAnswering({[](QMessageBox* box) { Press(box, QMessageBox::No); },
                    [](QMessageBox* box) { Press(box, QMessageBox::Yes); }});
  EXPECT_EQ(Vouchers(), QStringLiteral("0"));
  ASSERT_EQ(followed.size(), 1);
  EXPECT_TRUE(followed[0].startsWith(QStringLiteral("已生成新年度账套，请重新登录系统。\n被覆盖的年度账套已备份为："))) << followed[0].toStdString();
  EXPECT_TRUE(followed[0].endsWith(QStringLiteral("\n2011年度账套已经存在，它的期初余额是生成新年度账套时从当时的2010年度结转的，"
                                                  "这次生成2010年度账套没有改变它们。如要按这次生成的2010年度重新结转，请在2010年度"
                                                  "使用结账时的“生成新年度账套”功能，在问到2011年度账套已经存在时选择“是”：只重新结转2011年度的期初余额，它的凭证和结账都保留。")))
      << followed[0].toStdString();
}

}  // namespace
