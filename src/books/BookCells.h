#pragma once

#include <optional>

#include "report/GridTypes.h"

// How the books show their figures and rows, alike in every ledger.
namespace Books {

// A figure as a book shows it: nothing leaves the cell empty.
inline std::optional<double> ShownFigure(double v) { return v != 0 ? std::optional<double>(v) : std::nullopt; }

// The background of every second row.
inline constexpr Grid::Rgb kEvenRowBack = Grid::MakeRgb(192, 255, 192);

}  // namespace Books
