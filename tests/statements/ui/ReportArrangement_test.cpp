// The 窗口 menu's cascade and tile over the five analyses: every open window is shown, in its normal
// state and no smaller than a report's least size (10800 x 6800 twips); tiled, side by side within
// the area. Pictures are saved when QUORVANE_SCREENSHOTS names a folder.

#include <QCheckBox>
#include <QRegion>
#include <QScrollBar>

#include "widgets/TabManager.h"
#include "app/ui/AppWindows.h"
#include "widgets/ui/WindowHelpers.h"
#include "books/ui/BookWindowFixture.h"
#include "periodend/MonthClose.h"
#include "statements/ui/frmAccountReceivableSearch.h"
#include "vouchers/ui/frmBillCheck.h"

namespace {

const QSize kReportLeast(ModCommon::TwipsToPixels(10800), ModCommon::TwipsToPixels(6800));

class ReportArrangement : public BookWindowFixture {
 protected:
  // Sales to two customers and office, travel and bank costs of January, posted and closed; the
  // five analyses open, each maximised as it opens.
  void OpenAnalyses() {
    Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD) "
                        "VALUES ('113101', '华北客户', 2, 1), ('113102', '华南客户', 2, 1)"));
    Store(4, QDate(2009, 1, 25), {{"113101", 11700, 0}, {"5101", 0, 10000}, {"21710105", 0, 1700}});
    Store(5, QDate(2009, 1, 26), {{"113102", 5850, 0}, {"5101", 0, 5000}, {"21710105", 0, 850}});
    Store(7, QDate(2009, 1, 28), {{"550202", 800, 0}, {"550301", 35, 0}, {"1002", 0, 835}});
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2, VCH_Post = '李四'"));
    ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
    prompter.Clear();
    for (const char* menu : {"MenuReceive", "MenuPay", "MenuManageFee", "MenuBusinessFee", "MenuFinanceFee"}) {
      WhenModal([](QWidget* modal) {
        Child<QCheckBox>(modal, "CheckDisplay")->setChecked(false);
        static_cast<frmAccountReceivableSearch*>(modal)->Confirm();
      });
      main->MenuAction(QString::fromLatin1(menu))->trigger();
      QApplication::processEvents();
    }
  }

  QMdiArea* Area() const { return main->MdiArea(); }

  // Runs a command of the 窗口 menu as a click on it does.
  void Arrange(const char* command) {
    QAction* action = main->MenuAction(QString::fromLatin1(command));
    ASSERT_NE(action, nullptr) << command;
    action->trigger();
    QApplication::processEvents();
  }

  // What the user sees of each child window: its caption, and whether it is shown in its normal
  // state at least as large as a report needs (the picture page by its own content).
  QStringList Seen() const {
    QStringList seen;
    for (QMdiSubWindow* frame : Area()->subWindowList(QMdiArea::CreationOrder)) {
      const bool report = qobject_cast<BookWindow*>(frame->widget()) != nullptr;
      const QSize inside = frame->widget()->size();
      const bool large = !report || (inside.width() >= kReportLeast.width() && inside.height() >= kReportLeast.height());
      const bool normal = frame->isVisible() && !frame->isMaximized() && !frame->isMinimized();
      seen << frame->windowTitle() + (normal ? QString() : QStringLiteral(" hidden or not normal")) +
                  (large ? QString() : QStringLiteral(" too small"));
    }
    return seen;
  }

  static QStringList Analyses() {
    return {QStringLiteral("应收账款分析表"), QStringLiteral("应付账款分析表"), QStringLiteral("管理费用分析表"),
            QStringLiteral("营业费用分析表"), QStringLiteral("财务费用分析表")};
  }
};

TEST_F(ReportArrangement, CascadeShowsEveryWindowAtItsLeastSizeOneTitleBarApart) {
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1280, 800)));
  OpenAnalyses();
  ASSERT_EQ(Area()->subWindowList().size(), 6);
  QMdiSubWindow* front = Area()->activeSubWindow();
  ASSERT_EQ(front->windowTitle(), QStringLiteral("财务费用分析表"));
  // One of them minimised by the user, who then goes back to the last one.
  Area()->subWindowList(QMdiArea::CreationOrder)[2]->showMinimized();
  Area()->setActiveSubWindow(front);
  QApplication::processEvents();
  ASSERT_EQ(Area()->activeSubWindow(), front);

  Arrange("MenuCascade");
  EXPECT_EQ(Seen(), QStringList{QStringLiteral("账务处理")} + Analyses());
  // Each title bar below and to the right of the one before; the window in front stays in front.
  const QList<QMdiSubWindow*> frames = Area()->subWindowList(QMdiArea::CreationOrder);
  for (int i = 1; i < frames.size(); ++i) {
    EXPECT_GT(frames[i]->y(), frames[i - 1]->y()) << frames[i]->windowTitle().toStdString();
    EXPECT_GT(frames[i]->x(), frames[i - 1]->x()) << frames[i]->windowTitle().toStdString();
  }
  EXPECT_EQ(Area()->activeSubWindow()->windowTitle(), front->windowTitle());
  EXPECT_EQ(Area()->subWindowList(QMdiArea::StackingOrder).last()->windowTitle(), front->windowTitle());
  AppWindows::Screenshot(main, QStringLiteral("cascade"));

  // A window in its normal state is not made smaller than a report needs.
  front->resize(300, 200);
  EXPECT_GE(front->widget()->width(), kReportLeast.width());
  EXPECT_GE(front->widget()->height(), kReportLeast.height());
}

