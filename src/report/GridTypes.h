#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <limits>

// Value types of the spreadsheet grid. They live in the core, which draws nothing: colours are
// plain 0xRRGGBB numbers and fonts a small description; the window layer turns them into QColor
// and QFont. Rows and columns count from 1, the way every report of the program names them.
namespace Grid {

using Rgb = quint32;

constexpr Rgb MakeRgb(int red, int green, int blue) {
  return (quint32(red & 0xFF) << 16) | (quint32(green & 0xFF) << 8) | quint32(blue & 0xFF);
}
constexpr int RedOf(Rgb rgb) { return int((rgb >> 16) & 0xFF); }
constexpr int GreenOf(Rgb rgb) { return int((rgb >> 8) & 0xFF); }
constexpr int BlueOf(Rgb rgb) { return int(rgb & 0xFF); }

enum class CellType : quint8 {
  Edit,        // free text
  StaticText,  // text the user cannot type into
  Number,      // a number shown with a fixed count of decimals
  Check,       // a check box; its text is "1" or "0"
  Combo,       // a drop-down list of texts
  Button,      // a push button; its text is the caption
};

enum class HAlign : quint8 { General, Left, Center, Right };  // General: numbers right, text left
enum class VAlign : quint8 { Top, Center, Bottom };

struct FontSpec {
  QString family;         // empty: the grid's font
  double pointSize = 0;   // 0: the grid's size
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;

  bool operator==(const FontSpec&) const = default;
};

enum class LineStyle : quint8 { None, Solid, Dash, Dot, Double, Thick };

struct BorderLine {
  LineStyle style = LineStyle::None;
  Rgb color = 0;

  bool operator==(const BorderLine&) const = default;
};

struct CellBorders {
  BorderLine left;
  BorderLine top;
  BorderLine right;
  BorderLine bottom;

  bool operator==(const CellBorders&) const = default;
  bool IsEmpty() const { return *this == CellBorders{}; }
};

// Which edges a border call sets. Outline sets only the outer edges of the whole range.
namespace Edge {
inline constexpr int Left = 1;
inline constexpr int Top = 2;
inline constexpr int Right = 4;
inline constexpr int Bottom = 8;
inline constexpr int All = Left | Top | Right | Bottom;
inline constexpr int Outline = 16;
}  // namespace Edge

struct NumberFormat {
  int decimals = 2;
  double min = -99999999999.99;
  double max = 99999999999.99;
  bool thousands = true;  // "1,234.50" rather than "1234.50"

  bool operator==(const NumberFormat&) const = default;
};

// What a cell is and how it looks, apart from its text.
struct CellStyle {
  CellType type = CellType::Edit;
  NumberFormat number;
  HAlign hAlign = HAlign::General;
  VAlign vAlign = VAlign::Center;
  bool locked = false;
  bool multiLine = false;  // long text wraps inside the cell
  int maxLength = 0;       // 0: no limit
  bool hasBackColor = false;
  Rgb backColor = 0xFFFFFF;
  bool hasForeColor = false;
  Rgb foreColor = 0;
  FontSpec font;
  CellBorders borders;
  QStringList comboItems;

  bool operator==(const CellStyle&) const = default;
};

// Where a cell's text sits, on screen and on paper alike: general alignment puts numbers right
// and everything else left.
inline Qt::Alignment AlignmentOf(const CellStyle& style) {
  Qt::Alignment align;
  switch (style.hAlign) {
    case HAlign::Left: align = Qt::AlignLeft; break;
    case HAlign::Center: align = Qt::AlignHCenter; break;
    case HAlign::Right: align = Qt::AlignRight; break;
    case HAlign::General: align = style.type == CellType::Number ? Qt::AlignRight : Qt::AlignLeft; break;
  }
  switch (style.vAlign) {
    case VAlign::Top: return align | Qt::AlignTop;
    case VAlign::Center: return align | Qt::AlignVCenter;
    case VAlign::Bottom: return align | Qt::AlignBottom;
  }
  return align | Qt::AlignVCenter;
}

// A block of cells, both corners included. The "all rows" form stands for whole columns,
// including rows added later; the "all columns" form likewise for whole rows.
struct CellRange {
  static constexpr int kToEnd = std::numeric_limits<int>::max();

  int row1 = 1;
  int col1 = 1;
  int row2 = 1;
  int col2 = 1;

  static constexpr CellRange Cell(int row, int col) { return {row, col, row, col}; }
  static constexpr CellRange Block(int row1, int col1, int row2, int col2) { return {row1, col1, row2, col2}; }
  static constexpr CellRange Rows(int first, int last) { return {first, 1, last, kToEnd}; }
  static constexpr CellRange Row(int row) { return Rows(row, row); }
  static constexpr CellRange Columns(int first, int last) { return {1, first, kToEnd, last}; }
  static constexpr CellRange Column(int col) { return Columns(col, col); }
  static constexpr CellRange All() { return {1, 1, kToEnd, kToEnd}; }

  bool AllRows() const { return row1 <= 1 && row2 == kToEnd; }
  bool Contains(int row, int col) const { return row >= row1 && row <= row2 && col >= col1 && col <= col2; }
  int RowCount() const { return row2 - row1 + 1; }
  int ColumnCount() const { return col2 - col1 + 1; }
  bool operator==(const CellRange&) const = default;
};

}  // namespace Grid
