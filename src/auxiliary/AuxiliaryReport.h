#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The auxiliary balance report: what its query dialog offers and the rows it lists, read from the
// per-item balances that the opening and the month close store (TBL_FZHSRest). Nothing here
// writes, and nothing shows a message: a read that fails answers nothing, and the window decides.
namespace Auxiliary {

// The dimension list's entries in number order: "往来", "部门", "职员", "项目".
QStringList DimensionLabels();

// One account the dialog offers: shown as code, "-", name.
struct ReportAccount {
  QString code;
  QString name;
  QString Entry() const { return code + QLatin1Char('-') + name; }
};

// The account code of an entry: its text before the first "-" (a name may hold "-" itself).
QString CodeOfEntry(const QString& entry);

// The leaf accounts that flag the dimension (1-4), in code order; nothing when the chart could not
// be read, an empty list for a dimension outside 1-4.
std::optional<std::vector<ReportAccount>> ReadReportAccounts(int dimension);

// The periods both period lists hold, ascending: from the set's start month to the first period
// month close has not written yet (the highest stored balance period plus one), never beyond 12.
// Empty when the start month lies beyond that. Nothing when TBL_Rest holds no row or cannot be
// read.
std::optional<std::vector<int>> ReadPeriodChoices();
// Pure form: the same from the start month and the highest stored period.
std::vector<int> PeriodChoices(int startMonth, int maxStoredRange);

// Which of the dialog's conditions refuses Confirm, checked in this order.
enum class ConditionFault { None, NoDimension, NoAccount, StartAfterEnd };
// Period texts as the lists show them; an empty text counts as 0. Equal periods are allowed.
ConditionFault CheckConditions(const QString& dimensionText, const QString& accountText, const QString& startText,
                               const QString& endText);
// The refusal's text ("" for None).
QString ConditionMessage(ConditionFault fault);

// What the report is asked for.
struct ReportQuery {
  int dimension = 0;               // 1-4
  QString accountCode;
  std::optional<int> firstPeriod;  // lists' texts; without a last period no period condition applies
  std::optional<int> lastPeriod;
  bool hideZero = true;            // leave out rows whose six amounts are all 0 at the cent
};

// One stored row: one item at one period, the amounts as stored (a row of the opening period as
// Opening::OpeningItemRow reads it).
struct ReportRow {
  int period = 0;
  QString itemId;
  QString itemName;  // "" when the item has no row in its dimension's table
  double debitOpening = 0;
  double creditOpening = 0;
  double debitMovement = 0;
  double creditMovement = 0;
  double debitClosing = 0;
  double creditClosing = 0;

  bool IsZero() const;  // all six amounts round to 0 at the cent
};

// The lowest period read: the first period, or the one before it when the first period is the
// set's start month, where the opening position is stored.
int LowestPeriod(int firstPeriod, int startMonth);

// The rows of the account and dimension in the periods asked, ordered by item id, then period.
// Nothing when the query failed.
std::optional<std::vector<ReportRow>> ReadReportRows(const ReportQuery& query);

// "会计科目：(" code ")" name, from an account entry "code-name".
QString AccountLabel(const QString& entry);
// "会计期间：<year>年<first>期—<year>年<last>期", or one period alone when both are the same.
QString PeriodLabel(const QString& year, const QString& firstText, const QString& lastText);

// The workbook's two heading rows, in the form the export takes its headings.
QStringList ExportHeaderRows();

}  // namespace Auxiliary