// Two and three windows, as the user tiles them to compare: side by side in one row, each from the
// area's top to its bottom, in the order of their tabs, all inside the area (no scroll bar), each
// at least its own least size; where two least widths do not fit, the later window stands over the
// earlier one's right part, the active one whole in front and every other one in sight beside it.
TEST_F(ReportArrangement, TwoAndThreeWindowsStandSideBySideWithinTheArea) {
  OpenAnalyses();
  ModTabManager::Instance().PopupTab = 1;
  ModTabManager::CloseCurrentTab();  // the picture page
  QApplication::processEvents();
  for (const int open : {3, 2}) {
    for (const QSize screen : {QSize(1440, 900), QSize(1000, 667)}) {
      SCOPED_TRACE(std::to_string(screen.width()) + " " + std::to_string(open));
      // The first `open` analyses, maximised as they opened; the others closed.
      for (QMdiSubWindow* frame : Area()->subWindowList(QMdiArea::CreationOrder).mid(open)) {
        ModWindows::Unload(frame->widget());
      }
      QApplication::processEvents();
      const QList<QMdiSubWindow*> all = Area()->subWindowList(QMdiArea::CreationOrder);
      ASSERT_EQ(all.size(), open);
      for (QMdiSubWindow* frame : all) frame->showMaximized();
      QMdiSubWindow* active = all[0];
      Area()->setActiveSubWindow(active);
      ASSERT_TRUE(AppWindows::Resize(main, screen));
      Arrange("MenuTileHorizontal");
      const QRect view = Area()->viewport()->rect();
      EXPECT_EQ(Area()->horizontalScrollBar()->maximum(), 0);
      EXPECT_EQ(Area()->verticalScrollBar()->maximum(), 0);
      for (int i = 0; i < open; ++i) {
        const QRect place = all[i]->geometry();
        SCOPED_TRACE(all[i]->windowTitle().toStdString());
        EXPECT_TRUE(view.contains(place));
        EXPECT_EQ(place.top(), view.top());
        EXPECT_EQ(place.bottom(), view.bottom());
        EXPECT_GE(all[i]->widget()->width(), kReportLeast.width());
        if (i > 0) {
          EXPECT_GT(place.left(), all[i - 1]->geometry().left() + 40) << "side by side";
        }
      }
      EXPECT_EQ(all[0]->geometry().left(), view.left());
      EXPECT_EQ(all[open - 1]->geometry().right(), view.right());
      EXPECT_EQ(Area()->activeSubWindow(), active);
      const QList<QMdiSubWindow*> stacked = Area()->subWindowList(QMdiArea::StackingOrder);
      EXPECT_EQ(stacked.last(), active);
      // Every window shows a strip of itself beside those in front of it.
      for (int i = 0; i < stacked.size(); ++i) {
        QRegion shown(stacked[i]->geometry());
        for (int above = i + 1; above < stacked.size(); ++above) shown -= stacked[above]->geometry();
        EXPECT_GE(shown.boundingRect().width(), 40) << stacked[i]->windowTitle().toStdString() << " hidden";
      }
      AppWindows::Screenshot(main, QStringLiteral("tile-%1-%2").arg(open).arg(screen.width()));
    }
  }
}

// Windows whose least sizes fit their shares share the area edge to edge.
TEST_F(ReportArrangement, WindowsThatFitTheirSharesTileEdgeToEdge) {
  OpenAnalyses();
  ModTabManager::Instance().PopupTab = 1;
  ModTabManager::CloseCurrentTab();
  QApplication::processEvents();
  for (QMdiSubWindow* frame : Area()->subWindowList(QMdiArea::CreationOrder).mid(2)) ModWindows::Unload(frame->widget());
  QApplication::processEvents();
  const QList<QMdiSubWindow*> all = Area()->subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(all.size(), 2);
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1900, 1000)));
  Arrange("MenuTileHorizontal");
  const QRect view = Area()->viewport()->rect();
  EXPECT_EQ(all[0]->geometry(), QRect(0, 0, view.width() / 2, view.height()));
  EXPECT_EQ(all[1]->geometry(), QRect(view.width() / 2, 0, view.width() - view.width() / 2, view.height()));
}

