// Every window that asks for a file shows the file dialog from the first window after logging on,
// before any window with a grid has been opened. Each case runs in a process of its own, as the
// program starts: nothing but the start has installed the dialogs.

#include <QCheckBox>
#include <QFileDialog>
#include <QTabWidget>

#include "admin/ui/frmBackup.h"
#include "widgets/ui/WindowHelpers.h"
#include "entry/ui/frmServiceInfo.h"
#include "vouchers/ui/BillEditorFixture.h"

namespace {

class FileChoosers : public BillEditorFixture {
 protected:
  // Clicks the button and answers the dialog it opens with Cancel; "" when no dialog came.
  static QString DialogOf(QAbstractButton* button) {
    QString seen;
    WhenModal([&seen](QWidget* modal) {
      if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        seen = dialog->windowTitle() + QLatin1Char('|') +
               (dialog->acceptMode() == QFileDialog::AcceptSave ? QStringLiteral("save") : QStringLiteral("open"));
        dialog->reject();
      }
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    return seen;
  }
  static std::unique_ptr<frmBackup> Backup() {
    auto* dialog = qobject_cast<frmBackup*>(ModWindows::Create(QStringLiteral("frmBackup"), nullptr));
    EXPECT_NE(dialog, nullptr);
    if (dialog) {
      ModWindows::Unregister(dialog);
      dialog->show();
      QApplication::processEvents();
    }
    return std::unique_ptr<frmBackup>(dialog);
  }
};

TEST_F(FileChoosers, TheRestorePagesBrowseOpensTheDialog) {
  auto dialog = Backup();
  ASSERT_NE(dialog, nullptr);
  Child<QTabWidget>(dialog.get(), "TabStripMain")->setCurrentIndex(1);
  Child<QCheckBox>(dialog.get(), "chkLocalCB")->click();
  EXPECT_EQ(DialogOf(Child<QPushButton>(dialog.get(), "cmdCBOpen")), QStringLiteral("选择路径|open"));
  EXPECT_TRUE(Child<QLineEdit>(dialog.get(), "txtCBPath")->text().isEmpty());
}

TEST_F(FileChoosers, TheBackupPagesBrowseOpensTheDialog) {
  auto dialog = Backup();
  ASSERT_NE(dialog, nullptr);
  Child<QCheckBox>(dialog.get(), "chkLocal")->click();
  const QString proposed = Child<QLineEdit>(dialog.get(), "txtSavePath")->text();
  EXPECT_EQ(DialogOf(Child<QPushButton>(dialog.get(), "cmdSave")), QStringLiteral("选择路径|save"));
  // Cancelled, the proposed path stays as it was.
  EXPECT_EQ(Child<QLineEdit>(dialog.get(), "txtSavePath")->text(), proposed);
}

TEST_F(FileChoosers, TheDefinitionsImportAndExportOpenTheDialog) {
  QStringList seen;
  QTimer::singleShot(0, qApp, [&seen] {
    auto* list = qobject_cast<frmServiceInfo*>(QApplication::activeModalWidget());
    if (!list) return;
    seen << DialogOf(Child<QPushButton>(list, "cmdInport")) << DialogOf(Child<QPushButton>(list, "cmdExport"));
    list->close();
  });
  ModCommon::ShowModalAndUnload(ModWindows::Create(QStringLiteral("frmServiceInfo"), main));
  QApplication::processEvents();
  EXPECT_EQ(seen, (QStringList{QStringLiteral("选择路径|open"),
                               QStringLiteral("选择路径|save")}));
}

}  // namespace
