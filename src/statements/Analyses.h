#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class GridModel;

// The five analyses: receivables (1131), payables (2121) and the selling, administrative and
// financial expenses (5501, 5502, 5503). For one closed period and down to a chosen code level,
// each sub-account's movement in the month and in the year to date, with its share of the
// analysed account's own movement, then a total row with the analysed account's own figures.
namespace Analyses {

enum class Kind { Receivable, Payable, Business, Overhead, Financial };

// What tells the five apart.
struct Spec {
  Kind kind = Kind::Receivable;
  QString Mode;           // the query dialog's mode word: "AccountReceivable"
  QString Window;         // the report window's name: "frmAccountReceivable"
  QString Title;          // caption, tab, title label and workbook title: "应收账款分析表"
  QString DialogCaption;  // "应收账款分析表查询条件"
  QString Account;        // the analysed account: "1131"
  QString TotalText;      // column 2 of the total row: "应收账款合计"
  QString ShareHeading;   // the second header row over columns 4 and 6: "占应收账款百分比"
  std::vector<double> Widths;  // columns 1-6, characters
  double Top = 0.5, Left = 0.3, Right = 0.3, Bottom = 0.6;  // print margins, inches
};

// The five, in the order Receivable, Payable, Business, Overhead, Financial.
const std::vector<Spec>& Specs();
const Spec& SpecOf(Kind kind);
// Nothing for a word that is none of the five modes.
const Spec* SpecOfMode(const QString& mode);

struct Query {
  Kind kind = Kind::Receivable;
  int Range = 0;         // the period
  int Level = 2;         // the deepest code level listed (ACCJC)
  bool Display = true;   // rows whose month and year figures are both zero are hidden
};

// The query dialog's lists: the periods from the start month to the highest closed period
// (never past 12), and the levels 2 to the number of code levels. Empty when nothing can be
// offered or the question failed (told).
std::vector<int> ClosedPeriods();
std::vector<int> Levels();

// One listed account: its code, its name indented as the analysis indents it, and its movement
// in the month and in the year to date, signed as the analysis signs it.
struct Row {
  QString Code;
  QString Name;
  double Month = 0;
  double Year = 0;
};

struct Result {
  std::vector<Row> Rows;  // in code order, hidden rows left out, the analysed account never listed
  double MonthTotal = 0;  // the analysed account's own movement
  double YearTotal = 0;
};

// The analysis of the query on the open set. Nothing after a failed query (an error-log line
// says which).
std::optional<Result> Compute(const Query& query);

// "会计期间：2009年3月" (the year of the start date).
QString PeriodCaption(const QString& startYear, int range);
// The workbook's two header rows.
QStringList ExportHeader(Kind kind);
QString PrintHeader(Kind kind, const QString& periodCaption, const QString& setName);

// Six columns under two header rows: 科目代码 and 科目名称 over both, 本月 and 本年 over two columns
// each, 发生额 and the share heading under them.
void SetupGrid(Kind kind, GridModel& grid);
// The rows, the shares ("12.50%"), the total row and the look: even rows tinted, vertical lines,
// every cell locked, zero amounts blank, negative figures black.
void FillGrid(Kind kind, const Result& result, GridModel& grid);
// Computes and fills. A failed computation leaves no rows, tells the user with the analysis's
// title ("应收账款分析表程序发生内部错误！") and answers false; drawing is on after either way.
bool Load(const Query& query, GridModel& grid);

}  // namespace Analyses
