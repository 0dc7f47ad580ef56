// Pictures of what the accountant meets where a typed figure is kept or a refusal says why, at the
// size of the screen the test runs on (1440 x 900 and 1000 x 667 under Xvfb with a window
// manager), saved when QUORVANE_SCREENSHOTS names a folder: an explanation that matches nothing,
// a paste refused, the line-detail dialog opened by a digit, the balance sheet that does not
// balance, and a restore whose next year exists. They are for looking at, not assertions.

#include <QClipboard>
#include <QFile>
#include <QMessageBox>
#include <QScreen>

#include "admin/Backup.h"
#include "admin/Restore.h"
#include "BillEditorFixture.h"
#include "data/DbConnection.h"
#include "data/ProgramFolder.h"
#include "platform/ui/QtPrompter.h"
#include "statements/StatementLayouts.h"
#include "statements/ui/frmFinanceReport.h"

namespace {

using ShotCol = VoucherSheet::Column;

class KeptFiguresScreenshots : public BillEditorFixture {
 protected:
  void SetUp() override {
    BillEditorFixture::SetUp();
    // Without a window manager nothing maximises the window: it takes the screen itself.
    main->setGeometry(main->screen()->availableGeometry());
    QApplication::processEvents();
    size_ = QString::number(main->screen()->size().width()) + QLatin1Char('x') +
            QString::number(main->screen()->size().height());
    Platform::InstallPrompter(&boxes_);
    // Every box the program shows is pictured and answered with its first button.
    answering_.setInterval(50);
    QObject::connect(&answering_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      Shot(box, QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                    QStringLiteral("-box-") + QString::number(++boxes_shown_));
      box->buttons().first()->click();
    });
    answering_.start();
  }
  void TearDown() override {
    answering_.stop();
    Platform::InstallPrompter(&prompter);
    BillEditorFixture::TearDown();
  }
  void Shot(QWidget* window, const QString& name) const {
    QApplication::processEvents();
    AppWindows::Screenshot(window, QStringLiteral("kept-") + name + QLatin1Char('-') + size_);
  }

  Platform::QtPrompter boxes_;
  QTimer answering_;
  int boxes_shown_ = 0;
  QString size_;
};

TEST_F(KeptFiguresScreenshots, TheVoucherEditor) {
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_WBHS = 1, ACC_BZ = 'USD' WHERE ACC_Code = '1002'"));
  Exec(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) VALUES ('USD', '美元', "
                      "'2009-01-01', 6.8)"));
  ModAccountCache::TimAccount_Timer();
  frmBillNew* bill = OpenFromMenu();
  ASSERT_NE(bill, nullptr);
  bill->Grid()->setFocus();
  bill->Grid()->SetCurrentCell(1, ShotCol::kExplanation);
  QApplication::processEvents();
  // An explanation nobody used yet: no empty list over line 2.
  Type(QStringLiteral("购买打印纸"));
  Shot(main, QStringLiteral("explanation-typed"));
  Key(Qt::Key_Return);
  Type(QStringLiteral("550202"));
  Key(Qt::Key_Return);
  // A figure that is no figure, pasted: said, the cell as it was.
  QApplication::clipboard()->setText(QStringLiteral("三百元"));
  Key(Qt::Key_V, Qt::ControlModifier);
  // Offscreen, nothing gives the window back its activation once the box has gone.
  if (!QApplication::focusWidget()) QApplication::setActiveWindow(main);
  QApplication::processEvents();
  Type(QStringLiteral("300"));
  Key(Qt::Key_Return);
  Key(Qt::Key_Return);
  Shot(main, QStringLiteral("line-one"));
  // Line 2 on the dollar account: the digit typed in its credit opens the dialog and stays.
  Key(Qt::Key_Return);  // from the "..." to line 2
  Key(Qt::Key_Return);  // the explanation of line 1 again
  Type(QStringLiteral("1002"));
  Key(Qt::Key_Return);
  Key(Qt::Key_Tab);
  WhenModal([this](QWidget* dialog) {
    QTest::keyClicks(dialog->focusWidget(), QStringLiteral("4"));
    Shot(dialog, QStringLiteral("line-detail-typed"));
    dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
  QApplication::processEvents();
  Shot(main, QStringLiteral("two-lines"));
  bill->SetIsChanged(false);
}

TEST_F(KeptFiguresScreenshots, TheBalanceSheetThatDoesNotBalance) {
  Exec(QStringLiteral("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_BillType, VCH_No, VCH_EnterDate, VCH_Status, "
                      "VCH_Enter) VALUES (1, 4, 1, '2009-01-20', 0, 'admin')"));
  Exec(QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_Explanation, DTL_AccountCode, DTL_DebitAmount, "
                      "DTL_CreditAmount) VALUES (1, '办公费', '550202', 300, 0), (1, '办公费', '1001', 0, 300)"));
  QTimer choosing;
  choosing.setInterval(50);
  QObject::connect(&choosing, &QTimer::timeout, [this] {
    auto* chooser = qobject_cast<frmFinanceReport*>(QApplication::activeModalWidget());
    if (!chooser || !chooser->isVisible()) return;
    Shot(chooser, QStringLiteral("statement-chooser"));
    chooser->Confirm();
  });
  choosing.start();
  frmFinanceReport::Choose(Statements::Statement::BalanceSheet, QStringLiteral("1"));
  QApplication::processEvents();
  choosing.stop();
  Shot(main, QStringLiteral("balance-sheet"));
}

TEST_F(KeptFiguresScreenshots, ARestoreWhoseNextYearExists) {
  const QString year = ProgramFolder::WrapFilePath(QStringLiteral("星光"), 2009);
  const QString backup = ProgramFolder::BackFolder() + QStringLiteral("/星光/picture.bak");
  QDir().mkpath(ProgramFolder::BackFolder() + QStringLiteral("/星光"));
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(year));
    ASSERT_TRUE(ModBackup::CopyChecked(db, backup));
  }
  ASSERT_TRUE(QFile::copy(backup, ProgramFolder::WrapFilePath(QStringLiteral("星光"), 2010)));
  EXPECT_EQ(ModRestore::Restore(backup), ModRestore::Outcome::Restored);
  EXPECT_EQ(boxes_shown_, 2);
}

}  // namespace
