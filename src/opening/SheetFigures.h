#pragma once

#include <QString>

class GridModel;

// How the opening sheets read and write their figures, shared by the fills, the edits and the
// per-item sheet.
namespace Opening {

// The side column's text of an account kept on the debit side.
inline const QString kDebitSide = QStringLiteral("借");

// A cell's figure, finer than a cent; a hidden cumulative column (a January start) holds no
// movement, whatever its cell keeps.
double CellFigure(const GridModel& grid, int row, int col);

// Writes a computed figure with two decimals; nothing at the cent leaves the cell empty, as the
// fills show it.
void PutFigure(GridModel& grid, int row, int col, double value);

// The width, in the sheets' character units, that a text needs to show whole: two for a Chinese
// character, one for any other, and one to spare.
double TextWidth(const QString& text);

}  // namespace Opening
