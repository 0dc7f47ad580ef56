// Pictures of the currency and project windows, saved when QUORVANE_SCREENSHOTS names a folder.
// They are for looking at, not assertions.

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "accounts/ChartFixture.h"
#include "app/ui/AppWindows.h"
#include "masterdata/ui/frmProjectEdit.h"
#include "masterdata/ui/frmProjectSelect.h"
#include "masterdata/ui/frmProjectShow.h"
#include "masterdata/ui/frmRateEdit.h"
#include "masterdata/ui/frmRateShow.h"

namespace {

// Only the two list windows get this size; the edit and selection dialogs keep the one they open
// with.
constexpr QSize kRateProjectScreenshotsPageSize(1100, 640);

class RateProjectScreenshots : public ChartFixture {
 protected:
  void SetUp() override {
    ChartFixture::SetUp();
    Database::ExecuteSql(QStringLiteral(
        "INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) VALUES ('USD', '美元', '2009-01-01', 6.8265), "
        "('JPY', '日元', '2009-01-01', 0.0712), ('GBP', '英镑', '2009-01-01', 10.0432)"));
    // The third value is the depth and the fourth the id one level up, '0' for a root: A10101 (3)
    // hangs under A101 (2), and that under A1 (1).
    Database::ExecuteSql(QStringLiteral(
        "INSERT INTO TBL_Project VALUES ('A1', '一期工程', 1, '0'), ('A101', '地基', 2, 'A1'), "
        "('A10101', '桩基', 3, 'A101'), ('A102', '主体结构', 2, 'A1'), ('B1', '二期工程', 1, '0')"));
  }
  static void Shoot(QWidget* window, const QString& name, const QSize& size = {}) {
    window->show();
    // A default QSize is (-1, -1) and not valid, so leaving the size out skips the resize.
    if (size.isValid()) window->resize(size);
    // Layout and painting wait in the event queue after show() and resize(); they are worked off
    // here, before the picture is taken.
    QApplication::processEvents();
    AppWindows::Screenshot(window, name);
  }
};

TEST_F(RateProjectScreenshots, CurrencyEditor) {
  frmRateEdit added;
  added.SetMode(QStringLiteral("NEW"));
  added.Load();
  added.setWindowTitle(QStringLiteral("新增汇率"));
  Shoot(&added, QStringLiteral("frmRateEdit-new"));
  frmRateEdit changed;
  changed.SetMode(QStringLiteral("EDIT"));
  // Load() takes no arguments, so the mode and the record's id have to be set before it.
  changed.SetSendId(QStringLiteral("2"));
  changed.Load();
  changed.setWindowTitle(QStringLiteral("修改汇率"));
  // The test sets the title and locks the code box itself, so the picture does not rely on Load()
  // for either.
  changed.findChild<QLineEdit*>(QStringLiteral("txtRatCode"))->setEnabled(false);
  Shoot(&changed, QStringLiteral("frmRateEdit-edit"));
}

TEST_F(RateProjectScreenshots, CurrencyList) {
  frmRateShow list;
  Shoot(&list, QStringLiteral("frmRateShow"), kRateProjectScreenshotsPageSize);
}

TEST_F(RateProjectScreenshots, ProjectWindows) {
  frmProjectShow list;
  // A tree paints no children of a collapsed item, so without this levels 2 and 3 would be missing
  // from the picture.
  list.findChild<QTreeWidget*>(QStringLiteral("tvwProject"))->expandAll();
  Shoot(&list, QStringLiteral("frmProjectShow"), kRateProjectScreenshotsPageSize);
  frmProjectSelect picker;
  Shoot(&picker, QStringLiteral("frmProjectSelect"));
  frmProjectEdit editor;
  editor.SetMode(QStringLiteral("NEW"));
  editor.Load();
  editor.setWindowTitle(QStringLiteral("新增项目"));
  Shoot(&editor, QStringLiteral("frmProjectEdit"));
}

}  // namespace
