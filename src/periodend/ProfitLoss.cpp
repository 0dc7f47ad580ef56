#include "periodend/ProfitLoss.h"

#include <QDate>
#include <QSet>
#include <algorithm>
#include <functional>
#include <map>

#include "accounts/AccountLookups.h"
#include "accountsets/AccountWrap.h"
#include "admin/Rights.h"
#include "vouchers/Posting.h"
#include "data/Amount.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/SharedTransaction.h"
#include "data/User.h"
#include "periodend/ItemSplit.h"
#include "periodend/PeriodMoved.h"
#include "periodend/PeriodRows.h"
#include "platform/StepPoints.h"
#include "vouchers/BillMonth.h"
#include "vouchers/BillStore.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/MachineBills.h"
#include "vouchers/ModBillType.h"
#include "vouchers/VoucherNotice.h"

namespace ModProfitLoss {
namespace {

struct Pair {
  double debit = 0;
  double credit = 0;
};

// The sums of the lines (or the closing) of one combination of items on an account.
struct ItemFigure {
  ItemSplit::ItemIds items;
  Pair sums;
};

struct MonthLines {
  std::map<QString, Pair> accounts;                    // by account code
  std::map<QString, std::vector<ItemFigure>> items;  // by account code: the lines naming items
};

// The month's line sums per account code and combination of items, the carry-forward's own
// vouchers left out: they make no difference to a rerun, which computes from the other vouchers
// alone. One grouped read: a month holds thousands of lines.
std::optional<MonthLines> Movement(int year, int range) {
  const BillMonth month(QDate(year, range, 1));
  DbValue from = month.first;
  // The opening rows stand for everything before the start date, so the start month counts only
  // from that day, as the month close does.
  // Unread, the month would count from its first day: nothing instead.
  const std::optional<QString> start = ModAccountWrap::AccountWrap().ReadStartDate();
  if (!start) return std::nullopt;
  if (!start->isEmpty() && *start > from.ToString()) from = DbValue(*start);
  const DbParams params{from, month.next, ModBill::kCarryForwardTag};
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT A.DTL_AccountCode, A.DTL_CustomerID, A.DTL_DepartmentID, A.DTL_ClerkID, A.DTL_ProjectID, "
                     "total(A.DTL_DebitAmount), total(A.DTL_CreditAmount) "
                     "FROM TBL_BillDetail A JOIN TBL_BillMaster B ON A.DTL_MasterId = B.VCH_MasterId "
                     "WHERE B.VCH_EnterDate >= ? AND B.VCH_EnterDate < ? "
                     "AND (B.VCH_Checked IS NULL OR B.VCH_Checked <> ?) "
                     "GROUP BY A.DTL_AccountCode, A.DTL_CustomerID, A.DTL_DepartmentID, A.DTL_ClerkID, "
                     "A.DTL_ProjectID"),
      params);
  if (!rows) return std::nullopt;
  MonthLines lines;
  for (int row = 0; row < rows->RecordCount(); ++row) {
    const QString code = rows->Value(row, 0).ToString();
    const Pair sums{rows->Value(row, 5).ToDouble(), rows->Value(row, 6).ToDouble()};
    Pair& account = lines.accounts[code];
    account.debit += sums.debit;
    account.credit += sums.credit;
    ItemSplit::ItemIds items;
    for (int d = 0; d < 4; ++d) items[static_cast<size_t>(d)] = rows->Value(row, 1 + d).ToString();
    if (items != ItemSplit::ItemIds{}) lines.items[code].push_back({items, sums});
  }
  return lines;
}

// The closings of period range - 1 per account.
std::optional<std::map<QString, Pair>> PreviousClosings(int range) {
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT RST_AccId, RST_DebitAmountQM, RST_CreditAmountQM FROM TBL_Rest WHERE RST_Range = ?"),
      {range - 1});
  if (!rows) return std::nullopt;
  std::map<QString, Pair> closings;
  for (int row = 0; row < rows->RecordCount(); ++row) {
    closings[rows->Value(row, 0).ToString()] = {rows->Value(row, 1).ToDouble(), rows->Value(row, 2).ToDouble()};
  }
  return closings;
}

