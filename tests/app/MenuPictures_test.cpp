/*
 * Tests the picture menu without a window: where the buttons stand, which picture each one shows,
 * where the dot goes and which lines frame a button. PictureMenuState carries the last choice from
 * one call to the next.
 */
#include <gtest/gtest.h>

#include "app/MenuPictures.h"

namespace {

using namespace mduGraphic;

TEST(MenuPictures, VisibleButtonsStackFromTheTop) {
  MenuButtons buttons;
  buttons[2].visible = false;
  LayoutMenuButtons(buttons);
  // Visible buttons start at 30 and follow every 70. The hidden one keeps 0 and an empty tag and
  // uses up no number, so button 3 has tag 2 and the key Menu32: index, then tag.
  const int tops[] = {30, 100, 0, 170, 240};
  const char* tags[] = {"0", "1", "", "2", "3"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(buttons[i].top, tops[i]) << i;
    EXPECT_EQ(buttons[i].tag, QString::fromLatin1(tags[i])) << i;
  }
  EXPECT_EQ(MenuKey(3, buttons[3].tag), QStringLiteral("Menu32"));
  EXPECT_EQ(OnMenuKey(3, buttons[3].tag), QStringLiteral("OnMenu32"));
}

TEST(MenuPictures, SelectingSwapsThePictures) {
  MenuButtons buttons;
  LayoutMenuButtons(buttons);
  PictureMenuState state;
  // A fresh state has button 0 selected, so it returns to its plain picture before button 1 gets
  // the selected one.
  auto changes = SelectMenuPicture(buttons, 1, state);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].button, 0);
  EXPECT_EQ(changes[0].key, QStringLiteral("Menu00"));
  EXPECT_EQ(changes[1].button, 1);
  EXPECT_EQ(changes[1].key, QStringLiteral("OnMenu11"));
  // The same button twice keeps its selected picture.
  changes = SelectMenuPicture(buttons, 1, state);
  EXPECT_EQ(changes.back().key, QStringLiteral("OnMenu11"));
  // A hidden button gets no picture but becomes the selected one.
  buttons[4].visible = false;
  changes = SelectMenuPicture(buttons, 4, state);
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(state.LastMenuIndex, 4);
}

TEST(MenuPictures, TheDotFollowsTheMouse) {
  PictureMenuState state;
  // The state remembers the dot: first at 0, then at 3, which the next move hides.
  EXPECT_EQ(MoveMenuDot(3, state).hide, 0);
  const DotMove move = MoveMenuDot(1, state);
  EXPECT_EQ(move.hide, 3);
  EXPECT_EQ(move.show, 1);
}

TEST(MenuPictures, PaintedButtonFrames) {
  PictureMenuState state;
  state.HotButton = -1;
  EXPECT_TRUE(DrawMenuButton(ButtonRaised, state).empty());
  state.HotButton = 2;
  EXPECT_EQ(DrawMenuButton(ButtonFlat, state), (std::vector<Stroke>{{true, 0, 0, 75, 75, 0}, {true, 2, 2, 75, 75, 0}}));
  EXPECT_EQ(DrawMenuButton(ButtonPressed, state).front(), (Stroke{false, 0, 0, 0, 75, 2}));
  // An unknown button state draws nothing, and an unknown colour number gives black.
  EXPECT_TRUE(DrawMenuButton(7, state).empty());
  EXPECT_EQ(FrameColor(0), (Rgb{204, 204, 255}));
  EXPECT_EQ(FrameColor(7), (Rgb{0, 0, 0}));
}

}  // namespace
