// The 窗口 menu's cascade and tile over the five analyses: every open window is shown, in its normal
// state and no smaller than a report's least size (10800 x 6800 twips), and where they do not fit
// the area scrolls. Pictures are saved when QUORVANE_SCREENSHOTS names a folder.

#include <QCheckBox>
#include <QScrollBar>

#include "app/TabManager.h"
#include "app/ui/AppWindows.h"
#include "app/ui/WindowHelpers.h"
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
  main->resize(1280, 800);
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

TEST_F(ReportArrangement, TileShowsEveryWindowSideBySideAndTheAreaScrollsToThoseBeyondIt) {
  main->resize(1280, 800);
  OpenAnalyses();
  // The picture page closed from its tab, which leaves the others minimised, as the program does.
  ModTabManager::Instance().PopupTab = 1;
  ModTabManager::CloseCurrentTab();
  QApplication::processEvents();
  ASSERT_EQ(Area()->subWindowList().size(), 5);
  QMdiSubWindow* active = Area()->activeSubWindow();
  ASSERT_NE(active, nullptr);

  Arrange("MenuTileHorizontal");
  EXPECT_EQ(Seen(), Analyses());
  const QList<QMdiSubWindow*> frames = Area()->subWindowList();
  for (int i = 0; i < frames.size(); ++i) {
    for (int j = i + 1; j < frames.size(); ++j) {
      EXPECT_FALSE(frames[i]->geometry().intersects(frames[j]->geometry()))
          << frames[i]->windowTitle().toStdString() << " / " << frames[j]->windowTitle().toStdString();
    }
  }
  EXPECT_EQ(Area()->activeSubWindow(), active);
  // In the order of their tabs, one row after the other.
  const QList<QMdiSubWindow*> opened = Area()->subWindowList(QMdiArea::CreationOrder);
  for (int i = 1; i < opened.size(); ++i) {
    const QRect before = opened[i - 1]->geometry();
    EXPECT_TRUE(opened[i]->y() > before.y() || (opened[i]->y() == before.y() && opened[i]->x() > before.x()))
        << opened[i]->windowTitle().toStdString();
  }
  // Five reports of least size do not fit 1280 x 800: they fill the width and the area scrolls down.
  EXPECT_EQ(Area()->horizontalScrollBar()->maximum(), 0);
  EXPECT_GT(Area()->verticalScrollBar()->maximum(), 0);
  AppWindows::Screenshot(main, QStringLiteral("tile"));
}

// Seven windows of three least sizes (the 账务处理 panel, the five analyses, and the voucher list,
// which declares none and takes a report's), 管理费用分析表 active. Where they do not fit, tile keeps
// each at its own least height and no narrower than its own least width, fills the width before it
// goes down, and shows the active window; cascade shows the active window too. Both at the usual
// screen and at a small main window.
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
    main->resize(screen);
    QApplication::processEvents();
    Area()->setActiveSubWindow(active);
    Arrange("MenuTileHorizontal");
    const QList<QMdiSubWindow*> frames = Area()->subWindowList(QMdiArea::CreationOrder);
    QSet<int> heights;
    const QRect view = Area()->viewport()->rect();
    for (int i = 0; i < frames.size(); ++i) {
      const QMdiSubWindow* frame = frames[i];
      SCOPED_TRACE(frame->windowTitle().toStdString());
      EXPECT_TRUE(frame->isVisible() && !frame->isMaximized() && !frame->isMinimized());
      // Seven windows do not fit: each is at its own least height, its row as wide as the area.
      EXPECT_EQ(frame->widget()->height(), least(frame).height());
      EXPECT_GE(frame->widget()->width(), least(frame).width());
      heights << frame->height();
      const bool lastOfRow = i == frames.size() - 1 || frames[i + 1]->y() != frame->y();
      if (lastOfRow) {
        EXPECT_EQ(frame->geometry().right() + 1 - frames[0]->x(), std::max(view.width(), frame->width()));
      }
      if (i == 0) continue;
      // Along the row while the width holds the next window, then from the left of the next row.
      const QRect before = frames[i - 1]->geometry();
      if (frame->y() == before.y()) {
        EXPECT_EQ(frame->x(), before.right() + 1);
      } else {
        EXPECT_EQ(frame->x(), frames[0]->x());
        EXPECT_GT(before.right() + 1 + frame->width() - frames[0]->x(), view.width());
      }
    }
    EXPECT_GT(heights.size(), 1);
    EXPECT_EQ(Area()->activeSubWindow(), active);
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
        main->resize(size);
        QApplication::processEvents();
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