// The profit-and-loss items' closings of period range - 1 that are not nothing, per account,
// each naming its one item. Looked up by account: a year's item rows run to hundreds of thousands.
std::optional<std::map<QString, std::vector<ItemFigure>>> PreviousItemClosings(int range) {
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT CSR_AccCode, CSR_HSType, CSR_HSId, CSR_DebitAmountQM, CSR_CreditAmountQM "
                     "FROM TBL_FZHSRest WHERE CSR_AccCode IN (SELECT ACC_Code FROM TBL_Account WHERE ACC_Type = 5) "
                     "AND CSR_Range = ? AND (CSR_DebitAmountQM <> 0 OR CSR_CreditAmountQM <> 0)"),
      {range - 1});
  if (!rows) return std::nullopt;
  std::map<QString, std::vector<ItemFigure>> closings;
  for (int row = 0; row < rows->RecordCount(); ++row) {
    const int dimension = rows->Value(row, 1).ToInt();
    if (dimension < 1 || dimension > 4) continue;
    ItemFigure figure;
    figure.items[static_cast<size_t>(dimension - 1)] = rows->Value(row, 2).ToString();
    figure.sums = {rows->Value(row, 3).ToDouble(), rows->Value(row, 4).ToDouble()};
    closings[rows->Value(row, 0).ToString()].push_back(std::move(figure));
  }
  return closings;
}

// A leaf's balance split by the items it is kept by; nothing when no item of it has a figure.
std::vector<ItemSplit::Part> ItemParts(const ListedAccount& leaf, double balance,
                                       const std::vector<const std::vector<ItemFigure>*>& figures) {
  if (!ItemSplit::CarriesItems(leaf.itemFlags)) return {};
  std::vector<ItemSplit::Part> named;
  for (const std::vector<ItemFigure>* list : figures) {
    if (!list) continue;
    for (const ItemFigure& figure : *list) {
      const ItemSplit::ItemIds items = ItemSplit::Carried(leaf.itemFlags, figure.items);
      if (items == ItemSplit::ItemIds{}) continue;
      named.push_back({items, CarryWorkList::BalanceOf(leaf.jd, 0, 0, figure.sums.debit, figure.sums.credit)});
    }
  }
  if (named.empty()) return {};
  return ItemSplit::Split(balance, named);
}

// What a period's balances are made of.
struct Inputs {
  std::vector<ListedAccount> leaves;
  std::map<QString, Pair> closings;                        // of range - 1, by account
  std::map<QString, std::vector<ItemFigure>> itemClosings;  // of range - 1, by account
  MonthLines movement;
};

std::optional<Inputs> ReadInputs(int range) {
  const std::optional<int> year = ModAccountWrap::AccountWrap().ReadYear();
  if (!year || range < 1 || range > 12 || !QDate(*year, range, 1).isValid()) return std::nullopt;
  auto leaves = LeafAccounts();
  auto closings = leaves ? PreviousClosings(range) : std::nullopt;
  auto itemClosings = closings ? PreviousItemClosings(range) : std::nullopt;
  auto movement = itemClosings ? Movement(*year, range) : std::nullopt;
  if (!movement) return std::nullopt;
  return Inputs{std::move(*leaves), std::move(*closings), std::move(*itemClosings), std::move(*movement)};
}

template <typename Map>
const typename Map::mapped_type* Find(const Map& map, const QString& code) {
  const auto found = map.find(code);
  return found == map.end() ? nullptr : &found->second;
}

// A leaf's balance: its closing of range - 1 and the lines on its code and on any code below it
// (a code the chart no longer has below a leaf).
double LeafBalance(const ListedAccount& leaf, const Inputs& in) {
  Pair previous;
  if (const Pair* found = Find(in.closings, leaf.code)) previous = *found;
  Pair month;
  for (auto it = in.movement.accounts.lower_bound(leaf.code);
       it != in.movement.accounts.end() && it->first.startsWith(leaf.code); ++it) {
    month.debit = Amount::Round(month.debit + it->second.debit);
    month.credit = Amount::Round(month.credit + it->second.credit);
  }
  return CarryWorkList::BalanceOf(leaf.jd, previous.debit, previous.credit, month.debit, month.credit);
}

ClsBillMaster Header(qint16 type, const QDate& date) {
  ClsBillMaster bill;
  bill.BillType = type;
  bill.Attachment = 0;
  bill.Enter = ModUser::GetCurrentUserName();
  bill.EnterDate = date;
  bill.CheckedDate = date;
  bill.Checked = ModBill::kCarryForwardTag;
  bill.Status = 1;
  bill.RedBlue = 0;
  return bill;
}

}  // namespace

QString SideText(const QString& jd) {
  const QString mark = jd.trimmed();
  if (mark == QLatin1String("1")) return QStringLiteral("借");
  if (mark == QLatin1String("2")) return QStringLiteral("贷");
  return jd;
}

