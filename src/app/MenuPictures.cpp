/*
 * Works out positions, picture keys and frame strokes for the picture menu as plain data, for the
 * caller to apply. The shared state holds the last selected button and dot across calls.
 * LayoutMenuButtons has to run before SelectMenuPicture, whose keys contain the tags it assigns.
 */
#include "app/MenuPictures.h"

namespace mduGraphic {

void LayoutMenuButtons(MenuButtons& buttons) {
  int n = 0;
  for (MenuButton& button : buttons) {
    if (!button.visible) continue;
    button.left = 0;
    // With only button 1 hidden, button 2 is the second visible one: n is 1, top 100 and tag "1".
    button.top = 30 + 70 * n;
    button.tag = QString::number(n);
    ++n;
  }
}

QString MenuKey(int index, const QString& tag) { return QStringLiteral("Menu") + QString::number(index) + tag; }

QString OnMenuKey(int index, const QString& tag) {
  return QStringLiteral("OnMenu") + QString::number(index) + tag;
}

PictureMenuState& State() {
  static PictureMenuState state;
  return state;
}

std::vector<PictureChange> SelectMenuPicture(const MenuButtons& buttons, int index, PictureMenuState& state) {
  std::vector<PictureChange> changes;
  const int last = state.LastMenuIndex;
  // The plain picture comes first: when the same button is selected again, both changes name it
  // and the selected picture has to win. An index outside 0 to 4, such as -1, just clears the
  // selection.
  if (last >= 0 && last < 5 && buttons[last].visible) changes.push_back({last, MenuKey(last, buttons[last].tag)});
  if (index >= 0 && index < 5 && buttons[index].visible) {
    changes.push_back({index, OnMenuKey(index, buttons[index].tag)});
  }
  state.LastMenuIndex = index;
  return changes;
}

DotMove MoveMenuDot(int index, PictureMenuState& state) {
  const DotMove move{state.LastDotIndex, index};
  state.LastDotIndex = index;
  return move;
}

Rgb FrameColor(int index) {
  switch (index) {
    case 0: return {204, 204, 255};
    case 1: return {120, 120, 160};
    case 2: return {190, 190, 205};
    case 3: return {255, 255, 255};
    default: return {0, 0, 0};
  }
}

std::vector<Stroke> DrawMenuButton(int buttonState, const PictureMenuState& state) {
  if (state.HotButton < 0 || state.HotButton > 4) return {};
  switch (buttonState) {
    case ButtonFlat:
      return {{true, 0, 0, 75, 75, 0}, {true, 2, 2, 75, 75, 0}};
    case ButtonRaised:
      return {{false, 0, 0, 0, 75, 3}, {false, 0, 0, 75, 0, 3}, {false, 75, 2, 75, 75, 2}, {false, 2, 75, 75, 75, 2}};
    case ButtonPressed:
      return {{false, 0, 0, 0, 75, 2}, {false, 0, 0, 75, 0, 2}, {false, 75, 0, 75, 75, 3}, {false, 0, 75, 75, 75, 3}};
    default:
      return {};
  }
}

}  // namespace mduGraphic
