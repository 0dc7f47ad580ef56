// The new year made a second time, through the window and the program's real message box: Enter
// at "已存在同名账套，是否覆盖？" keeps the next year's work; only 是 replaces it.

#include <QApplication>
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

}  // namespace
