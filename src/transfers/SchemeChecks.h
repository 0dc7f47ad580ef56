#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "data/StoreLookup.h"

class ClsAccount;
class ClsAutoBillDetail;

// The rules of the transfer scheme editor, on plain line records: the check of one line while the
// user types, and the checks of 保存 over the whole scheme. Nothing here shows a message; each
// rule answers with its text and the place the focus goes, and the window shows it.
namespace SchemeChecks {

// The editor's grid, columns from 1: the user edits 1 to 6, the rest are the line's hidden state.
namespace Col {
inline constexpr int kExplanation = 1;     // 摘要
inline constexpr int kAccount = 2;         // 科目, as typed or "<code> - <full name>"
inline constexpr int kSide = 3;            // 借贷
inline constexpr int kMode = 4;            // 转帐方式
inline constexpr int kRatio = 5;           // 转帐比例
inline constexpr int kFormulaButton = 6;   // 公式 ("...")
inline constexpr int kCurrency = 7;        // 币种
inline constexpr int kFormula = 8;         // 原币公式
inline constexpr int kDefaultFormula = 9;  // 本位币公式
inline constexpr int kQuantityFormula = 10;
inline constexpr int kDetailId = 11;
inline constexpr int kMasterId = 12;
inline constexpr int kAccountCode = 13;
inline constexpr int kProject = 14;
inline constexpr int kCustomer = 15;
inline constexpr int kDepartment = 16;
inline constexpr int kClerk = 17;
inline constexpr int kRowState = 18;
inline constexpr int kCount = 18;
}  // namespace Col

// Sides and transfer modes as their lists number them from 1; 0 is "not chosen".
enum Side { kNoSide = 0, kDebit = 1, kCredit = 2 };
enum Mode { kNoMode = 0, kTransferIn = 1, kOutOfBalance = 2, kOutOfMovement = 3, kOutByFormula = 4 };

// "借", "贷" and the four modes, in list order.
const QStringList& SideLabels();
const QStringList& ModeLabels();
// The list position + 1 of a label; 0 for an empty or unknown text.
int SideOf(const QString& label);
int ModeOf(const QString& label);

// The row states of a line.
inline const QString kComplete = QStringLiteral("1");
inline const QString kFailed = QStringLiteral("0");

// One line of the editor's grid.
struct SchemeLine {
  QString Explanation;
  QString AccountText;
  int Side = kNoSide;
  int Mode = kNoMode;
  std::optional<double> Ratio;  // percent, two decimals
  QString Formula;
  QString DefaultFormula;       // kept from a loaded line, never saved
  QString QuantityFormula;
  QString CurrencyId;
  QString DetailId;
  QString MasterId;
  QString AccountCode;          // the account found for the line
  QString ProjectId;
  QString CustomerId;
  QString DepartId;
  QString ClerkId;
  QString RowState;             // "" not judged yet, kFailed, kComplete
};

// Nothing in 摘要, 科目, 借贷, 转帐方式 and 转帐比例: the line check passes over it.
bool IsEmpty(const SchemeLine& line);
// Only blanks in 摘要 and 科目 and no side or mode: 保存 asks no account of it.
bool IsBlank(const SchemeLine& line);
// Something in any of the line's cells.
bool HasAnyValue(const SchemeLine& line);

struct LineProblem {
  QString Message;
  int Column = 0;
};

// The first rule the line fails, or nothing for a complete or an empty line.
std::optional<LineProblem> CheckLine(const SchemeLine& line);
// The same, with the verdict written into the line's RowState (an empty line keeps its state).
std::optional<LineProblem> JudgeLine(SchemeLine& line);

// Where a refusal puts the focus.
struct Focus {
  enum class Field { None, Name, Ranges, Type, Grid };
  Field Where = Field::None;
  int Line = 0;    // grid row from 1; 0 leaves the cursor where it is
  int Column = 0;
  bool operator==(const Focus&) const = default;
};

struct SchemeHeader {
  QString Name;
  QString Ranges;
  QString Type;  // the voucher type's name as the list shows it
};

struct SchemeProblem {
  QString Message;  // empty: the save stops without a word
  int Style = 0;    // the message box style
  Focus Where;
};

// The texts that go into the store as they stand refuse "'" and "%": the name, the months, and
// each line's 摘要 and 科目, in this order. The first that holds one.
inline const QString kIllegalCharacters = QStringLiteral("含有非法字符，请重新输入！");
std::optional<SchemeProblem> FindIllegalText(const SchemeHeader& header, const std::vector<SchemeLine>& lines);

// Whether an account code is a leaf of the chart.
using LeafTest = std::function<bool(const QString& code)>;

// The checks of 保存 after the accounts are found: name, months and type, at least two complete
// lines, leaf accounts, one debit and one credit, one transfer-in and one transfer-out, one side
// per group, transfer-in ratios adding up to 100.
std::optional<SchemeProblem> ValidateScheme(const SchemeHeader& header, const std::vector<SchemeLine>& lines,
                                            const LeafTest& isLeaf);

// The part of a 科目 text that names the account: before the first "-", blanks removed.
QString AccountKey(const QString& accountText);
// The account a 科目 text names: by code, else by exact name; nothing found when neither is, failed
// when the chart could not be read (which tells nothing of whether the account is there).
StoreLookup<ClsAccount> FindLineAccount(const QString& accountText);
// What the 科目 cell shows for an account: "<code> - <full name>".
QString AccountCellText(const QString& code);

// The stored lines of the complete lines, in grid order. Auxiliary ids are kept as the lines have
// them; `Present` is the ratio rounded to a whole number, halves to even.
std::vector<ClsAutoBillDetail> BuildDetails(const std::vector<SchemeLine>& lines);

}  // namespace SchemeChecks
