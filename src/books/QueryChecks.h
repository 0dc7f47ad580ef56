#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// The checks of the book query dialogs, as pure functions: each answers the refusal the dialog
// shows, or nothing when the conditions pass. The dialog shows the text, moves the focus and
// stops; nothing is handed over.
namespace Books {

enum class RefusalBox {
  Warning,      // exclamation icon, "提示信息"
  Information,  // ModCommon::ShowMsg
};

enum class RefusalFocus {
  None,
  StartDate,     // DTPickerStartDate
  EndDate,       // DTPickerEndDate
  AccountCode,   // txtAccCode, emptied first
};

struct Refusal {
  QString Text;
  RefusalBox Box = RefusalBox::Warning;
  RefusalFocus Focus = RefusalFocus::None;
  bool ClearCode = false;  // the code box is emptied before it takes the focus
  bool operator==(const Refusal&) const = default;
};

// Balance table and general ledger: an end period before the start period.
std::optional<Refusal> CheckPeriodRange(int startMonth, int endMonth);

// Trial balance: the four date checks in their order. `setStart` is the set's start date and its
// year the fiscal year.
std::optional<Refusal> CheckTrialBalanceDates(const QDate& start, const QDate& end, const QDate& setStart);

// General ledger: no period listed, start after end, an unknown code (`codeExists` is asked only
// for a code that is not blank), a code longer than the chosen level allows (levels 1 to 3 of
// the 4-2-2 scheme).
struct GeneralLedgerChoice {
  bool HasPeriods = true;
  int StartMonth = 1;
  int EndMonth = 1;
  QString Code;  // trimmed by the check
  int Level = 1;
};
std::optional<Refusal> CheckGeneralLedger(const GeneralLedgerChoice& choice,
                                          const std::function<bool(const QString&)>& codeExists);

}  // namespace Books
