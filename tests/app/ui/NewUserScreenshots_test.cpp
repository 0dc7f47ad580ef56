// Pictures of what a new user meets first, at the size of the screen the test runs on (1440 x 900
// and 1000 x 667 under Xvfb with a window manager), saved when QUORVANE_SCREENSHOTS names a folder:
// the restore page's file dialog before any grid was opened, voucher entry with the first keys
// typed, the number a save took said in the program's own box, and a print to a file told. They are
// for looking at, not assertions.

#include <QCheckBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTabWidget>

#include "admin/ui/frmBackup.h"
#include "platform/ui/QtPrompter.h"
#include "vouchers/ui/BillEditorFixture.h"

namespace {

class NewUserScreenshots : public BillEditorFixture {
 protected:
  QString Size() {
    // Without a window manager nothing maximises the window: it takes the screen itself.
    main->setGeometry(main->screen()->availableGeometry());
    QApplication::processEvents();
    return QString::number(main->screen()->size().width()) + QLatin1Char('x') +
           QString::number(main->screen()->size().height());
  }
};

TEST_F(NewUserScreenshots, FirstWindows) {
  const QString size = Size();
  Platform::QtPrompter boxes;
  Platform::InstallPrompter(&boxes);
  // Every box pictured and answered with its first button.
  QTimer answering;
  answering.setInterval(50);
  QString pictured;
  QObject::connect(&answering, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || !pictured.isEmpty()) return;
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      pictured = QStringLiteral("filedialog");
      AppWindows::Screenshot(dialog, QStringLiteral("new-user-restore-browse-") + size);
      dialog->reject();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      pictured = box->text();
      AppWindows::Screenshot(box, QStringLiteral("new-user-box-") + QString::number(qHash(box->text()) % 1000) +
                                      QLatin1Char('-') + size);
      box->buttons().first()->click();
    }
  });
  answering.start();

  auto* backup = qobject_cast<frmBackup*>(ModWindows::Create(QStringLiteral("frmBackup"), main));
  ASSERT_NE(backup, nullptr);
  backup->show();
  Child<QTabWidget>(backup, "TabStripMain")->setCurrentIndex(1);
  Child<QCheckBox>(backup, "chkLocalCB")->click();
  QTest::mouseClick(Child<QPushButton>(backup, "cmdCBOpen"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(pictured, QStringLiteral("filedialog"));
  ModWindows::Unregister(backup);
  delete backup;

  frmBillNew* bill = OpenFromMenu();
  ASSERT_NE(bill, nullptr);
  Type(QStringLiteral("提现"));
  Key(Qt::Key_Return);
  Type(QStringLiteral("1001"));
  Key(Qt::Key_Return);
  Type(QStringLiteral("500"));
  Key(Qt::Key_Return);
  AppWindows::Screenshot(main, QStringLiteral("new-user-voucher-first-keys-") + size);
  // Another window stores No. 1 meanwhile; the save says the number this one took.
  StoreVoucher(1);
  GridModel& sheet = bill->Sheet();
  sheet.SetText(2, VoucherSheet::kExplanation, QStringLiteral("提现"));
  sheet.SetText(2, VoucherSheet::kAccountCode, QStringLiteral("1002"));
  sheet.SetText(2, VoucherSheet::kCredit, QStringLiteral("500"));
  VoucherSheet::UpdateTotals(sheet);
  pictured.clear();
  Key(Qt::Key_F3);
  QApplication::processEvents();
  EXPECT_EQ(pictured, QStringLiteral("凭证已保存为记账第2号。"));
  answering.stop();
  Platform::InstallPrompter(&prompter);
  bill->SetIsChanged(false);
}

}  // namespace
