// Each picture page's labels answer the mouse only over their own caption and icon: a label's box
// of blank lines may reach over its neighbour's caption (权限管理's lower half ran 备份与恢复). Real
// presses reach the page through its window, as the toolkit finds the widget under the point; a
// table of points per page, in the page canvas's coordinates, says which label each one reaches.

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "widgets/ui/ClickLabel.h"
#include "app/ui/frmBook.h"
#include "app/ui/frmSystem.h"
#include "app/ui/frmInitial.h"
#include "app/ui/frmReport.h"
#include "support/AppTestFolder.h"

namespace {

// Keeps the name of the label each press reaches ("" for none) and swallows the press and its
// release, so that no label's work runs.
class PressTaker : public QObject {
 public:
  QString reached;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window hands the press to the widget under the point; that widget is what it reached.
    if (!watched->isWidgetType()) return false;
    if (event->type() == QEvent::MouseButtonPress) {
      reached = qobject_cast<ClickLabel*>(watched) ? watched->objectName() : QString();
      return true;
    }
    return event->type() == QEvent::MouseButtonRelease;
  }
};

struct Point {
  int x, y;
  const char* label;  // "" for none
};

class PictureLabelHits : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    OpenSet(QStringLiteral("星光"), 2009);
    LogOn(QStringLiteral("主管"));
  }

  static void Check(QWidget* page, const std::vector<Point>& points) {
    page->resize(1000, 750);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    QWidget* canvas = page->findChild<QWidget*>(QStringLiteral("canvas"));
    ASSERT_NE(canvas, nullptr);
    PressTaker taker;
    qApp->installEventFilter(&taker);
    for (const Point& p : points) {
      taker.reached = QStringLiteral("(nothing pressed)");
      const QPoint at = canvas->mapTo(page, QPoint(p.x, p.y));
      QTest::mousePress(page->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
      QTest::mouseRelease(page->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
      EXPECT_EQ(taker.reached.toStdString(), p.label) << page->objectName().toStdString() << " at " << p.x << "," << p.y;
    }
    qApp->removeEventFilter(&taker);
  }
};

TEST_F(PictureLabelHits, SystemPage) {
  frmSystem page;
  Check(&page, {
                   {322, 148, "lblUser"},         // 权限管理's icon
                   {322, 214, "lblUser"},         // its caption's upper half
                   {322, 222, "lblUser"},         // and its lower half, over 备份与恢复's box
                   {322, 90, ""},                 // 权限管理's box above its icon
                   {322, 238, ""},                // between its caption and 备份与恢复's icon
                   {322, 284, "lblBackRestore"},  // 备份与恢复's icon
                   {322, 350, "lblBackRestore"},  // and caption
                   {513, 284, "lblUpgrade"},      // 系统升级's icon
                   {513, 350, "lblUpgrade"},      // and caption
                   {513, 225, ""},                // 系统升级's box above its icon
               });
}

TEST_F(PictureLabelHits, AccountingPage) {
  frmBook page;
  Check(&page, {
                   {62, 95, "lblBillNew"},     // 凭证输入's icon
                   {62, 150, "lblBillNew"},    // its caption
                   {17, 65, ""},               // its box's corner beside the icon
                   {107, 150, ""},             // beside its caption
                   {198, 235, "lblModifyBill"},
                   {198, 290, "lblModifyBill"},
                   {610, 290, "lblBalance"},   // 试算平衡 in the books box: icon
                   {610, 327, "lblBalance"},   // and caption
                   {562, 270, ""},             // its box's corner
                   {610, 354, "lblDetail"},    // 日记账/明细账's icon
               });
}

TEST_F(PictureLabelHits, ReportPage) {
  frmReport page;
  Check(&page, {
                   {187, 150, "lblAsset"},      // 资产负债表's icon
                   {187, 195, "lblAsset"},      // its caption
                   {332, 152, "lblProfit"},
                   {332, 196, "lblProfit"},
                   {496, 152, "lblTax"},
                   {435, 150, ""},              // 主要税金应交明细表's box beside its icon
                   {184, 290, "lblAssistant"},
                   {492, 475, "lblFinance"},
               });
}

TEST_F(PictureLabelHits, InitialPage) {
  frmInitial page;
  Check(&page, {
                   {95, 115, "lblAccount"},  // 科目管理's icon
                   {95, 170, "lblAccount"},  // its caption
                   {50, 85, ""},             // its box's corner
                   {95, 325, "lblRate"},
                   {275, 220, "lblBalance"},
                   {455, 275, "lblEndInit"},
               });
}

}  // namespace
