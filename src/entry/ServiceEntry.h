#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "entry/Service.h"
#include "entry/ServiceJournal.h"

// Smart entry (智能输入) without its window: the rows of one business as the user fills them in,
// the leaf accounts each row offers, the checks before a save and the journal record they become.
// Every row says what it is (its Role); nothing is read back from how a cell looks.
namespace ServiceEntry {

inline constexpr qint16 kDebit = 1;   // AccJD
inline constexpr qint16 kCredit = 2;
inline constexpr qint16 kTypedLine = 1;      // IsDisplay: the user typed the amount
inline constexpr qint16 kBalancingLine = 2;  // IsDisplay: the amount balances the others
inline const QString kAllowDelete = QStringLiteral("Allow");

enum class Role {
  Typed,      // a row of the business whose amount the user types
  Balancing,  // the row whose amount makes debit equal credit; never typed
  Added,      // a typed row the user added with 插行; the only kind 删行 removes
};

struct AccountChoice {
  QString code;
  QString name;
};

struct Row {
  Role role = Role::Typed;
  QString frontDes;
  QString afterDes;
  QString selectAccCode;  // the business row's account, under which the leaf is chosen
  qint16 side = kDebit;
  std::vector<AccountChoice> choices;  // highest code first
  int chosen = -1;                     // index into choices; -1 for none
  std::optional<double> amount;        // to the cent; nothing while the cell is empty

  QString ChosenCode() const;
  QString ChosenName() const;
};

// The leaf accounts whose code begins with the code, highest code first; nothing when the chart
// could not be read.
std::optional<std::vector<AccountChoice>> LeafChoices(const QString& accCode);

// The businesses of one kind (1 收, 2 付, 3 转), by number; nothing when they could not be read.
std::optional<std::vector<ModService::ServiceListRow>> ServicesOfKind(int kind);

// The date a new window proposes: that of the newest journal record, else today.
QDate ProposedEnterDate();

// Whether a record may carry the date. The first failing test shows its warning and gives false:
// a year other than the fiscal year ("只能输入当前会计年度的日期。"); a closed month ("3月已经结账，
// 不能输入或修改3月的账目。"); once initialisation is finished, a day before the start date
// ("不能输入开账日期(2009-03-01)之前的数据。"); a month after the current period ("不能输入2月以后的
// 账目。").
bool CheckBillDate(const QDate& date);

// Where the cursor goes after a refusal.
enum class Field { None, Account, Amount };

struct Refusal {
  QString message;  // already shown
  int row = -1;     // the row to make current; -1 for none
  Field field = Field::None;
};

// The rows on view, in grid order.
class Sheet {
 public:
  enum class Outcome {
    Done,
    Refused,  // the reason has been shown; the rows are as they were
    Failed,   // "程序发生内部错误！" has been shown; the rows are as they were
  };

  // The rows of a business, none typed yet. A business with more than one balancing row is
  // refused ("只能设置一条记录的显示金额为“否”。").
  Outcome Start(const ClsService& service);
  // The lines of a stored record for a change: each its chosen leaf and its amount.
  Outcome Load(const ClsServiceMaster& record);
  void Clear() { rows_.clear(); }

  int Count() const { return static_cast<int>(rows_.size()); }
  bool IsValid(int index) const { return index >= 0 && index < Count(); }
  const Row& At(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
  const std::vector<Row>& Rows() const { return rows_; }

  // 插行: a typed row below `index` for the same business row, its choices read again. Refused,
  // silently, below the balancing row.
  Outcome InsertBelow(int index);
  // 删行: only a row added with 插行 goes; any other shows "固定业务说明行不能删除。".
  bool Remove(int index);

  // The texts of the row's account list: the names, a name that two leaves share followed by its
  // code, so that every entry says which account it is.
  QStringList ChoiceTexts(int index) const;
  // Chooses the entry of that text (an empty or unknown text chooses none).
  void ChooseText(int index, const QString& text);
  void Choose(int index, int choice);
  // A typed amount, rounded to the cent; nothing empties it. The balancing row takes none.
  void SetAmount(int index, std::optional<double> amount);

  // The balancing row's amount: credits less debits on a debit row, debits less credits on a
  // credit row, of the typed rows.
  double BalancingAmount() const;

  // The checks of 保存 after the date: one balancing row at most, every row's account, every typed
  // amount, no account that needs line details (SimpleEntry::RefuseLineDetails, at that row's
  // account), and debit equal to credit ("借贷金额不相等，请核对。"). The balancing row takes its
  // amount on the way. The message has been shown.
  std::optional<Refusal> Check();
  // The record of the rows, once checked.
  ClsServiceMaster Build(qint16 kind, const QString& exp, const QDate& date) const;

 private:
  std::vector<Row> rows_;
};

}  // namespace ServiceEntry
