#pragma once

#include <QString>
#include <vector>

#include "report/GridTypes.h"

// The little language of printed page headers and footers. Plain text with codes, read from left
// to right:
//   /fn"name"  font name          /fz"size"  font size in points
//   /fb0 /fb1  bold off, on       /fi /fu /fk with 0 or 1: italic, underline, strike-through
//   /fs1../fs3 store the current font as font 1 to 3;  /f1../f3 make a stored font current
//   /l /c /r   what follows goes to the left, centre or right of the line;  /n ends the line
//   /p /pc     the page number and the page count
// Text before any of /l /c /r is left-aligned. A "/" that starts no code is printed as it is.
namespace HeaderFooterCodes {

struct Run {
  enum class Kind { Text, PageNumber, PageCount };
  Kind kind = Kind::Text;
  QString text;
  Grid::FontSpec font;
};

struct Line {
  std::vector<Run> left;
  std::vector<Run> center;
  std::vector<Run> right;
  // The font current when the line ended; it gives an empty line its height.
  Grid::FontSpec endFont;

  bool IsEmpty() const { return left.empty() && center.empty() && right.empty(); }
};

// The lines of a header or footer; an empty text has none. Fonts that leave the name or size
// open take them from defaultFont.
std::vector<Line> Parse(const QString& codes, const Grid::FontSpec& defaultFont);

// The text of one part of a line with the page fields filled in.
QString PartText(const std::vector<Run>& part, int page, int pageCount);

}  // namespace HeaderFooterCodes
