#pragma once

#include <QString>
#include <QStringList>

class GridModel;

// A report grid as the account books fill theirs: eight columns under a two-row header with
// spans (code and name over both rows, three amount pairs), 200 account rows of number cells with
// two decimals, zero amounts blanked.
namespace ReportGridSample {

inline constexpr int kRows = 200;
inline constexpr int kColumns = 8;

void Fill(GridModel& grid);

QString Code(int row);
QString Name(int row);
// The amount of an amount column (3 to 8) of a row; every tenth row has no opening debit.
double Amount(int row, int col);

// The matching export header description.
QStringList ExportHeader();

}  // namespace ReportGridSample
