#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

class ClsAccount;
class ClsBillDetail;
class ClsBillMaster;

// The simple-entry form without its window: a chosen template, the fields the user types and the
// two voucher lines (debit first, credit second) that carry the line details. The checks show
// their own message through the prompter and hand back what was shown and where the cursor goes;
// the save turns the form into one two-line voucher, all or nothing.
namespace SimpleEntry {

// The heading when no template is chosen.
inline const QString kNoTemplate = QStringLiteral("选择业务");

// One voucher line as the line-detail dialog leaves it. The amounts are texts as typed (thousands
// separators allowed); an empty account code is a line without an account.
struct LineRecord {
  QString explanation;
  QString accountCode;
  QString detailText;  // what the dialog says about the line; shown, never stored
  QString debit;
  QString credit;
  double currencyDebit = 0;
  double currencyCredit = 0;
  double rate = 0;
  double quantityDebit = 0;
  double quantityCredit = 0;
  double unitPrice = 0;
  QString departmentId;
  QString clerkId;
  QString projectId;
  QString customerId;
  QString bankBillCode;
  QString checkNo;
  QString businessNo;
};

struct Form {
  QString templateContent;  // empty: no template chosen
  QDate enterDate;
  QString explanation;
  QString debitAccount;  // codes of the picked entries; empty when a list has none picked
  QString creditAccount;
  QString amount = QStringLiteral("0.00");
  QString attachment = QStringLiteral("0");
  std::array<LineRecord, 2> lines;  // [0] debit, [1] credit
};

enum class Focus { None, Amount, EnterDate, DebitDetailButton };

struct Refusal {
  QString message;  // already shown; empty when the entry-date rule refused with its own message
  Focus focus = Focus::None;
};

// The heading the window shows for the form.
QString Heading(const Form& form);

// The number VB's Val reads from the start of the text: reading stops at the first character that
// cannot continue a number, so "1,234" reads 1. 0 when no number starts the text.
double LeadingNumber(const QString& text);
// The trimmed text as a number, thousands separators allowed where they stand as ones; nothing when
// it is not one.
std::optional<double> ReadAmount(const QString& text);

// Whether the account needs line details (foreign currency, an item dimension, quantities or a
// current account).
bool NeedsLineDetails(const QString& code);
bool NeedsLineDetails(const ClsAccount& account);
// The refusal of the entry windows that take no line details: for an account that needs them,
// LineDetailsRefusal() is shown (information icon) and the answer is true; else false, nothing shown.
bool RefuseLineDetails(const QString& code);
// "当前科目有辅助核算，请到一般凭证输入中输入！"
QString LineDetailsRefusal();

// Empties both lines (a template chosen, a save done).
void ClearLines(Form& form);
// The line-detail marker of both sides: the line's account code when the side's account needs line
// details, else empty. A side whose account is no longer the line's keeps only the line's
// explanation and amounts, so that the details are asked for again; the same account keeps them.
// A side whose code no account has keeps its line as it is.
void RefreshMarkers(Form& form);
// A new amount text: the debit line takes it, the credit line too, and a real amount empties the
// debit line's credit.
void SetAmount(Form& form, const QString& text);
// What the "..." buttons write before the dialog opens: explanation, code and amount into both lines.
void FillLines(Form& form);

// The checks before a save: template, explanation, amount, entry-date rule, current period.
std::optional<Refusal> CheckData(const Form& form);
// The checks of one line read from the line records.
std::optional<Refusal> CheckDetail(const ClsBillDetail& line);
// The totals of the voucher: not too large, debit equal to credit.
std::optional<Refusal> CheckVoucher(const ClsBillMaster& bill);

struct SaveResult {
  enum class Kind { Saved, Refused, Failed };
  Kind kind = Kind::Failed;
  qint64 masterId = 0;
  qint32 no = 0;
  qint16 billType = 0;
  QString listLine;  // the line the window adds to its list of saved vouchers
  std::optional<Refusal> refusal;
  bool Saved() const { return kind == Kind::Saved; }
};

// The press of 保存(F3). A line record holding an account code takes the route with line details
// (the lines as the records hold them, with the form's explanation where a line has one;
// current-account ledger rows written too); otherwise the two
// lines come from the fields. Either way one voucher goes through the voucher store in one
// transaction, which reads the date's period again, judges each line again on its account as the
// chart holds it then (CheckDetail's rules) and takes the voucher's id and number: a month closed
// meanwhile by another copy of the program refuses the save, saying so with the set and the month, an
// account that has come to need line details with CheckDetail's text (the lines re-marked, so that
// "..." asks for them). Saved: the form is ready for the next voucher (lines cleared and re-marked,
// amount and attachment empty). Refused or failed: nothing is written and the form is otherwise as
// it was.
SaveResult Save(Form& form);

}  // namespace SimpleEntry
