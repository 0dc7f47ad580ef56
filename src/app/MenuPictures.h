#pragma once

#include <QString>
#include <array>
#include <vector>

// The picture menu of the main window: five buttons stacked in the left bar, a dot that follows
// the mouse, a selected picture for the button whose page was brought forward, and the frame a
// painted button gets under the mouse. Coordinates are pixels of the bar or the button.
namespace mduGraphic {

struct MenuButton {
  bool visible = true;
  int left = 0;
  int top = 0;
  QString tag;  // the position the button was stacked at, "0".."4"; "" before the first stacking
};
using MenuButtons = std::array<MenuButton, 5>;

// Visible buttons go to left 0, top 30 + 70 n and tag n, n counting the visible ones; hidden
// buttons keep their place and tag.
void LayoutMenuButtons(MenuButtons& buttons);

// Skin keys of a button's pictures: "Menu" / "OnMenu" + index + tag ("Menu32").
QString MenuKey(int index, const QString& tag);
QString OnMenuKey(int index, const QString& tag);

// The module's state, kept for the whole run of the program.
struct PictureMenuState {
  int LastDotIndex = 0;
  int LastMenuIndex = 0;
  int HotButton = 0;
};
PictureMenuState& State();

// A picture a button is to get.
struct PictureChange {
  int button = 0;
  QString key;
};
// The previously selected button goes back to its plain picture, the given one gets its selected
// picture (each only while visible); the given button becomes the selected one either way.
std::vector<PictureChange> SelectMenuPicture(const MenuButtons& buttons, int index,
                                             PictureMenuState& state = State());

// Moving the dot: which dot to hide and which to show, at left 80, top 33.514 of its button.
struct DotMove {
  int hide = 0;
  int show = 0;
};
inline constexpr double DotLeft = 80;
inline constexpr double DotTop = 33.514;
DotMove MoveMenuDot(int index, PictureMenuState& state = State());

// Frame colours of the painted buttons.
struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
  bool operator==(const Rgb&) const = default;
};
Rgb FrameColor(int index);

// One stroke of a painted button's frame: a line, or the outline of a box, in a frame colour.
struct Stroke {
  bool box = false;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int color = 0;  // index for FrameColor
  bool operator==(const Stroke&) const = default;
};
inline constexpr int ButtonFlat = 0;
inline constexpr int ButtonRaised = 1;
inline constexpr int ButtonPressed = 2;
// The strokes for the hot button in the given state; none when no button is hot (HotButton
// outside 0..4) or the state is unknown.
std::vector<Stroke> DrawMenuButton(int buttonState, const PictureMenuState& state = State());
inline constexpr int FrameLineWidth = 2;

}  // namespace mduGraphic
