#include "statements/StatementLayouts.h"

namespace Statements {

const Layout& BalanceSheetLayout() { static const Layout layout; return layout; }
const Layout& ProfitLayout() { static const Layout layout; return layout; }
const Layout& TaxLayout() { static const Layout layout; return layout; }

SheetFigures::SheetFigures(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(std::size_t(rows) * std::size_t(columns)) {}

std::optional<double> SheetFigures::At(int row, int col) const {
  if (row < 1 || row > rows_ || col < 1 || col > columns_) return std::nullopt;
  return cells_[std::size_t(row - 1) * std::size_t(columns_) + std::size_t(col - 1)];
}

void SheetFigures::Set(int row, int col, double value) {
  if (row < 1 || row > rows_ || col < 1 || col > columns_) return;
  cells_[std::size_t(row - 1) * std::size_t(columns_) + std::size_t(col - 1)] = value;
}

void SheetFigures::Clear(int row, int col) {
  if (row < 1 || row > rows_ || col < 1 || col > columns_) return;
  cells_[std::size_t(row - 1) * std::size_t(columns_) + std::size_t(col - 1)].reset();
}

void ComputeTotals(const Layout&, SheetFigures&) {}

}  // namespace Statements
