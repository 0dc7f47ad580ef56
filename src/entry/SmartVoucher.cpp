/*
 * Opens a business definition as rows to fill in and turns the filled rows into one voucher.
 * LoadRows gives each row its leaf accounts, the cursor and row functions work on that same vector
 * while the user types, and Save checks it, builds the voucher and hands it to the store. The
 * balancing row's amount is not kept in the row: BalancingAmount works it out from the other rows
 * when it is needed. Grid rows count from 1 and vector indexes from 0, so every function that
 * takes a grid row converts it.
 */
#include "entry/SmartVoucher.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <memory>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accountsets/AccountWrap.h"
#include "admin/Rights.h"
#include "widgets/NumberBox.h"
#include "data/Amount.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/SqlText.h"
#include "data/User.h"
#include "entry/CurrentPeriodWrite.h"
#include "entry/SimpleEntry.h"
#include "platform/Prompter.h"
#include "vouchers/BillStore.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/EditorRules.h"
#include "vouchers/VoucherNotice.h"

namespace SmartVoucher {

namespace {

using Outcome = SaveResult::Outcome;

const QString kTipTitle = QStringLiteral("提示信息");
constexpr int kAmountColumn = 3;
constexpr int kAccountColumn = 2;
constexpr int kToolsColumn = 4;

void Warn(const QString& text) { ModCommon::ShowMsg(text, Msg::OKOnly | Msg::Exclamation); }

SaveResult Result(Outcome outcome, Cell cell = {}) {
  SaveResult result;
  result.outcome = outcome;
  result.cell = cell;
  return result;
}

// Shows the text and names the grid cell the cursor should return to.
SaveResult RowRefusal(const QString& text, int row, int col) {
  Warn(text);
  return Result(Outcome::RowRefused, {row, col});
}

// What went wrong is logged the way the window's error path logs it; the user is told once.
SaveResult Error(const QString& what) {
  ModLog::WriteErrorLog(QStringLiteral("frmBillInput\t") + what + QLatin1Char('\t') +
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  ModCommon::ShowInternalError(QStringLiteral("智能输入"));
  return Result(Outcome::Error);
}

// Rounding to the cent comes before any test or sum, so a typed 0.004 counts as 0 and Save refuses
// it as a missing amount.
double TypedAmount(const Row& row) { return Amount::Round(ModCommon::LeadingNumber(row.amount), 2); }

// The leaves as list entries; a name that two leaves share is told apart by the code, so that the
// name chosen always names one account.
std::vector<Choice> ChoicesOf(const std::vector<ClsAccount>& leaves) {
  // Names are counted in a first pass, because the first of two equal names must carry its code
  // too. Two leaves called A with codes 100101 and 100102 are listed as A（100101） and A（100102）.
  QHash<QString, int> uses;
  for (const ClsAccount& leaf : leaves) ++uses[leaf.AccountName().trimmed()];
  std::vector<Choice> choices;
  choices.reserve(leaves.size());
  for (const ClsAccount& leaf : leaves) {
    QString name = leaf.AccountName();
    if (uses.value(name.trimmed()) > 1) name += QStringLiteral("（") + leaf.AccountCode() + QStringLiteral("）");
    choices.push_back({leaf.AccountCode(), name});
  }
  return choices;
}

const QString kOutsidePeriod = QStringLiteral("输入的记账日期不在当前期间");

}  // namespace

// --- rows -----------------------------------------------------------------------------------------

QString Row::AccountCode() const {
  // The sign is tested before the cast: -1 turned into size_t would be a huge index. An index past
  // the list also gives the empty code, which Save reports as no account chosen.
  return chosen >= 0 && size_t(chosen) < choices.size() ? choices[size_t(chosen)].code : QString();
}

QString Row::AccountName() const {
  return chosen >= 0 && size_t(chosen) < choices.size() ? choices[size_t(chosen)].name : QString();
}

int Row::ChoiceNamed(const QString& text) const {
  const QString wanted = text.trimmed();
  if (wanted.isEmpty()) return -1;
  for (size_t i = 0; i < choices.size(); ++i) {
    if (choices[i].name.trimmed() == wanted) return int(i);
  }
  return -1;
}

QString Explanation(const QString& name, const QString& note) {
  return note.isEmpty() ? name : name + QLatin1Char('(') + note + QLatin1Char(')');
}

QString NoteText(const QString& text) { return QStringLiteral("业务说明：\n       ") + text; }

// --- reading --------------------------------------------------------------------------------------

StoreLookup<Header> LoadHeader(const QString& number) {
  // The answer has three states: `failed` set when the query failed, `found` empty when no
  // business has the number, and `found` filled otherwise.
  StoreLookup<Header> lookup;
  const std::optional<Recordset> rows = Database::GetRecordset(
      QStringLiteral("select SVC_BillType, SVC_Remark from TBL_Service where SVC_ID = ?"), {number});
  if (!rows) {
    lookup.failed = true;
    return lookup;
  }
  if (rows->RecordCount() > 0) lookup.found = Header{rows->Value(0, 0).ToInt(), rows->Value(0, 1).ToString()};
  return lookup;
}

std::optional<std::vector<Row>> LoadRows(const QString& number) {
  const std::optional<Recordset> stored = Database::GetRecordset(
      QStringLiteral("select SVA_FrontDes, SVA_AccCode, SVA_AccJD, SVA_IsDisplay from TBL_ServiceAccount "
                     "where SVA_ID = ? order by ID"),
      {number});
  if (!stored) return std::nullopt;
  std::vector<Row> rows;
  bool balancing = false;
  for (int r = 0; r < stored->RecordCount(); ++r) {
    // One unreadable leaf list gives up the whole business, so that no row is offered with an
    // empty list that only stands for a failed read.
    const std::optional<std::vector<ClsAccount>> leaves = ModAccount::GetLeafAccounts(stored->Value(r, 1).ToString());
    if (!leaves) return std::nullopt;
    Row row;
    row.frontDes = stored->Value(r, 0).ToString();
    row.choices = ChoicesOf(*leaves);
    // With several leaves, or none, the row keeps chosen at -1 and the user has to pick before
    // saving.
    if (row.choices.size() == 1) row.chosen = 0;
    row.debit = stored->Value(r, 2).ToInt() == 1;
    // BalancingAmount takes the first balancing row it finds and skips the others in its sums, so
    // a second one would get the same figure and upset the balance. A further marked row therefore
    // keeps the Typed role.
    if (stored->Value(r, 3).ToInt() == 2 && !balancing) {
      row.role = Role::Balancing;
      balancing = true;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<QStringList> NamesContaining(const QString& keyword) {
  const std::optional<Recordset> rows =
      Database::GetRecordset(QStringLiteral("select SVC_Content from TBL_Service where SVC_Content like ") +
                             ModCommon::LikeContains(keyword) + QStringLiteral(" order by SVC_ID"));
  if (!rows) return std::nullopt;
  QStringList names;
  for (int r = 0; r < rows->RecordCount(); ++r) names << rows->Value(r, 0).ToString();
  return names;
}

std::optional<QString> NumberNamed(const QString& name) {
  // The limit makes the lowest number win when several businesses share the name.
  const std::optional<DbValue> number = Database::GetValue(
      QStringLiteral("select SVC_ID from TBL_Service where SVC_Content = ? order by SVC_ID limit 1"), {name});
  if (!number) return std::nullopt;
  return number->ToString().trimmed();
}

// --- the cursor -----------------------------------------------------------------------------------

std::optional<Cell> InitialCell(const std::vector<Row>& rows) {
  // The start is the first cell that still needs the user. An open account in row 1 comes first;
  // after that the balancing row's amount is passed over, so with row 1 balancing the cursor goes
  // to row 2, on its amount if the account is chosen and on its account if not.
  if (rows.size() != 2) return std::nullopt;
  const bool firstLocked = rows[0].IsBalancing();
  if (rows[0].chosen < 0) return Cell{1, kAccountColumn};
  if (rows[1].chosen >= 0) return firstLocked ? Cell{2, kAmountColumn} : Cell{1, kAmountColumn};
  return firstLocked ? Cell{2, kAccountColumn} : Cell{1, kAmountColumn};
}

bool IsLocked(const std::vector<Row>& rows, int row, int col) {
  // A row outside the grid counts as not locked, which also keeps the index below within the
  // vector.
  if (row < 1 || size_t(row) > rows.size()) return false;
  return rows[size_t(row) - 1].IsBalancing() && (col == kAmountColumn || col == kToolsColumn);
}

// In the last row the stop keeps the current cell and sets `save`. From the account of a balancing
// row 1 of 2, the amount and button are locked, so Enter goes straight to the account of row 2.
Stop EnterFrom(const std::vector<Row>& rows, int row, int col) {
  const bool last = size_t(row) >= rows.size();
  const Stop next = last ? Stop{{row, col}, true} : Stop{{row + 1, kAccountColumn}, false};
  if (col == kToolsColumn) return next;
  const int moved = col + 1;
  if (IsLocked(rows, row, moved + 1)) return next;
  return Stop{{row, moved}, false};
}

// --- 插行 and 删行 ---------------------------------------------------------------------------------

bool InsertRow(std::vector<Row>& rows, int row) {
  if (row < 1 || size_t(row) > rows.size()) return false;
  const Row& source = rows[size_t(row) - 1];
  if (source.IsBalancing()) return false;
  // The row is copied before the insert, because inserting may move the vector's storage and leave
  // `source` dangling.
  Row copy = source;
  copy.role = Role::Added;
  // The grid row counted from 1 is also the index just below it: for row 1 the copy goes in at
  // index 1.
  rows.insert(rows.begin() + row, std::move(copy));
  return true;
}

bool DeleteRow(std::vector<Row>& rows, int row) {
  // The balancing row may be removed like any other. BalancingAmount then answers 0, and the typed
  // amounts have to balance by themselves to pass Save.
  if (rows.size() <= 2 || row < 1 || size_t(row) > rows.size()) return false;
  rows.erase(rows.begin() + (row - 1));
  return true;
}

// --- saving ---------------------------------------------------------------------------------------

double BalancingAmount(const std::vector<Row>& rows) {
  // For a balancing row on the debit side, with 100 typed on the credit side and 30 on the debit
  // side, `other` is 100, `own` is 30 and the row gets 70. With 30 and 100 the other way round it
  // gets -70, which stays on the debit side as a negative figure.
  const auto balancing = std::find_if(rows.begin(), rows.end(), [](const Row& row) { return row.IsBalancing(); });
  if (balancing == rows.end()) return 0;
  double other = 0;
  double own = 0;
  for (const Row& row : rows) {
    if (row.IsBalancing()) continue;
    (row.debit == balancing->debit ? own : other) += TypedAmount(row);
  }
  return Amount::Round(other - own, 2);
}

bool SaveResult::ClearsWindow() const { return outcome == Outcome::Saved || outcome == Outcome::NothingStored; }

// Each outcome is listed by name. One added later needs its own case here, or the close goes on
// and the typed rows may be lost.
bool SaveResult::StopsClose() const {
  switch (outcome) {
    case Outcome::DateRefused:
    case Outcome::RowRefused:
    case Outcome::Unbalanced:
    case Outcome::Failed:
    case Outcome::Error:
      return true;
    case Outcome::Saved:
    case Outcome::NoBusiness:
    case Outcome::NothingStored:
    case Outcome::AccountRefused:
    case Outcome::NotAllowed:
      return false;
  }
  return false;
}

ClsBillMaster BuildVoucher(const Entry& entry, const QDate& date, qint32 masterId) {
  ClsBillMaster bill;
  bill.MasterId = masterId;
  bill.BillType = qint16(entry.billType);  // the kind: the write gives it the set's type
  // The count is brought into the range of the 16-bit field before the cast; 40000 becomes 32767
  // instead of wrapping to a negative number.
  bill.Attachment = qint16(std::clamp(entry.entries, 0, 32767));
  bill.Enter = ModUser::GetCurrentUserName();
  bill.EnterDate = date;
  bill.Status = 0;
  bill.RedBlue = 0;
  const QString explanation = Explanation(entry.name, entry.note);
  // Worked out once for all rows, before the loop, since it needs the amounts of every typed row.
  const double balancing = BalancingAmount(entry.rows);
  for (const Row& row : entry.rows) {
    const double amount = row.IsBalancing() ? balancing : TypedAmount(row);
    // When the typed rows already balance, the balancing row comes to 0 and gives no line.
    if (Amount::IsZero(amount)) continue;
    auto line = std::make_shared<ClsBillDetail>();
    line->SetMasterId(masterId);
    line->SetExplanation(explanation);
    line->SetAccountCode(row.AccountCode());
    line->SetDebitAmount(row.debit ? amount : 0.0);
    line->SetCreditAmount(row.debit ? 0.0 : amount);
    bill.AddBillDetail(std::move(line));
  }
  return bill;
}

// Checks run from the cheapest to the write, and the first refusal ends the save with its outcome.
// The date is judged before `shown`, so a wrong date is reported even with no business open.
SaveResult Save(const Entry& entry) {
  if (!ModRights::Check(ModRights::Operation::EnterVoucher)) return Result(Outcome::NotAllowed);
  const std::optional<QDate> date = DateText::ParseDate(entry.dateText.trimmed());
  if (!date) {
    ModCommon::MsgBox(QStringLiteral("输入的记账日期错误，请确认."), Msg::OKOnly, kTipTitle);
    return Result(Outcome::DateRefused);
  }
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  // A year or period that could not be read has been told: the date is not refused for it.
  const std::optional<int> year = set.ReadYear();
  // The period is read only after the year could be read, so one failure does not bring a second
  // message.
  const std::optional<int> period = year ? set.ReadCurrentRange(false) : std::nullopt;
  if (!period) return Result(Outcome::Failed);
  // The period number is compared with the month: year 2024 and period 5 accept the dates of May
  // 2024 and no others.
  if (date->year() != *year || date->month() != *period) {
    Warn(kOutsidePeriod);
    return Result(Outcome::DateRefused);
  }
  if (!entry.shown) return Result(Outcome::NoBusiness);

  // Everything the rows themselves can tell is checked before the first chart lookup. Within a row
  // the amount goes before the account.
  for (size_t i = 0; i < entry.rows.size(); ++i) {
    const Row& row = entry.rows[i];
    const int at = int(i) + 1;
    // The balancing row is exempt from the amount test, as its figure is worked out later and may
    // rightly be 0, but it still needs an account.
    if (!row.IsBalancing() && (row.amount.trimmed().isEmpty() || Amount::IsZero(TypedAmount(row)))) {
      return RowRefusal(QStringLiteral("请输入金额"), at, kAmountColumn);
    }
    if (row.AccountCode().isEmpty()) return RowRefusal(QStringLiteral("请选择科目"), at, kAccountColumn);
  }

  // The chart may have changed since the business was opened.
  for (size_t i = 0; i < entry.rows.size(); ++i) {
    const QString code = entry.rows[i].AccountCode();
    const int at = int(i) + 1;
    const StoreLookup<ClsAccount> looked = ModAccount::LookUpAccount(code);
    // A chart that cannot be read tells nothing of the account: said as what it is.
    if (looked.failed) {
      Warn(ModCommon::ReadFailureText(QStringLiteral("保存失败，请重试。"), QStringLiteral("SmartVoucher.Save")));
      return Result(Outcome::Failed);
    }
    const std::optional<ClsAccount>& account = looked.found;
    if (!account) return RowRefusal(QStringLiteral("该科目代码不存在，请重新输入。"), at, kAccountColumn);
    // Vouchers are posted to leaves; an account that has been given sub-accounts since the list
    // was loaded is caught here.
    if (!account->IsLeave()) {
      return RowRefusal(code + QStringLiteral("科目代码不是最子级科目，请重新输入。"), at, kAccountColumn);
    }
    if (SimpleEntry::RefuseLineDetails(code)) return Result(Outcome::AccountRefused, {at, kAccountColumn});
  }

  ClsBillMaster bill = BuildVoucher(entry, *date);
  // Typed rows with no amount were refused above, so this is reached when there are no rows, or
  // none but a balancing one whose figure is 0.
  if (bill.BillDetail().empty()) return Result(Outcome::NothingStored);
  // A balancing row makes the two sums equal by the way its amount is found. The test matters for
  // a business without one, or after that row was deleted.
  if (!Amount::Equal(bill.DebitSum(), bill.CreditSum())) {
    Warn(QStringLiteral("借贷金额不相等，请核对。"));
    return Result(Outcome::Unbalanced);
  }

  // The lines take no details: an account another copy has turned into one kept by an item since
  // the checks above is refused in the write as it would have been there.
  const auto rule = [](const ClsBillDetail&, const ClsAccount& account) {
    return SimpleEntry::NeedsLineDetails(account) ? SimpleEntry::LineDetailsRefusal() : QString();
  };
  using CurrentPeriodWrite::Written;
  // The rule goes along so that the accounts are judged again as part of the write, not only by
  // the loop above.
  const Written written =
      CurrentPeriodWrite::Store(bill, ModBill::InsertBillStatements, rule, "smart voucher checked");
  // Each step is mapped to the outcome that decides whether the window clears or a close stops.
  // Refusals from the store carry no cell, so row and column are 0 here, unlike the refusals of
  // the loops above.
  switch (written.step) {
    case Written::Step::Saved: break;
    case Written::Step::OutsidePeriod:
      Warn(written.refusal);
      return Result(Outcome::DateRefused);
    case Written::Step::Gone:
      Warn(written.refusal);
      return Result(Outcome::RowRefused);
    case Written::Step::Judged:
      ModCommon::ShowMsg(written.refusal, Msg::OKOnly | Msg::Information);
      return Result(Outcome::AccountRefused);
    case Written::Step::Unnumbered: return Error(QStringLiteral("voucher id or number not readable"));
    case Written::Step::Unread:
      Warn(written.refusal);
      return Result(Outcome::Failed);
    case Written::Step::Failed:
      Warn(ModCommon::FailureText(QStringLiteral("保存失败，请重试。"), QStringLiteral("SmartVoucher.Save")));
      return Result(Outcome::Failed);
    case Written::Step::Told: return Result(Outcome::Failed);
  }
  // Announced only once the voucher is stored; the other steps have returned by now.
  VoucherNotice::Announce();
  ModCommon::ShowMsg(QStringLiteral("凭证保存成功。"), Msg::OKOnly | Msg::Information);
  SaveResult result = Result(Outcome::Saved);
  // The id is taken from the voucher after the store call, since BuildVoucher was given none and
  // left it at 0.
  result.masterId = bill.MasterId;
  return result;
}

}  // namespace SmartVoucher
