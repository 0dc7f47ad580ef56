// An opening quantity typed on "-数量-": whichever way the user turns from the sheet, a figure it
// shows is in the year file.

#include <QMdiSubWindow>

#include "OpeningWindowFixture.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"

namespace {

class OpeningQuantity : public OpeningWindowFixture {};

// 1211 原材料 is the sheet's only row: neither Enter nor Down can take the cursor off it. 100 typed
// into its 期初数量余额, then each way of turning from the sheet. A figure committed on the row is
// stored once the cursor is asked to leave it and cannot; 汇总 is not offered on this sheet, so the
// figure stays in its editor and the close at the end stores it; Esc in the editor takes it back.
TEST_F(OpeningQuantity, AFigureTheSheetShowsIsStoredWhicheverWayTheUserTurnsFromIt) {
  Start(QStringLiteral("2009-04-01"));
  enum class Way { None, Down, OtherSheet, Summarise, F12, CloseButton, Esc };
  const struct {
    const char* name;
    bool enter;  // Enter pressed before turning away; otherwise the cell's editor is still open
    Way way;
    bool typing;    // the user is still in the editor afterwards
    double stored;  // what the year file holds after the way, the figure the sheet shows
  } cases[] = {
      {"Enter", true, Way::None, false, 100},
      {"Down", false, Way::Down, false, 100},
      {"Enter and Down", true, Way::Down, false, 100},
      {"another sheet", false, Way::OtherSheet, false, 100},
      {"another sheet after Enter", true, Way::OtherSheet, false, 100},
      {"汇总, not offered here", false, Way::Summarise, true, 0},
      {"关闭(F12)", false, Way::F12, false, 100},
      {"关闭(F12) after Enter", true, Way::F12, false, 100},
      {"the window's close button", false, Way::CloseButton, false, 100},
      {"the window's close button after Enter", true, Way::CloseButton, false, 100},
      {"Esc in the editor", false, Way::Esc, false, 0},
      {"Esc after Enter", true, Way::Esc, false, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Exec(QStringLiteral("DELETE FROM TBL_Rest"));
    frmInitialData* window = OpenFromPage();
    ASSERT_NE(window, nullptr);
    Choose(window, QStringLiteral("-数量-"));
    SpreadGrid* grid = Grid(window, "fpSpread3");
    ASSERT_EQ(grid->Model().RowCount(), 1);
    Cursor(grid, 1, 10);
    Type(QStringLiteral("100"));
    if (c.enter) {
      Key(Qt::Key_Return);
      QApplication::processEvents();
    }
    prompter.Clear();
    switch (c.way) {
      case Way::None: break;
      case Way::Down: Key(Qt::Key_Down); break;
      case Way::OtherSheet: Choose(window, QStringLiteral("人民币")); break;
      case Way::Summarise: QTest::keyClick(window, Qt::Key_S, Qt::AltModifier); break;
      case Way::F12: Key(Qt::Key_F12); break;
      case Way::CloseButton: ModWindows::FrameOf(window)->close(); break;
      case Way::Esc: Key(Qt::Key_Escape); break;
    }
    QApplication::processEvents();
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'|').toStdString();
    EXPECT_EQ(Stored(QStringLiteral("RST_QuantityDebitQM"), QStringLiteral("1211"), 3).toDouble(), c.stored);
    QWidget* left = ModWindows::FindLoaded(QStringLiteral("frmInitialData"));
    if (c.typing) {
      ASSERT_EQ(left, window);
      EXPECT_FALSE(window->findChild<QPushButton*>(QStringLiteral("cmdSave"))->isEnabled());
      EXPECT_TRUE(grid->IsEditing());
      EXPECT_EQ(grid->EditorText(), QStringLiteral("100"));
    } else if (left) {
      EXPECT_FALSE(grid->IsEditing());
      const QString shown = grid->Model().Text(1, 10);
      EXPECT_EQ(shown, c.stored ? QStringLiteral("100.00") : QString());
    }
    if (left) {
      left->close();
      QApplication::processEvents();
      // The close stores what the editor still held.
      EXPECT_EQ(Stored(QStringLiteral("RST_QuantityDebitQM"), QStringLiteral("1211"), 3).toDouble(),
                c.typing ? 100 : c.stored);
    }
    ASSERT_EQ(ModWindows::FindLoaded(QStringLiteral("frmInitialData")), nullptr);
  }
}

}  // namespace
