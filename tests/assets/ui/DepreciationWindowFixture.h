/*
 * Builds on the voucher editor's test set by storing three asset cards, and reaches the two
 * depreciation windows through the main window's own menu actions. Both ways in go through
 * TriggerMenu: OnRun arranges its handler first and closes the dialog after the step, while
 * OpenReport looks its window up among the loaded ones. Rows turns a grid into plain strings that
 * a test can compare in one go.
 */
#pragma once

#include <QComboBox>
#include <QLabel>

#include "assets/GLInfo.h"
#include "assets/ui/frmGDZCJTZJ.h"
#include "assets/ui/frmGDZCZJDetail.h"
#include "vouchers/ui/BillEditorFixture.h"

// The editor's set (星光 2009, current period 1) with three cards depreciating in January:
//   G01 车床 on 550101, month 3 of 60, 100.00 a month
//   G02 货车 on 550101, month 12 of 12 (final), 158.38 = 2000.01 - 11 * 158.33 - 100.00 (rate 5)
//   G03 电脑 on 550203, month 1 of 36, 83.33 a month
class DepreciationWindowFixture : public BillEditorFixture {
 protected:
  void SetUp() override {
    BillEditorFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the cards would be stored on a half-built set.
    if (HasFatalFailure()) return;
    ModAccount::FillAccountFullNames();
    StoreCard(QStringLiteral("G01"), QStringLiteral("车床"), 6000, 0, 60, 100, 0, QStringLiteral("2008-10-20"),
              QStringLiteral("550101"));
    StoreCard(QStringLiteral("G02"), QStringLiteral("货车"), 2000.01, 100, 12, 158.33, 158.38,
              QStringLiteral("2008-01-31"), QStringLiteral("550101"));
    // The last month takes up the rounding: 3000 - 35 x 83.33 = 83.45.
    StoreCard(QStringLiteral("G03"), QStringLiteral("电脑"), 3000, 0, 36, 83.33, 83.45, QStringLiteral("2008-12-01"),
              QStringLiteral("550203"));
  }

  static void StoreCard(const QString& id, const QString& name, double cost, double residual, int life, double monthly,
                        double last, const QString& in, const QString& expense) {
    ClsGLInfo card;
    card.GDZCId = id;
    card.GDZCName = name;
    card.GDZCType = 1;
    card.GDZCInDate = in;
    // The life ends on the last day of the month `life` months after the in-date: 2008-01-31 and
    // 12 months give 2009-01-31, which makes January G02's final month.
    const QDate month = QDate::fromString(in, Qt::ISODate).addMonths(life);
    card.GDZCEndDate = QDate(month.year(), month.month(), month.daysInMonth()).toString(Qt::ISODate);
    card.GDZCAccCode = QStringLiteral("1501");
    card.LJZJAccCode = QStringLiteral("1502");
    card.ZJFYAccCode = expense;
    card.RZYZ = cost;
    card.YJJCZ = residual;
    card.YJJCZL = residual > 0 ? QStringLiteral("5") : QStringLiteral("0");
    card.UseMonth = life;
    card.MonthZJE = monthly;
    card.LastMonthZJE = last;
    ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew));
  }

  // The grid's rows, cells joined by "|".
  static QStringList Rows(const GridModel& grid) {
    QStringList rows;
    for (int r = 1; r <= grid.RowCount(); ++r) {
      QStringList cells;
      for (int c = 1; c <= grid.ColumnCount(); ++c) cells << grid.Text(r, c).trimmed();
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }

  // 固定资产计提折旧 as the menu opens it, `step` run on it while it is shown.
  void OnRun(std::function<void(frmGDZCJTZJ*)> step) {
    bool opened = false;
    // Set up before the menu fires, as the handler has to run while the dialog is shown. A wrong
    // dialog leaves `opened` false, so the check at the end fails too.
    WhenModal([&](QWidget* modal) {
      auto* run = qobject_cast<frmGDZCJTZJ*>(modal);
      ASSERT_NE(run, nullptr) << modal->objectName().toStdString();
      opened = true;
      step(run);
      // A step may have closed the dialog itself; if not, it is closed here so that the menu call
      // can return.
      if (run->isVisible()) run->reject();
    });
    TriggerMenu("MenuGDZCJTZJ");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opened);
  }

  // 固定资产折旧明细表 as the menu opens it.
  frmGDZCZJDetail* OpenReport() {
    TriggerMenu("MenuGDZCZJDetail");
    // Null when the window is not loaded or is of another class, so a test checks it before use.
    return qobject_cast<frmGDZCZJDetail*>(ModWindows::FindLoaded(QStringLiteral("frmGDZCZJDetail")));
  }

  void TriggerMenu(const char* name) {
    QAction* action = main->MenuAction(QString::fromLatin1(name));
    ASSERT_TRUE(action && action->isEnabled()) << name;
    action->trigger();
    QApplication::processEvents();
  }
};
