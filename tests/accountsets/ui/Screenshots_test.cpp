// Pictures of the account-set windows over a real set made from the template, saved when
// QUORVANE_SCREENSHOTS names a folder. They are for looking at, not assertions.

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/ui/frmAccountWrapInfo.h"
#include "accountsets/ui/frmAddAccountWrap.h"
#include "accountsets/ui/frmCreateNew.h"
#include "accountsets/ui/frmCreateWrap.h"
#include "accountsets/ui/frmEditWrapName.h"
#include "accountsets/ui/frmSelectWrap.h"
#include "accountsets/ui/frmViewWrapInfo.h"
#include "accountsets/ui/frmWrapInfo.h"
#include "app/ui/AppWindows.h"
#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "platform/ui/QtPrompter.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "support/AccountSetFolder.h"
#include "support/Unremovable.h"

namespace {

// The size a page gets when maximized in the main window on a common screen.
constexpr QSize kPageSize(1100, 640);

class WrapScreenshots : public AccountSetFolder {
 protected:
  void SetUp() override {
    AccountSetFolder::SetUp();
    MakeSetFile(QStringLiteral("演示账套"), 2009);
    {
      // The open set is made through the new-set dialog, as a user makes one.
      frmCreateWrap dialog;
      const WrapInfoForm& f = dialog.Form();
      f.txtWrapName->setText(QStringLiteral("北京华信商贸有限公司"));
      f.comArea->setCurrentIndex(f.comArea->findText(QStringLiteral("朝阳区")));
      f.DTPickerZTQYRQ->setDate(QDate(2009, 1, 1));
      prompter.Answer(Msg::Yes);  // the start date is right
      f.cmdDone->click();
      ASSERT_EQ(dialog.result(), QDialog::Accepted) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
      prompter.Clear();
    }
    MakeSetFile(QStringLiteral("北京华信商贸有限公司"), 2008);
    ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("北京华信商贸有限公司"), 2009)));
  }
  // Runs `act` with the program's own message boxes, pictures the first one shown as `picture`,
  // answers it with 确定, and gives its text.
  QString PictureTheMessage(const QString& picture, const std::function<void()>& act) {
    Platform::QtPrompter boxes;
    Platform::InstallPrompter(&boxes);
    QString shown;
    QTimer answering;
    answering.setInterval(20);
    QObject::connect(&answering, &QTimer::timeout, [&shown, &picture] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      if (shown.isEmpty()) {
        shown = box->text();
        AppWindows::Screenshot(box, picture);
      }
      box->button(QMessageBox::Ok)->click();
    });
    answering.start();
    act();
    answering.stop();
    Platform::InstallPrompter(&prompter);
    return shown;
  }
  // An entrusting unit as an accountant would type it (rows and columns of the sheet).
  static void FillSheet(SpreadGrid* grid) {
    if (!grid) return;
    const struct {
      int row, col;
      const char* text;
    } cells[] = {{1, 3, "北京华信商贸有限公司"}, {3, 3, "王建国 010-65001234"}, {5, 3, "500万元"},
                 {8, 3, "北京市朝阳区建国路88号"}, {6, 3, "2005-06-18"}, {2, 5, "10235678-9"},
                 {15, 5, "110105102356789"}, {5, 5, "有限责任公司"}, {11, 3, "工商银行 0200001509024567890"},
                 {11, 5, "北京市朝阳区建国路支行"}, {10, 3, "010-65001235"}, {10, 5, "100022"},
                 {9, 3, "李小红 13901234567"}, {9, 5, "北京市朝阳区建国路88号"}};
    for (const auto& c : cells) {
      grid->Model().SetText(c.row, c.col, QString::fromUtf8(c.text));
      Q_EMIT grid->cellChanged(c.row, c.col);
    }
  }
  static void Shoot(QWidget* window, const QString& name, const QSize& size = {}) {
    window->show();
    if (size.isValid()) window->resize(size);
    QApplication::processEvents();
    AppWindows::Screenshot(window, name);
  }
};

TEST_F(WrapScreenshots, Chooser) {
  frmSelectWrap chooser;
  chooser.Fill();
  Shoot(&chooser, QStringLiteral("frmSelectWrap"));
}

TEST_F(WrapScreenshots, NewSetDialog) {
  frmCreateWrap dialog;
  Shoot(&dialog, QStringLiteral("frmCreateWrap"));
}

