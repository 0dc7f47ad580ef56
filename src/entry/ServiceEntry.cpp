/*
 * Carries one business from its stored definition, or from a stored journal record, through the
 * user's edits and back to a record. Sheet keeps the rows: Start or Load fills them, InsertBelow,
 * Remove, Choose and SetAmount edit them, Check judges them and Build copies them out. Check has
 * to run after the last edit and before Build, since it is what writes the balancing row's amount
 * into the row. Refusals and failed chart reads are told to the user from here, so a caller acts
 * on the result without a second message.
 */
#include "entry/ServiceEntry.h"

#include <algorithm>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accountsets/AccountWrap.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/Messages.h"
#include "entry/SimpleEntry.h"
#include "platform/Clock.h"

namespace ServiceEntry {
namespace {

void Warn(const QString& message) { ModCommon::ShowMsg(message, Msg::OKOnly + Msg::Exclamation); }

// Shows the text and gives false, so that CheckBillDate can tell and refuse in one return.
bool RefuseDate(const QString& message) {
  Warn(message);
  return false;
}

// Any stored value but 2 makes a typed row, 0 included. Role::Added never comes from a stored
// value; InsertBelow sets it.
Role RoleOf(int isDisplay) { return isDisplay == kBalancingLine ? Role::Balancing : Role::Typed; }

int CountBalancing(const std::vector<Row>& rows) {
  return static_cast<int>(
      std::count_if(rows.begin(), rows.end(), [](const Row& r) { return r.role == Role::Balancing; }));
}

// The -1 for a code not in the list is the same value Row::chosen uses for no choice, so Load
// assigns the result as it is.
int IndexOfCode(const std::vector<AccountChoice>& choices, const QString& code) {
  for (std::size_t k = 0; k < choices.size(); ++k) {
    if (choices[k].code == code) return static_cast<int>(k);
  }
  return -1;
}

// The debit and credit totals of the typed rows.
std::pair<double, double> TypedTotals(const std::vector<Row>& rows) {
  double debit = 0;
  double credit = 0;
  for (const Row& row : rows) {
    // The balancing row is left out even when it already holds an amount from Load or an earlier
    // Check; counting it would make the balance depend on its own last value. An empty amount
    // counts as nothing.
    if (row.role == Role::Balancing || !row.amount) continue;
    if (row.side == kDebit) debit += *row.amount;
    if (row.side == kCredit) credit += *row.amount;
  }
  // Rounded once more after adding: sums of doubles drift, as 0.1 + 0.2 does from 0.3.
  return {Amount::Round(debit), Amount::Round(credit)};
}

const QString kTooManyBalancing = QStringLiteral("只能设置一条记录的显示金额为“否”。");

}  // namespace

QString Row::ChosenCode() const {
  return chosen >= 0 && chosen < static_cast<int>(choices.size()) ? choices[static_cast<std::size_t>(chosen)].code
                                                                   : QString();
}

QString Row::ChosenName() const {
  return chosen >= 0 && chosen < static_cast<int>(choices.size()) ? choices[static_cast<std::size_t>(chosen)].name
                                                                   : QString();
}

// Walks the chart's leaves from last to first, so the order of the choices is the lookup's
// reversed. An empty list means that no leaf was found, which is not the same as nothing, a failed
// read.
std::optional<std::vector<AccountChoice>> LeafChoices(const QString& accCode) {
  const std::optional<std::vector<ClsAccount>> leaves = ModAccount::GetLeafAccounts(accCode);
  if (!leaves) return std::nullopt;
  std::vector<AccountChoice> choices;
  choices.reserve(leaves->size());
  for (auto it = leaves->rbegin(); it != leaves->rend(); ++it) {
    choices.push_back({it->AccountCode(), it->AccountName()});
  }
  return choices;
}

// An empty list means the kind has no business yet; only a failed query gives nothing.
std::optional<std::vector<ModService::ServiceListRow>> ServicesOfKind(int kind) {
  const auto rows = Database::GetRecordset(
      QStringLiteral("select SVC_ID,SVC_Content from TBL_Service where SVC_BillType=? order by SVC_ID"),
      {DbValue(kind)});
  if (!rows) return std::nullopt;
  std::vector<ModService::ServiceListRow> list;
  for (int r = 0; r < rows->RecordCount(); ++r) {
    list.push_back({rows->Value(r, 0).ToString(), rows->Value(r, 1).ToString()});
  }
  return list;
}

// Newest goes by the highest record id, not by the latest date: record 12 dated 2 March wins over
// record 11 dated 31 March. A failed read, an empty table and a text that is no date all fall
// through to today, without a message.
QDate ProposedEnterDate() {
  const std::optional<DbValue> newest = Database::GetValue(
      QStringLiteral("select SVM_EnterDate from TBL_ServiceMaster order by SVM_MasterId desc limit 1"));
  if (newest && newest->HasValue()) {
    if (const std::optional<QDate> date = DateText::ParseDate(newest->ToString())) return *date;
  }
  return Platform::Today();
}

bool CheckBillDate(const QDate& date) {
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  // A question about the set that failed has been told: the date is refused without a word more.
  // Every year but the open file's is refused: a record of another year would land its voucher
  // in the wrong books.
  const std::optional<int> year = wrap.ReadYear();
  if (!year) return false;
  if (!date.isValid() || date.year() != *year) return RefuseDate(QStringLiteral("只能输入当前会计年度的日期。"));
  // The year has matched by now, so from here on the month number alone identifies the period.
  const QString month = QString::number(date.month());
  const std::optional<bool> closed = wrap.ReadRangeClosed(date.month());
  if (!closed) return false;
  if (*closed) {
    return RefuseDate(month + QStringLiteral("月已经结账，不能输入或修改") + month + QStringLiteral("月的账目。"));
  }
  const std::optional<QDate> start = wrap.ReadStartedFrom();
  if (!start) return false;
  // An invalid start date sets no lower limit. The start date itself is accepted; only earlier
  // days are refused.
  if (start->isValid() && date < *start) {
    return RefuseDate(QStringLiteral("不能输入开账日期(") + DateText::Iso(*start) + QStringLiteral(")之前的数据。"));
  }
  const std::optional<int> current = wrap.ReadCurrentRange(false);
  if (!current) return false;
  // With the current period at 2, a date in February passes and one in March is refused, as 3 > 2.
  if (date.month() > *current) {
    return RefuseDate(QStringLiteral("不能输入") + QString::number(*current) + QStringLiteral("月以后的账目。"));
  }
  return true;
}

// --- the sheet ----------------------------------------------------------------------------------

Sheet::Outcome Sheet::Start(const ClsService& service) {
  // Built aside and moved into rows_ as the last step, so a refusal or a failed read halfway
  // leaves the sheet as it was.
  std::vector<Row> rows;
  rows.reserve(service.ServiceAccount.size());
  for (const ClsServiceAccount& account : service.ServiceAccount) {
    Row row;
    row.role = RoleOf(account.IsDisplay);
    row.frontDes = account.FrontDes;
    row.afterDes = account.AfterDes;
    row.selectAccCode = account.AccCode;
    row.side = static_cast<qint16>(account.AccJD);
    rows.push_back(std::move(row));
  }
  // The editor allows one balancing row; a business from elsewhere may hold more, and the
  // amounts of the others could never be found.
  if (CountBalancing(rows) > 1) {
    Warn(kTooManyBalancing);
    return Outcome::Refused;
  }
  // Accounts are read only after the balancing rows were counted, so a refused business costs no
  // lookup. Amounts stay empty, the balancing row's too.
  for (Row& row : rows) {
    std::optional<std::vector<AccountChoice>> choices = LeafChoices(row.selectAccCode);
    if (!choices) {
      ModCommon::ShowInternalError();
      return Outcome::Failed;
    }
    row.choices = std::move(*choices);
    // A row with a single account has it chosen already.
    if (row.choices.size() == 1) row.chosen = 0;
  }
  rows_ = std::move(rows);
  return Outcome::Done;
}

// Unlike Start, this does not count the balancing rows; a record with more than one loads and is
// refused by Check. As in Start, rows_ is replaced only when every row's choices could be read.
Sheet::Outcome Sheet::Load(const ClsServiceMaster& record) {
  std::vector<Row> rows;
  rows.reserve(record.ServiceDetail.size());
  for (const ClsServiceDetail& line : record.ServiceDetail) {
    Row row;
    row.role = RoleOf(line.IsDisplay);
    row.frontDes = line.FrontDes;
    row.afterDes = line.AfterDes;
    row.selectAccCode = line.SelectAccCode;
    row.side = line.AccJD;
    std::optional<std::vector<AccountChoice>> choices = LeafChoices(line.SelectAccCode);
    if (!choices) {
      ModCommon::ShowInternalError();
      return Outcome::Failed;
    }
    row.choices = std::move(*choices);
    // A leaf no longer offered (it has been given sub-accounts) leaves the row without a choice.
    row.chosen = IndexOfCode(row.choices, line.AccCode);
    // Only the amount on the line's own side is taken. The balancing row gets its stored figure as
    // well, which Check later replaces.
    const double amount = line.AccJD == kCredit ? line.CreditAmount : line.DebitAmount;
    row.amount = Amount::Round(amount);
    rows.push_back(std::move(row));
  }
  rows_ = std::move(rows);
  return Outcome::Done;
}

Sheet::Outcome Sheet::InsertBelow(int index) {
  if (!IsValid(index) || At(index).role == Role::Balancing) return Outcome::Refused;
  // A reference into rows_, which the insert below may reallocate: everything needed from it has
  // to be copied before that.
  const Row& source = At(index);
  Row added;
  added.role = Role::Added;
  added.frontDes = source.frontDes;
  added.afterDes = source.afterDes;
  added.selectAccCode = source.selectAccCode;
  added.side = source.side;
  std::optional<std::vector<AccountChoice>> choices = LeafChoices(source.selectAccCode);
  if (!choices) {
    ModCommon::ShowInternalError();
    return Outcome::Failed;
  }
  added.choices = std::move(*choices);
  if (added.choices.size() == 1) added.chosen = 0;
  // The amount is not copied, so the new row starts empty. Inserting below index 1 puts it at
  // index 2 and moves the later rows down by one.
  rows_.insert(rows_.begin() + index + 1, std::move(added));
  return Outcome::Done;
}

// An index out of range is ignored silently; a fixed row is refused with a message. After a
// removal every later row's index is one less.
bool Sheet::Remove(int index) {
  if (!IsValid(index)) return false;
  if (At(index).role != Role::Added) {
    Warn(QStringLiteral("固定业务说明行不能删除。"));
    return false;
  }
  rows_.erase(rows_.begin() + index);
  return true;
}

// Keeps the order and length of the row's choices, so a position in this list is also a valid
// argument for Choose. Two leaves named 现金 with codes 100101 and 100201 read 现金（100101） and
// 现金（100201）; a name held once stays bare.
QStringList Sheet::ChoiceTexts(int index) const {
  QStringList texts;
  if (!IsValid(index)) return texts;
  const std::vector<AccountChoice>& choices = At(index).choices;
  for (const AccountChoice& choice : choices) {
    const bool shared = std::count_if(choices.begin(), choices.end(),
                                      [&choice](const AccountChoice& c) { return c.name == choice.name; }) > 1;
    texts << (shared ? choice.name + QStringLiteral("（") + choice.code + QStringLiteral("）") : choice.name);
  }
  return texts;
}

void Sheet::ChooseText(int index, const QString& text) {
  if (!IsValid(index)) return;
  // Matches the texts exactly as ChoiceTexts makes them, code suffix included. An unknown text
  // gives -1 from indexOf, which Choose takes as no choice.
  Choose(index, text.isEmpty() ? -1 : static_cast<int>(ChoiceTexts(index).indexOf(text)));
}

void Sheet::Choose(int index, int choice) {
  if (!IsValid(index)) return;
  Row& row = rows_[static_cast<std::size_t>(index)];
  // Keeps chosen either -1 or a valid index into choices, whatever number comes in.
  row.chosen = choice >= 0 && choice < static_cast<int>(row.choices.size()) ? choice : -1;
}

void Sheet::SetAmount(int index, std::optional<double> amount) {
  if (!IsValid(index)) return;
  Row& row = rows_[static_cast<std::size_t>(index)];
  if (row.role == Role::Balancing) return;
  row.amount = amount ? std::optional<double>(Amount::Round(*amount)) : std::nullopt;
}

// With 100 and 50 typed on debit rows and nothing on credit, a credit balancing row gets 150. The
// result is negative when the typed rows already exceed on the balancing row's own side. Without a
// balancing row it is 0.
double Sheet::BalancingAmount() const {
  const auto [debit, credit] = TypedTotals(rows_);
  for (const Row& row : rows_) {
    if (row.role != Role::Balancing) continue;
    return Amount::Round(row.side == kDebit ? credit - debit : debit - credit);
  }
  return 0;
}

std::optional<Refusal> Sheet::Check() {
  const auto refuse = [](const QString& message, int row, Field field) {
    Warn(message);
    return Refusal{message, row, field};
  };
  if (CountBalancing(rows_) > 1) return refuse(kTooManyBalancing, -1, Field::None);
  // A definition brought in from a file may hold no row to type into (none, or its balancing row
  // alone): its voucher would have no line that carries an amount.
  if (CountBalancing(rows_) == Count()) {
    return refuse(QStringLiteral("该业务没有可输入金额的科目，请先在业务定义中修改。"), -1, Field::None);
  }
  // Stops at the first incomplete row, its account before its amount. The balancing row needs an
  // account too, but no amount.
  for (int r = 0; r < Count(); ++r) {
    const Row& row = At(r);
    if (row.chosen < 0) return refuse(QStringLiteral("请输入项目。"), r, Field::Account);
    if (row.role != Role::Balancing && !row.amount) return refuse(QStringLiteral("请输入金额。"), r, Field::Amount);
  }
  // The journal and its voucher carry no items, currency or quantities: a line on an account kept
  // by them would leave its items short of the account, so such a line goes to the voucher editor.
  for (int r = 0; r < Count(); ++r) {
    // The call has already shown its message, so the refusal is built directly; going through
    // refuse would show it twice.
    if (SimpleEntry::RefuseLineDetails(At(r).ChosenCode())) {
      return Refusal{SimpleEntry::LineDetailsRefusal(), r, Field::Account};
    }
  }
  const double balancing = BalancingAmount();
  for (Row& row : rows_) {
    if (row.role == Role::Balancing) row.amount = balancing;
  }
  // Without a balancing row the typed amounts must balance by themselves; a voucher whose sides
  // differ never enters the books.
  double debit = 0;
  double credit = 0;
  for (const Row& row : rows_) {
    if (row.side == kDebit) debit += row.amount.value_or(0);
    if (row.side == kCredit) credit += row.amount.value_or(0);
  }
  if (!Amount::Equal(debit, credit)) return refuse(QStringLiteral("借贷金额不相等，请核对。"), -1, Field::None);
  return std::nullopt;
}

// Copies the rows without judging them: an amount still empty becomes 0, which is why Check comes
// first. The record's id is left to the code that stores it.
ClsServiceMaster Sheet::Build(qint16 kind, const QString& exp, const QDate& date) const {
  ClsServiceMaster record;
  record.BillType = kind;
  record.EnterDate = date;
  record.Exp = exp;
  for (const Row& row : rows_) {
    ClsServiceDetail line;
    line.AccCode = row.ChosenCode();
    line.SelectAccCode = row.selectAccCode;
    line.FrontDes = row.frontDes;
    line.AfterDes = row.afterDes;
    line.AccJD = row.side;
    // An added row is stored as a typed line; only AllowDelete tells the two apart.
    line.IsDisplay = row.role == Role::Balancing ? kBalancingLine : kTypedLine;
    const double amount = row.amount.value_or(0);
    line.DebitAmount = row.side == kDebit ? amount : 0;
    line.CreditAmount = row.side == kCredit ? amount : 0;
    line.AllowDelete = row.role == Role::Added ? kAllowDelete : QString();
    record.AddServiceDetail(line);
  }
  return record;
}

}  // namespace ServiceEntry
