#pragma once

#include <QString>

namespace Grid {

// How a grid prints. Every grid carries its own; the report print entry switches them to the
// report style and the print setup dialog edits orientation and margins.
struct PrintSettings {
  static constexpr double kTwipsPerInch = 1440.0;
  static constexpr double kTwipsPerPoint = 20.0;

  bool headerShading = false;  // grey shading behind the printed column headers
  bool noBorder = false;       // leaves out the line that closes the data after the last row and column
  bool pageBorder = true;      // a frame around the printed cells of each page
  bool columnHeaders = true;   // repeated at the top of every page
  bool rowHeaders = false;     // row numbers in front of every row
  bool colour = true;          // off prints black on white, ignoring cell colours
  bool gridLines = true;
  QString header;  // header and footer in the header code language
  QString footer;

  int orientation = 0;  // 0 the printer's default (portrait), 1 portrait, 2 landscape

  // Margins in twips (1440 to the inch).
  double marginTop = 720;
  double marginLeft = 720;
  double marginRight = 720;
  double marginBottom = 720;

  enum class Range { All = 0, Pages = 3 };
  Range range = Range::All;
  int firstPage = 1;
  int lastPage = 1;

  bool Landscape() const { return orientation == 2; }
  void PrintAllPages() {
    range = Range::All;
  }
};

}  // namespace Grid