// "新建账套成功。" over the dialog, its busy line gone from behind the box.
TEST_F(WrapScreenshots, NewSetToldMade) {
  frmCreateWrap dialog;
  const WrapInfoForm& f = dialog.Form();
  f.txtWrapName->setText(QStringLiteral("上海明达贸易有限公司"));
  f.comArea->setCurrentIndex(f.comArea->findText(QStringLiteral("朝阳区")));
  f.DTPickerZTQYRQ->setDate(QDate(2009, 1, 1));
  dialog.show();
  QApplication::processEvents();
  Platform::QtPrompter boxes;
  Platform::InstallPrompter(&boxes);
  QTimer answering;
  answering.setInterval(50);
  bool busyLineShown = false;
  QObject::connect(&answering, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    if (box->text() == QStringLiteral("新建账套成功。")) {
      busyLineShown = f.lblIndustryRemark->isVisible() && f.lblIndustryRemark->text().contains(QStringLiteral("请稍候"));
      AppWindows::Screenshot(box, QStringLiteral("frmCreateWrapMade"));
    }
    box->buttons().first()->click();
  });
  answering.start();
  QTest::mouseClick(f.cmdDone, Qt::LeftButton);
  answering.stop();
  Platform::InstallPrompter(&prompter);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(busyLineShown);
}

TEST_F(WrapScreenshots, SetInformationView) {
  frmViewWrapInfo dialog;
  Shoot(&dialog, QStringLiteral("frmViewWrapInfo"));
}

TEST_F(WrapScreenshots, RenameDialog) {
  frmEditWrapName dialog(ClsWrap(QStringLiteral("北京华信商贸有限公司"), 2009));
  Shoot(&dialog, QStringLiteral("frmEditWrapName"));
}

// The program's own message box of a rename that a file in the set's folder stops, pictured
// before it is answered: the text and under it the file, where it lies.
TEST_F(WrapScreenshots, RenameRefusedMessage) {
  QFile stray(ProgramFolder::WrapFolder(QStringLiteral("演示账套")) + QStringLiteral("/演示_2009.qzr"));
  ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
  stray.close();
  const QString shown = PictureTheMessage(QStringLiteral("RenameRefusedMessage"), [] {
    EXPECT_FALSE(ModAccountWrap::RenameWrap(QStringLiteral("演示"), ClsWrap(QStringLiteral("演示账套"), 2009)));
  });
  EXPECT_EQ(shown, QStringLiteral("账套更名失败，账套仍保留原来的名称。\n目标位置已有同名的文件：") + stray.fileName());
}

// The message box of a year file its owner can still change, in a folder this user cannot write:
// the reason, the file, and what the owner can do. The folder is shut by its immutable mark, which
// needs root; the picture is left out otherwise.
TEST_F(WrapScreenshots, UnfollowableYearFileMessage) {
  const QString folder = ProgramFolder::WrapFolder(QStringLiteral("演示账套"));
  Unremovable shut(folder);
  if (!shut.Held()) GTEST_SKIP() << "the immutable mark needs root and a file system that keeps it";
  ModAccountWrap::CloseWrap();
  const QString shown = PictureTheMessage(QStringLiteral("UnfollowableYearFileMessage"), [] {
    EXPECT_FALSE(Database::OpenWrap(QStringLiteral("演示账套"), 2009));
  });
  EXPECT_TRUE(shown.startsWith(QStringLiteral("数据库连接错误。\n年度文件的所有者仍可以修改它"))) << shown.toStdString();
}

TEST_F(WrapScreenshots, HomePage) {
  {
    frmWrapInfo sheet;
    auto* grid = sheet.findChild<SpreadGrid*>(QStringLiteral("fpSpread1"));
    ASSERT_NE(grid, nullptr);
    FillSheet(grid);
    grid->SetCurrentCell(1, 3);
    ASSERT_TRUE(sheet.Save());
  }
  frmAccountWrapInfo page;
  Shoot(&page, QStringLiteral("frmAccountWrapInfo"), kPageSize);
  Shoot(&page, QStringLiteral("frmAccountWrapInfo-small"), page.minimumSizeHint());
}

TEST_F(WrapScreenshots, EntrustingUnitSheet) {
  frmWrapInfo sheet;
  FillSheet(sheet.findChild<SpreadGrid*>(QStringLiteral("fpSpread1")));
  Shoot(&sheet, QStringLiteral("frmWrapInfo"), kPageSize);
  sheet.PickDate();
  Shoot(sheet.findChild<QCalendarWidget*>(QStringLiteral("calSetUpDate")), QStringLiteral("frmWrapInfo-calendar"));
}

TEST_F(WrapScreenshots, ParametersDialog) {
  frmAddAccountWrap dialog;
  Shoot(&dialog, QStringLiteral("frmAddAccountWrap"));
  dialog.findChild<QPushButton*>(QStringLiteral("cmdNext"))->click();
  Shoot(&dialog, QStringLiteral("frmAddAccountWrap-company"));
}

TEST_F(WrapScreenshots, NewYearDialog) {
  frmCreateNew dialog;
  Shoot(&dialog, QStringLiteral("frmCreateNew"));
}

}  // namespace