// Seven windows of three least sizes (the 账务处理 panel, the five analyses, and the voucher list,
// which declares none and takes a report's), 管理费用分析表 active. Tile keeps each no smaller than its
// own least size, in two rows, and shows the active window whole in front; cascade shows the active
// window too. Both at the usual screen and at a small main window.
TEST_F(ReportArrangement, TileAndCascadeKeepEachWindowAtItsOwnLeastSizeAndShowTheActiveOne) {
  OpenAnalyses();
  ModWindows::AddChild(new frmBillCheck);
  QApplication::processEvents();
  ASSERT_EQ(Area()->subWindowList().size(), 7);
  QMdiSubWindow* active = nullptr;
  for (QMdiSubWindow* frame : Area()->subWindowList()) {
    if (frame->windowTitle() == QStringLiteral("管理费用分析表")) active = frame;
  }
  ASSERT_NE(active, nullptr);
  // What each window is no smaller than, inside its frame: what it declares (a report's when
  // nothing), and what its content needs.
  const auto least = [](const QMdiSubWindow* frame) {
    const QSize declared = frame->widget()->minimumSize();
    return (declared.isNull() ? kReportLeast : declared).expandedTo(frame->widget()->minimumSizeHint());
  };
  for (const QSize screen : {QSize(1440, 900), QSize(1000, 667)}) {
    SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
    ASSERT_TRUE(AppWindows::Resize(main, screen));
    Area()->setActiveSubWindow(active);
    Arrange("MenuTileHorizontal");
    const QList<QMdiSubWindow*> frames = Area()->subWindowList(QMdiArea::CreationOrder);
    const QRect view = Area()->viewport()->rect();
    for (int i = 0; i < frames.size(); ++i) {
      const QMdiSubWindow* frame = frames[i];
      SCOPED_TRACE(frame->windowTitle().toStdString());
      EXPECT_TRUE(frame->isVisible() && !frame->isMaximized() && !frame->isMinimized());
      EXPECT_GE(frame->widget()->height(), least(frame).height());
      EXPECT_GE(frame->widget()->width(), least(frame).width());
      // Two rows (three windows, then four), in tab order, each window right of the one before.
      EXPECT_EQ(frame->y() == frames[0]->y(), i < 3);
      if (i > 0 && i != 3) {
        EXPECT_GT(frame->x(), frames[i - 1]->x());
      }
    }
    EXPECT_EQ(Area()->activeSubWindow(), active);
    EXPECT_EQ(Area()->subWindowList(QMdiArea::StackingOrder).last(), active);
    EXPECT_TRUE(view.contains(active->geometry())) << "the active window out of view";
    AppWindows::Screenshot(main, QStringLiteral("tile-%1").arg(screen.width()));

    Arrange("MenuCascade");
    EXPECT_EQ(Area()->activeSubWindow(), active);
    EXPECT_TRUE(view.intersects(active->geometry()));
    EXPECT_TRUE(Area()->viewport()->rect().contains(active->geometry().topLeft()));
    for (QMdiSubWindow* frame : frames) {
      EXPECT_GE(frame->widget()->width(), least(frame).width()) << frame->windowTitle().toStdString();
      EXPECT_GE(frame->widget()->height(), least(frame).height()) << frame->windowTitle().toStdString();
    }
    AppWindows::Screenshot(main, QStringLiteral("cascade-%1").arg(screen.width()));
  }
}

// Where a window is wider than the area but the windows fit its height, the area scrolls sideways,
// and the scroll bar takes its height from the area: tile and cascade leave the active window's lower
// edge above it (before, 14 px of it lay under the bar), at the smallest main window and up.
TEST_F(ReportArrangement, TheActiveWindowStaysWholeAboveAScrollBarTheArrangementBrings) {
  OpenAnalyses();
  ModTabManager::Instance().PopupTab = 1;
  ModTabManager::CloseCurrentTab();  // the picture page, which is taller than a small area
  QApplication::processEvents();
  for (const QSize size : {QSize(902, 667), QSize(1000, 667), QSize(1440, 900)}) {
    for (const int open : {1, 2, 5}) {
      for (const char* command : {"MenuTileHorizontal", "MenuCascade"}) {
        SCOPED_TRACE(std::to_string(size.width()) + " " + std::to_string(open) + " " + command);
        // The first `open` analyses open, the last of them active.
        const QList<QMdiSubWindow*> all = Area()->subWindowList(QMdiArea::CreationOrder);
        for (int i = 0; i < all.size(); ++i) {
          if (i < open) all[i]->showNormal(); else all[i]->hide();
        }
        Area()->setActiveSubWindow(all[open - 1]);
        ASSERT_TRUE(AppWindows::Resize(main, size));
        Arrange(command);
        const QRect view = Area()->viewport()->rect();
        const QMdiSubWindow* active = Area()->activeSubWindow();
        ASSERT_NE(active, nullptr);
        EXPECT_GE(view.bottom(), active->geometry().bottom()) << "the lower edge under the scroll bar";
        EXPECT_LE(view.top(), active->geometry().top());
        // From a 1000 x 667 screen on, a report's least width fits the area too: the window is whole.
        if (size.width() >= 1000) {
          EXPECT_TRUE(view.contains(active->geometry()));
        }
      }
    }
  }
}

}  // namespace
