#include "books/BookRows.h"

#include "report/GridModel.h"

namespace Books {

bool AllZero(const Figures&) { return true; }
void SetupSummaryGrid(GridModel&, bool, const std::vector<double>&) {}
void FillSummaryGrid(const SummaryBook&, GridModel&) {}

}  // namespace Books