std::optional<std::vector<ListedAccount>> LeafAccounts() {
  const auto rows = Database::GetRecordset(QStringLiteral(
      "SELECT ACC_Code, ACC_Name, ACC_JD, ACC_FZHS FROM TBL_Account WHERE ACC_Type = 5 ORDER BY ACC_Code"));
  if (!rows) return std::nullopt;
  std::vector<ListedAccount> all;
  for (int row = 0; row < rows->RecordCount(); ++row) {
    all.push_back({rows->Value(row, 0).ToString(), rows->Value(row, 1).ToString(), rows->Value(row, 2).ToString(),
                   rows->Value(row, 3).ToString()});
  }
  std::vector<ListedAccount> leaves;
  for (const ListedAccount& account : all) {
    // A leaf: no other profit-and-loss code begins with its code.
    const bool parent = std::any_of(all.begin(), all.end(), [&](const ListedAccount& other) {
      return other.code.size() > account.code.size() && other.code.startsWith(account.code);
    });
    if (!parent) leaves.push_back(account);
  }
  return leaves;
}

std::optional<std::vector<CarryWorkList::Balance>> Balances(int range) {
  const auto in = ReadInputs(range);
  if (!in) return std::nullopt;
  std::vector<CarryWorkList::Balance> balances;
  for (const ListedAccount& leaf : in->leaves) {
    const double amount = LeafBalance(leaf, *in);
    // Item balances are kept on the code itself, as the month close keeps them.
    const std::vector<const std::vector<ItemFigure>*> figures{Find(in->itemClosings, leaf.code),
                                                               Find(in->movement.items, leaf.code)};
    balances.push_back({leaf.code, leaf.name, leaf.jd, amount, ItemParts(leaf, amount, figures)});
  }
  return balances;
}

std::optional<bool> NothingLeft(int range) {
  // The rows the month close would write for the period, from every voucher's lines: what they
  // carry into the next month on a leaf or on one of its items is what the carry-forward left.
  const auto leaves = LeafAccounts();
  const auto rows = leaves ? PeriodRows::Compute(range, PeriodRows::ItemRows::Every, PeriodRows::States::All) : std::nullopt;
  if (!rows) return std::nullopt;
  QSet<QString> leafCodes;
  for (const ListedAccount& leaf : *leaves) leafCodes.insert(leaf.code);
  const auto left = [](const PeriodRows::Measure& m) {
    return !Amount::IsZero(m.QM.Debit) || !Amount::IsZero(m.QM.Credit);
  };
  const bool accountLeft = std::any_of(rows->Accounts.begin(), rows->Accounts.end(), [&](const auto& row) {
    return leafCodes.contains(row.Code) && left(row.Amount);
  });
  const bool itemLeft = std::any_of(rows->Items.begin(), rows->Items.end(), [&](const auto& row) {
    return leafCodes.contains(row.AccCode) && left(row.Amount);
  });
  return !accountLeft && !itemLeft;
}

qint16 VoucherType() {
  const auto names = ModBillType::GetBillTypeNames();
  if (!names || names->isEmpty()) return -1;
  return ModBillType::GetBillTypeCode(names->last(), 0);
}

std::optional<bool> ProfitAccountUsable() {
  const std::optional<bool> leaf = ModAccount::IsLeafAccountChecked(CarryWorkList::kProfitCode);
  if (!leaf) return std::nullopt;
  const std::optional<bool> exists = ModAccount::AccountExistsChecked(CarryWorkList::kProfitCode);
  if (!exists) return std::nullopt;
  return *leaf && *exists;
}

