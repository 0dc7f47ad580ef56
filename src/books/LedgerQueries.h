#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The conditions the ledger query dialog (日记账/明细账, 复币式账, 数量金额明细账) collects and
// hands to its book, the account questions it asks and its checks, as core functions.
namespace Books {

// The book a query is for; the dialog's "Mode" text names it.
enum class LedgerMode { Detail, Currency, Quantity };

// "frmDetail", "frmCurrency" or "frmQuantity"; any other text counts as the detail ledger.
LedgerMode LedgerModeOf(const QString& mode);
QString LedgerModeName(LedgerMode mode);
// "日记账/明细账查询条件", "复币式账查询条件", "数量金额明细账查询条件".
QString LedgerTitle(LedgerMode mode);

// The conditions as the books read them and hand them back on "返回查询条件(&E)".
struct LedgerQuery {
  QString Mode = QStringLiteral("frmDetail");
  QString SelectedDate;  // "yyyy-MM-dd"
  QString AccCode;       // first (or only) code
  QString acccodeto;     // last code (detail and multi-currency ledgers)
  int startMonth = 1;
  int StartMonthIndex = 0;
  int EndMonth = 1;
  int EndMonthIndex = 0;
  int BillStatus = 3;        // 2 posted vouchers only, 3 every voucher
  QStringList AccountRange;  // the leaves the detail ledger pages through
};

struct LedgerRequest;
// What one account's ledger is built from: the query's date, months and voucher status for `code`
// (its side left at debit for the caller to set where it matters).
LedgerRequest RequestFor(const LedgerQuery& query, const QString& code);

// Whether an account with exactly this code exists; false when the chart cannot be read, and then
// *read (when given) is false: a failed read is no answer.
bool IsExist(const QString& code, bool* read = nullptr);
// The account's currency is set and differs (case-insensitively) from the set's base currency.
bool IsForeignCurrency(const QString& code);
// The account keeps quantities (ACC_Quantity = 1). A failed read shows "程序发生内部错误！" and
// answers false.
bool IsQuantity(const QString& code);
// Exactly one code of the chart begins with `code`. A failed read shows "程序发生内部错误！" and
// answers false.
bool IsLeafAccount(const QString& code);

// The leaves between the two codes in text order or under either code, in code order, kept when
// they have a voucher line in startMonth..endMonth or a balance brought forward into startMonth.
// A failed read shows "账本查询条件" + "程序发生内部错误！" and answers an empty list.
QStringList BuildAccountRange(const QString& fromCode, const QString& toCode, int startMonth, int endMonth);

// The periods the dialog offers: from the month of the set's start date to the lowest open
// period (12 when every period is closed).
std::vector<int> LedgerPeriods();
// The default (and latest) position date: the last day of the current period.
QDate LedgerDefaultDate();

// What "确定(&N)" checks, as the boxes hold it.
struct LedgerChoice {
  LedgerMode Mode = LedgerMode::Detail;
  QString Code;    // txtAccCode
  QString CodeTo;  // txtAccCodeTo, only looked at in the detail mode
  int StartMonth = 1;
  int EndMonth = 1;
};

enum class LedgerFocus { None, Code, CodeTo };

// A refusal of "确定(&N)": a warning box titled "提示信息"; the boxes named are emptied first.
struct LedgerRefusal {
  QString Text;  // empty where the check could not read, which it has told already
  LedgerFocus Focus = LedgerFocus::None;
  bool ClearCode = false;
  bool ClearCodeTo = false;
  bool operator==(const LedgerRefusal&) const = default;
};

// In the detail mode one filled box fills the other (the choice is changed in place, and the
// dialog shows the filled texts). Then the checks in their order; nothing when they pass.
std::optional<LedgerRefusal> CheckLedgerChoice(LedgerChoice& choice);

// The characters the last-code box refuses: * ' , - . / ; [ \ ] =
bool IsRefusedCodeCharacter(QChar c);

}  // namespace Books
