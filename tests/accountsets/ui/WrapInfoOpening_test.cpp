// 委托单位基本信息 opened from the home page's button, in a main window of 1000 x 667: the sheet
// shows from A1, its captions beside their cells, with the cursor on C6 in sight.

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "accountsets/TemplateFiles.h"
#include "app/ui/MainWindowFixture.h"
#include "widgets/ui/WindowRegistry.h"
#include "grid/ui/SpreadGrid.h"

namespace {

class WrapInfoOpening : public MainWindowFixture {};

TEST_F(WrapInfoOpening, TheSheetOpensAtA1) {
  // The workbook template every set's sheet is copied from, as a start of the program writes it.
  ModTemplateFiles::Prepare();
  // On a display the main window takes the screen, as it opens (run it at 1000 x 667 and larger);
  // offscreen it is given the size of that smallest screen.
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    QTest::qWait(300);
  } else {
    main->showNormal();
    main->resize(1000, 667);
  }
  QApplication::processEvents();
  QWidget* home = ModWindows::ShowChildFront(QStringLiteral("frmAccountWrapInfo"));
  ASSERT_NE(home, nullptr);
  auto* edit = home->findChild<QPushButton*>(QStringLiteral("Command1"));
  ASSERT_NE(edit, nullptr);
  QTest::mouseClick(edit, Qt::LeftButton);
  QTest::qWait(50);
  QWidget* sheet = ModWindows::FindLoaded(QStringLiteral("frmWrapInfo"));
  ASSERT_NE(sheet, nullptr);
  auto* grid = sheet->findChild<SpreadGrid*>(QStringLiteral("fpSpread1"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
  const QModelIndex topLeft = grid->indexAt(QPoint(1, 1));
  EXPECT_EQ(topLeft.row(), 0);
  EXPECT_EQ(topLeft.column(), 0);
  EXPECT_EQ(grid->CurrentRow(), 6);
  EXPECT_EQ(grid->CurrentColumn(), 3);
  EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex()))) << "the cursor out of sight";
  AppWindows::Screenshot(main, QStringLiteral("frmWrapInfo-1000x667"));
}

}  // namespace