namespace {

// The carry-forward's decisions and writes, in one transaction begun as the writer: the period,
// the profit account and the balances are read where no other copy of the program can save into
// the month, close it or carry it forward before the vouchers are written. What is to be told is
// left in `tell`, for after the transaction has ended.
Outcome CarryInTransaction(const Options& options, int range, const QString& yearText, const QString& head,
                           std::function<void()>& tell) {
  const QString failed = head + QStringLiteral("结转损益失败，请重试。");
  const auto tellFailure = [&tell, &failed] {
    const QString text = ModCommon::FailureText(failed, QStringLiteral("ModProfitLoss.Run"));
    tell = [text] { ModCommon::MsgBox(text, Msg::OKOnly); };
    return Outcome::Failed;
  };
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return tellFailure();
  // Another copy may have closed the month, or reopened one before it, since the run read it.
  const std::optional<int> read = ModAccountWrap::AccountWrap().ReadCurrentRange(false);
  if (!read) return Outcome::Failed;  // the reader has said so
  const int now = *read;
  if (now < 1) return tellFailure();
  if (now != range) {
    tell = [text = PeriodMoved::Refusal(yearText.trimmed().toInt(), range, now, QStringLiteral("结转损益"))] {
      ModCommon::ShowMsg(text);
    };
    return Outcome::Refused;
  }

  const std::optional<bool> usable = ProfitAccountUsable();
  if (!usable) {
    tell = [] { ModCommon::ShowInternalError(); };
    return Outcome::Failed;
  }
  if (!*usable) {
    tell = [] { ModCommon::ShowMsg(QStringLiteral("本年利润科目（3131）不存在或不是明细科目，不能结转损益。")); };
    return Outcome::Refused;
  }

  const auto balances = Balances(range);
  if (!balances) {
    tell = [] { ModCommon::ShowInternalError(); };
    return Outcome::Failed;
  }
  const std::vector<CarryWorkList::Row> rows = CarryWorkList::Build(*balances);
  const CarryWorkList::Totals totals = CarryWorkList::Sum(rows);
  const std::vector<std::vector<CarryWorkList::Line>> lines = CarryWorkList::Vouchers(rows);
  // Nothing to carry is no line to write, not totals of nothing: balances of two items of one
  // account (or of two accounts) that cancel out still leave each of them with a balance.
  if (lines.empty()) {
    tell = [head] { ModCommon::ShowMsg(head + QStringLiteral("损益类科目没有余额，无需结转损益。")); };
    return Outcome::NothingToCarry;
  }
  if (!Amount::Equal(totals.debit, totals.credit)) {
    tell = [] { ModCommon::ShowMsg(QStringLiteral("结转损益失败，借贷方不相等")); };
    return Outcome::Failed;
  }

  const qint16 type = VoucherType();
  if (type < 0) {
    tell = [] { ModCommon::ShowInternalError(); };
    return Outcome::Failed;
  }
  const int year = yearText.trimmed().toInt();
  const QDate lastDay = QDate(year, range, 1).addMonths(1).addDays(-1);
  const QString explanation = options.explanation.trimmed();
  std::vector<ClsBillMaster> bills;
  for (const std::vector<CarryWorkList::Line>& voucher : lines) {
    ClsBillMaster bill = Header(type, lastDay);
    for (const CarryWorkList::Line& line : voucher) {
      auto detail = std::make_shared<ClsBillDetail>();
      detail->SetExplanation(DbValue(explanation));
      detail->SetAccountCode(DbValue(line.code));
      detail->SetDebitAmount(DbValue(line.debit));
      detail->SetCreditAmount(DbValue(line.credit));
      ItemSplit::Apply(line.items, *detail);
      bill.AddBillDetail(detail);
    }
    bills.push_back(std::move(bill));
  }
  // The vouchers and their posting are committed together: a run stopped in between must not
  // leave the period with unposted carry-forward vouchers that the month close then refuses.
  QString refusal;
  const ModBill::ReplaceOutcome replaced =
      ModBill::ReplaceMachineBills(ModBill::kCarryForwardTag, lastDay, bills, refusal);
  if (replaced == ModBill::ReplaceOutcome::Refused) {
    tell = [refusal] { ModBill::ShowReplaceRefusal(refusal); };
    return Outcome::Refused;
  }
  // Only the vouchers just saved are posted: the period's old carry-forward vouchers went in the
  // same transaction, so the tag names exactly these.
  std::optional<ModPosting::HeldPosting> posting;
  if (replaced == ModBill::ReplaceOutcome::Done && options.postAtOnce) {
    Platform::StepDone("carry-forward vouchers written");
    posting = ModPosting::WritePeriodTagged(range, yearText, ModBill::kCarryForwardTag);
  }
  const bool postingFailed = posting && posting->notice == ModPosting::Notice::DatabaseError;
  if (replaced != ModBill::ReplaceOutcome::Done || postingFailed || !transaction.Commit()) {
    tellFailure();
    if (postingFailed) tell = [first = tell, notice = posting->notice] {
      first();
      ModPosting::Tell(notice);
    };
    return Outcome::Failed;
  }
  tell = [head, posting] {
    VoucherNotice::Announce();
    ModCommon::ShowMsg(head + QStringLiteral("结转损益成功。"));
    if (posting) ModPosting::Tell(posting->notice);
  };
  return Outcome::Saved;
}

}  // namespace

Outcome Run(const Options& options) {
  if (!ModRights::Check(ModRights::Operation::CarryForward)) return Outcome::Refused;
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  const std::optional<int> read = set.ReadCurrentRange(false);
  if (!read) return Outcome::Failed;  // the reader has said so
  const int range = *read;
  if (range < 1) {
    ModCommon::ShowInternalError();
    return Outcome::Failed;
  }
  if (range > 12) return Outcome::Refused;
  const std::optional<int> year = set.ReadYear();
  if (!year) return Outcome::Failed;  // the reader has said so
  const QString yearText = QString::number(*year);
  if (!QDate(*year, range, 1).isValid()) {
    ModCommon::ShowInternalError();
    return Outcome::Failed;
  }
  const QString head = ModAccountWrap::PeriodName(yearText, range);
  std::function<void()> tell;
  const Outcome outcome = CarryInTransaction(options, range, yearText, head, tell);
  if (tell) tell();
  return outcome;
}

}  // namespace ModProfitLoss
