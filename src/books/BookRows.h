#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "periodend/PeriodRows.h"

class GridModel;

// The rows shared by the account balance table and the trial balance: an account with its three
// pairs of base-currency figures, and the totals over the level-1 rows.
namespace Books {

struct Figures {
  PeriodRows::Pair Opening;
  PeriodRows::Pair Movement;
  PeriodRows::Pair Closing;
};

struct BookRow {
  QString Code;
  QString Name;
  int Level = 1;
  Figures Values;
};

struct SummaryBook {
  std::vector<BookRow> Rows;  // the listed accounts, in code order
  Figures Totals;             // the "合计" row
};

// Adds a pair, or all six figures, into a sum.
void Add(PeriodRows::Pair& sum, const PeriodRows::Pair& p);
void AddFigures(Figures& sum, const Figures& f);

// Whether all six figures count as zero (at most 1e-7 each).
bool AllZero(const Figures& figures);

// The eight-column grid of both books: two header rows ("科目代码", "科目名称", "期初余额",
// "本期发生额", "期末余额" over "借方"/"贷方" or, with `baseCurrencyHeads`, "本位币借方"/
// "本位币贷方"), the given widths, number cells with two decimals in columns 3-8.
void SetupSummaryGrid(GridModel& grid, bool baseCurrencyHeads, const std::vector<double>& widths);

// The rows into the grid: code, name indented four spaces per level below 1, figures left blank
// when zero, even rows shaded RGB(192,255,192), the "合计" row shaded RGB(255,255,192), every
// cell locked, vertical borders between the columns, zero cells blanked; drawing is on after.
void FillSummaryGrid(const SummaryBook& book, GridModel& grid);

// A computed book into the grid; a book that could not be computed leaves the grid empty, drawing
// on, and gives the internal-error message under `title`. False then.
bool LoadSummaryGrid(const std::optional<SummaryBook>& book, const QString& title, GridModel& grid);

// The two header rows of both books' exported workbook.
QStringList SummaryExportHeader();

}  // namespace Books
