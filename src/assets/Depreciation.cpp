#include "assets/Depreciation.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>

#include "accounts/AccountLookups.h"
#include "accountsets/AccountWrap.h"
#include "admin/Rights.h"
#include "assets/DepreciationRun.h"
#include "data/Amount.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/SharedTransaction.h"
#include "data/User.h"
#include "periodend/PeriodMoved.h"
#include "platform/StepPoints.h"
#include "vouchers/BillStore.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/MachineBills.h"
#include "vouchers/ModBillType.h"

namespace ModDepreciation {
namespace {

// A date text's year * 12 + month.
QString MonthIndexOf(const QString& column) {
  return QStringLiteral("(CAST(substr(%1, 1, 4) AS INTEGER) * 12 + CAST(substr(%1, 6, 2) AS INTEGER))").arg(column);
}

// year * 12 + month of a date text read from the file; nothing when it is no date.
std::optional<int> MonthIndex(const QString& text) {
  const std::optional<QDate> date = DateText::ParseDate(text);
  if (!date) return std::nullopt;
  return date->year() * 12 + date->month();
}

void LogFailure(const QString& what) {
  ModLog::WriteErrorLog(
      ModLog::ErrorLine(QStringLiteral("ModDepreciation"), what + QLatin1Char(' ') + Database::LastError()));
}

QString PeriodText(int year, int period) {
  return ModAccountWrap::PeriodName(year, period) + QStringLiteral("计提折旧");
}

// A failed run, logged, with what the user is to be told left in `tell` for when the transaction
// has ended: a plain box, no icon, as the design's failure message has it; a set another program
// holds says so.
RunResult Failing(int year, int period, const QString& why, std::function<void()>& tell) {
  LogFailure(why);
  const QString text =
      ModCommon::FailureText(PeriodText(year, period) + QStringLiteral("失败，请重试。"), QStringLiteral("ModDepreciation"));
  tell = [text] { ModCommon::MsgBox(text, Msg::OKOnly); };
  return RunResult{RunResult::Outcome::Failed, 0, 0};
}

// The same, told at once.
RunResult Failed(int year, int period, const QString& why) {
  std::function<void()> tell;
  const RunResult result = Failing(year, period, why, tell);
  tell();
  return result;
}

// The month index's period as the program names it: 2026年4期.
QString PeriodOfIndex(int index) {
  return ModAccountWrap::PeriodName((index - 1) / 12, (index - 1) % 12 + 1);
}

// One side's lines: per account the rounded sum of its cards' charges, and the months its cards
// catch up, widest first to last.
struct Group {
  qint64 cents = 0;
  int from = 0;
  int to = -1;
};

std::vector<Line> LinesOf(const std::map<QString, Group>& groups, bool debit) {
  std::vector<Line> lines;
  lines.reserve(groups.size());
  for (const auto& [code, group] : groups) {
    Line line;
    line.debitSide = debit;
    line.accountCode = code;
    line.explanation = kExplanation + CatchUpNote(group.from, group.to);
    (debit ? line.debit : line.credit) = Amount::FromCents(static_cast<double>(group.cents));
    lines.push_back(line);
  }
  return lines;
}

void AddTo(Group& group, qint64 cents, int from, int to) {
  group.cents += cents;
  if (cents <= 0 || from > to) return;
  if (group.from > group.to) {
    group.from = from;
    group.to = to;
    return;
  }
  group.from = std::min(group.from, from);
  group.to = std::max(group.to, to);
}

ClsBillMaster Voucher(qint16 billType, const QDate& day, const std::vector<Line>& lines) {
  ClsBillMaster bill;
  bill.BillType = billType;
  bill.EnterDate = day;
  bill.Attachment = 0;
  bill.Enter = ModUser::GetCurrentUserName();
  bill.Checked = ModBill::kDepreciationTag;
  bill.CheckedDate = day;
  bill.Status = 1;
  bill.RedBlue = 0;
  for (const Line& made : lines) {
    auto line = std::make_shared<ClsBillDetail>();
    line->SetExplanation(made.explanation);
    line->SetAccountCode(made.accountCode);
    line->SetDebitAmount(made.debit);
    line->SetCreditAmount(made.credit);
    bill.AddBillDetail(std::move(line));
  }
  return bill;
}

}  // namespace

namespace Sql {

// A card's schedule after `months` months of its life, in cents, on the table `t` (its mc, dc and
// cap columns): as CardFigures::AccumulatedCents works it out. A figure that stands (typed past
// the life's end) stays where it stands.
QString AccumulatedAfter(const QString& t, const QString& months) {
  return QStringLiteral("(CASE WHEN %2.GLI_UseMonth > 0 AND %1 >= %2.GLI_UseMonth AND %2.GLI_LJZJTyped <> 2 "
                        "THEN max(%2.cap, 0) ELSE max(0, min(%1 * %2.mc + %2.dc, max(%2.cap, 0))) END)")
      .arg(months, t);
}

// Each card's row of figures, narrow and computed once: `rid` (its rowid), `inMonth`, `mc`, `dc`,
// `cap`, `afterCut` from its own columns, and what the runs recorded against it, in one grouped pass
// over its charges through their card index: `chargedMonth` and `chargedCents` (periods 1 to ?5 - 1),
// `recorded` and `recordedMonth` (period ?5; NULL where its run charged nothing), `later` (the
// periods after it, in cents) and `carriedSerial` (the row carried from the year before, the last
// written where a card has more than one). The engine keeps a grouped row as it is, where it merges
// plain layers and repeats their date and amount expressions at every use: the layers above read
// these as columns. A card without charges has NULL for them, and the callers count nothing charged.
QString CardChargeFigures() {
  return QStringLiteral("(SELECT TBL_GLInfo.rowid AS rid, ") + MonthIndexOf(QStringLiteral("GLI_GDZCInDate")) +
         QStringLiteral(" AS inMonth, round(GLI_MonthZJE * 100) AS mc, round(GLI_LJZJOffset * 100) AS dc, "
                        "max(round(GLI_RZYZ * 100) - round(GLI_YJJCZ * 100), round(GLI_LJZJOffset * 100)) AS cap, "
                        "CASE WHEN GLI_IsClean = 1 AND length(GLI_GDZCCutDate) >= 7 THEN ") +
         MonthIndexOf(QStringLiteral("GLI_GDZCCutDate")) +
         QStringLiteral(" + 1 END AS afterCut, "
                        "max(GLC_Month) FILTER (WHERE GLC_Range BETWEEN 1 AND ?5 - 1) AS chargedMonth, "
                        "total(round(GLC_Amount * 100)) FILTER (WHERE GLC_Range BETWEEN 1 AND ?5 - 1) AS chargedCents, "
                        "sum(round(GLC_Amount * 100)) FILTER (WHERE GLC_Range = ?5) AS recorded, "
                        "max(GLC_Month) FILTER (WHERE GLC_Range = ?5) AS recordedMonth, "
                        "total(round(GLC_Amount * 100)) FILTER (WHERE GLC_Range > ?5) AS later, "
                        "max(GLC_Serial) FILTER (WHERE GLC_Range = 0) AS carriedSerial "
                        "FROM TBL_GLInfo LEFT JOIN TBL_GLICharge ON GLC_GDZCId = TBL_GLInfo.GLI_GDZCId "
                        "GROUP BY TBL_GLInfo.GLI_GDZCId)");
}

QString Booked() {
  // Without a row carried from the year before (the set's first year, or a file a release before
  // the records carried into its year), a card stood as the year began where its schedule had
  // come to by the file's first month, or by the month after its disposal where that came earlier:
  // the figure the user typed for it, or what the releases before charged by the dates.
  const QString datesMonth = QStringLiteral(
      "max(0, min(?4, coalesce(c.afterCut, ?4)) - c.inMonth - 1)");
  const QString startMonth =
      QStringLiteral("CASE WHEN c.GLI_UseMonth > 0 THEN min(%1, c.GLI_UseMonth) ELSE %1 END").arg(datesMonth);
  return QStringLiteral(
             "(SELECT b.*, CASE WHEN b.chargedMonth IS NULL THEN b.startMonth ELSE max(b.startMonth, b.chargedMonth) "
             "END AS bookedMonth, b.startCents + b.chargedCents AS booked FROM (SELECT s.*, "
             "coalesce(s.carriedMonth, s.datesMonth) AS startMonth, coalesce(s.carriedCents, ") +
         AccumulatedAfter(QStringLiteral("s"), QStringLiteral("s.datesMonth")) +
         QStringLiteral(") AS startCents FROM (SELECT c.*, ") + startMonth +
         QStringLiteral(" AS datesMonth FROM (SELECT TBL_GLInfo.*, f.inMonth, f.mc, f.dc, f.cap, f.afterCut, "
                        "f.chargedMonth, coalesce(f.chargedCents, 0.0) AS chargedCents, f.recorded, f.recordedMonth, "
                        "coalesce(f.later, 0.0) AS later, (SELECT GLC_Month FROM TBL_GLICharge WHERE GLC_Serial = "
                        "f.carriedSerial) AS carriedMonth, (SELECT round(GLC_Amount * 100) FROM TBL_GLICharge WHERE "
                        "GLC_Serial = f.carriedSerial) AS carriedCents FROM ") +
         CardChargeFigures() + QStringLiteral(" AS f JOIN TBL_GLInfo ON TBL_GLInfo.rowid = f.rid) AS c) AS s) AS b)");
}

namespace {

// Every card in the books before the period's first day and in use in the period (or disposed of
// on or after its first day), with `k`, `taken`, `reached`, `recorded` (what the period's run charged
// it, in cents; NULL where it charged nothing) and `recordedMonth` (the month of its life that run
// brought it to), `later` (what the runs of the months after the period charged it, in cents) and
// `due`.
QString InPeriod() {
  const QString reached = AccumulatedAfter(QStringLiteral("bk"), QStringLiteral("(?3 - bk.inMonth)"));
  return QStringLiteral("(SELECT p.*, (p.k >= 1 AND p.GLI_UseMonth >= 1 AND ((p.GLI_GDZCEndDate > ?1 AND "
                        "p.k <= p.GLI_UseMonth) OR p.reached > p.taken)) AS due FROM (SELECT bk.*, ?3 - bk.inMonth "
                        "AS k, bk.booked AS taken, ") +
         reached + QStringLiteral(" AS reached FROM ") + Booked() +
         QStringLiteral(" AS bk WHERE bk.GLI_GDZCInDate < ?1 AND (bk.GLI_IsClean = 0 OR (bk.GLI_IsClean = 1 AND "
                        "bk.GLI_GDZCCutDate >= ?1 AND bk.GLI_GDZCCutDate < ?2))) AS p)");
}

}  // namespace

QString DueCards() {
  // The period's charge: what brings the card to its schedule, never a negative amount, and never
  // past cost less residual with what the runs of later months (a month reopened after them) still
  // charge it: their vouchers stand, and what they took is taken.
  return QStringLiteral("(SELECT q.*, max(0, min(q.reached - q.taken, max(q.cap, 0) - q.taken - q.later)) AS cents "
                        "FROM ") +
         InPeriod() + QStringLiteral(" AS q WHERE q.due)");
}

QString PeriodCards() {
  return QStringLiteral("(SELECT q.*, coalesce(q.recorded, 0) AS cents FROM ") + InPeriod() +
         QStringLiteral(" AS q WHERE q.due OR q.recorded IS NOT NULL)");
}

std::optional<DbParams> Params(int year, int period) {
  // What the runs charged is counted from the set's start: one that cannot be read has been told.
  const std::optional<QString> startDate = ModAccountWrap::AccountWrap().ReadStartDate();
  if (!startDate) return std::nullopt;
  const QDate first(year, period, 1);
  // A disposal date is a 'yyyy-MM-dd' text: every one sorts below the end of the disposal window.
  // A set that has stored no start yet starts with the year.
  return DbParams{first.toString(Qt::ISODate), QStringLiteral("9999-99-99"), year * 12 + period,
                  MonthIndex(*startDate).value_or(year * 12 + 1), period};
}

}  // namespace Sql

namespace {

// A due card as the run reads it, with the months its charge catches up (year * 12 + month,
// `from` to `to`), the charge in cents and its month counter as stored (GLI_UsedMonth).
struct RunCard {
  DueCard card;
  qint64 cents = 0;
  int from = 0;
  int to = -1;
  int counter = 0;
};

// The month of its life a run's charge brings the card to, which its counter is to hold.
int CounterAfter(const RunCard& run) { return std::min(run.card.month, run.card.life); }

// The last read of the due cards, kept under the stamp of the file it came from. The run's window
// lists the cards and the run reads them again inside its write, moments later: while nothing
// has been written to the file since, by this program or another copy, the list read stands, and
// the run spares a second pass over the register and its charges.
struct KeptRead {
  DbConnection::ChangeStamp stamp;
  DbParams params;
  std::vector<RunCard> cards;
};

std::optional<KeptRead>& Kept() {
  static std::optional<KeptRead> kept;
  return kept;
}

// The due cards of the period, by code, read once: the run, its window and the close's checks take
// the list, the voucher's lines and the accounts to check from the one read.
std::optional<std::vector<RunCard>> ReadRunCards(const DbParams& params) {
  DbConnection& db = Database::Connection();
  const std::optional<DbConnection::ChangeStamp> before = db.Stamp();
  std::optional<KeptRead>& kept = Kept();
  if (before && kept && kept->stamp == *before && kept->params == params) return kept->cards;
  kept.reset();
  // Read in place: five thousand cards kept as recordset values first cost a run as much again.
  std::vector<RunCard> cards;
  const bool read = Database::ForEachRow(
      QStringLiteral("SELECT due.GLI_GDZCId, due.GLI_GDZCName, due.GLI_ZJFYAccCode, due.GLI_LJZJAccCode, due.k, "
                     "due.GLI_UseMonth, due.cents, due.inMonth, due.bookedMonth, due.GLI_UsedMonth FROM ") +
          Sql::DueCards() + QStringLiteral(" AS due ORDER BY due.GLI_GDZCId"),
      params, [&cards](const DbRow& row) {
        // Figures worked out in the engine come as whole numbers in doubles: taken to the nearest.
        const auto whole = [&row](int column) { return static_cast<qint64>(std::llround(row.Double(column))); };
        RunCard run;
        DueCard& card = run.card;
        card.id = row.Text(0);
        card.name = row.Text(1);
        card.expenseAccount = row.Text(2);
        card.depreciationAccount = row.Text(3);
        card.month = static_cast<int>(whole(4));
        card.life = static_cast<int>(whole(5));
        run.cents = whole(6);
        card.amount = Amount::FromCents(static_cast<double>(run.cents));
        const int inMonth = static_cast<int>(whole(7));
        const int booked = static_cast<int>(whole(8));
        run.from = inMonth + booked + 1;
        run.to = inMonth + std::min(card.month - 1, std::min(card.month, card.life));
        if (run.cents > 0) card.catchUp = CatchUpNote(run.from, run.to);
        run.counter = static_cast<int>(whole(9));
        cards.push_back(std::move(run));
      });
  if (!read) return std::nullopt;
  // Kept only where the file stood still around the whole read.
  const std::optional<DbConnection::ChangeStamp> after = db.Stamp();
  if (before && after && *before == *after) kept = KeptRead{*after, params, cards};
  return cards;
}

std::vector<Line> LinesOfCards(const std::vector<RunCard>& cards) {
  std::map<QString, Group> debits;
  std::map<QString, Group> credits;
  for (const RunCard& run : cards) {
    AddTo(debits[run.card.expenseAccount], run.cents, run.from, run.to);
    AddTo(credits[run.card.depreciationAccount], run.cents, run.from, run.to);
  }
  std::vector<Line> lines = LinesOf(debits, true);
  const std::vector<Line> creditLines = LinesOf(credits, false);
  lines.insert(lines.end(), creditLines.begin(), creditLines.end());
  return lines;
}

// The accounts of the chart that have sub-accounts: a code's sub-accounts are the codes that begin
// with it, which sort right after it, so each is one look-up in the chart's key.
std::optional<std::set<QString>> ParentAccounts() {
  const auto rows = Database::GetRecordset(QStringLiteral(
      "SELECT p.ACC_Code FROM TBL_Account p WHERE EXISTS (SELECT 1 FROM TBL_Account c WHERE c.ACC_Code > p.ACC_Code "
      "AND c.ACC_Code < p.ACC_Code || char(1114111) AND substr(c.ACC_Code, 1, length(p.ACC_Code)) = p.ACC_Code)"));
  if (!rows) return std::nullopt;
  std::set<QString> parents;
  for (int row = 0; row < rows->RecordCount(); ++row) parents.insert(rows->Value(row, 0).ToString());
  return parents;
}

std::optional<QString> ParentAccountMessage(const std::vector<RunCard>& cards) {
  // A card's account stands on a leaf as the card was saved; a sub-account added later takes the
  // card along. A card brought in otherwise (an older file, an import) is stopped here, before a
  // posting on a parent account would leave the trial balance of the leaves apart.
  const std::optional<std::set<QString>> parents = ParentAccounts();
  if (!parents) return std::nullopt;
  for (const RunCard& run : cards) {
    const DueCard& card = run.card;
    const bool onExpense = parents->count(card.expenseAccount) != 0;
    if (!onExpense && parents->count(card.depreciationAccount) == 0) continue;
    return QStringLiteral("固定资产[") + card.id + QLatin1Char(' ') + card.name +
           (onExpense ? QStringLiteral("]的费用科目：[") : QStringLiteral("]的折旧科目：[")) +
           (onExpense ? card.expenseAccount : card.depreciationAccount) +
           QStringLiteral("] 不是最子级科目，不能生成计提折旧凭证。");
  }
  return QString();
}

}  // namespace

std::optional<std::vector<DueCard>> DueCards(int year, int period) {
  const std::optional<DbParams> params = Sql::Params(year, period);
  if (!params) return std::nullopt;
  const std::optional<std::vector<RunCard>> runs = ReadRunCards(*params);
  if (!runs) return std::nullopt;
  std::vector<DueCard> cards;
  cards.reserve(runs->size());
  for (const RunCard& run : *runs) cards.push_back(run.card);
  return cards;
}

std::optional<std::vector<Line>> VoucherLines(int year, int period) {
  const std::optional<DbParams> params = Sql::Params(year, period);
  if (!params) return std::nullopt;
  return VoucherLines(*params);
}

std::optional<std::vector<Line>> VoucherLines(const DbParams& params) {
  const std::optional<std::vector<RunCard>> cards = ReadRunCards(params);
  if (!cards) return std::nullopt;
  return LinesOfCards(*cards);
}

QString CatchUpNote(int from, int to) {
  if (from > to) return QString();
  QString text = QStringLiteral("（含补提") + PeriodOfIndex(from);
  if (to > from) {
    const QString last = PeriodOfIndex(to);
    // Within one year the year is said once: 2026年2期至4期.
    const int lastMonth = (to - 1) % 12 + 1;
    text += QStringLiteral("至") + ((to - 1) / 12 == (from - 1) / 12 ? QString::number(lastMonth) + QStringLiteral("期") : last);
  }
  return text + QStringLiteral("）");
}

QString CatchUpNote(int inMonth, int booked, int k, int through) {
  return CatchUpNote(inMonth + booked + 1, inMonth + std::min(k - 1, through));
}

std::optional<std::map<QString, Booked>> BookedBefore(DbConnection& db, int period) {
  const auto start = Database::GetTemplateRecordSet(QStringLiteral("SELECT AWI_ZTQYRQ FROM TBL_AccountWrapInfo"), db);
  if (!start || start->RecordCount() == 0) return std::nullopt;
  const std::optional<int> first = MonthIndex(start->Value(0, 0).ToString());
  if (!first) return std::nullopt;
  const auto rows = Database::GetTemplateRecordSet(
      QStringLiteral("SELECT bk.GLI_GDZCId, bk.bookedMonth, bk.booked FROM ") + Sql::Booked() + QStringLiteral(" AS bk"),
      db, {DbValue(), DbValue(), DbValue(), *first, period});
  if (!rows) return std::nullopt;
  std::map<QString, Booked> booked;
  for (int r = 0; r < rows->RecordCount(); ++r) {
    booked[rows->Value(r, 0).ToString()] = Booked{rows->Value(r, 1).ToInt(), Amount::FromCents(rows->Value(r, 2).ToDouble())};
  }
  return booked;
}

std::optional<Charged> ChargedSoFar(const QString& code) {
  const auto rows = Database::GetValue(
      QStringLiteral("SELECT count(*) FROM TBL_GLICharge WHERE GLC_GDZCId = ? AND round(GLC_Amount * 100) <> 0"), {code});
  if (!rows) return std::nullopt;
  if (rows->ToInt64() == 0) return Charged{};
  const std::optional<std::map<QString, Booked>> booked = BookedBefore(Database::Connection(), 13);
  if (!booked) return std::nullopt;
  const auto card = booked->find(code);
  if (card == booked->end()) return Charged{};
  return Charged{true, card->second.amount};
}

std::optional<bool> HasRun(int year, int period) {
  const QDate first(year, period, 1);
  const auto vouchers = Database::GetValue(
      QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_Checked = ? AND VCH_EnterDate >= ? AND "
                     "VCH_EnterDate < ?"),
      {ModBill::kDepreciationTag, DateText::Iso(first), DateText::Iso(first.addMonths(1))});
  if (!vouchers) return std::nullopt;
  return vouchers->ToInt64() > 0;
}

std::optional<QString> MissingAccountMessage(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    const std::optional<QString> fullName = ModAccount::ReadAccountFullName(line.accountCode);
    if (!fullName) return std::nullopt;
    if (!fullName->isEmpty()) continue;
    return line.debitSide ? QStringLiteral("费用科目：[") + line.accountCode + QStringLiteral("] 不存在！")
                          : QStringLiteral("折旧科目：[") + line.accountCode + QStringLiteral("] 设置出错！");
  }
  return QString();
}

std::optional<QString> ParentAccountMessage(int year, int period) {
  const std::optional<DbParams> params = Sql::Params(year, period);
  if (!params) return std::nullopt;
  return ParentAccountMessage(*params);
}

std::optional<QString> ParentAccountMessage(const DbParams& params) {
  const std::optional<std::vector<RunCard>> cards = ReadRunCards(params);
  if (!cards) return std::nullopt;
  return ParentAccountMessage(*cards);
}

namespace {

// The voucher, what it charges each card and the cards' counters, decided and written in one
// transaction begun as the writer: the period and what the runs charged before it are read again
// there, where no other copy of the program can close the month or delete a run before the write.
// What is to be told is left in `tell`, for after the transaction has ended.
RunResult StoreInTransaction(int year, int period, qint16 billType, std::function<void()>& tell) {
  const QDate first(year, period, 1);
  const QDate lastDay = first.addMonths(1).addDays(-1);
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return Failing(year, period, QStringLiteral("no transaction"), tell);
  // Another copy may have closed the month, or reopened one before it, since the run read it.
  const int now = ModAccountWrap::AccountWrap().GetCurrentRange(false);
  if (now < 1) return Failing(year, period, QStringLiteral("the current period unread"), tell);
  if (now != period) {
    tell = [text = PeriodMoved::Refusal(year, period, now, QStringLiteral("生成计提折旧凭证"))] { ModCommon::ShowMsg(text); };
    return RunResult{RunResult::Outcome::Refused, 0, 0};
  }
  // The set's start, which every amount is counted from, unread has been told: the run stops.
  const std::optional<DbParams> params = Sql::Params(year, period);
  if (!params) return RunResult{RunResult::Outcome::Failed, 0, 0};
  const std::optional<std::vector<RunCard>> cards = ReadRunCards(*params);
  if (!cards) return Failing(year, period, QStringLiteral("lines unread"), tell);
  const std::vector<Line> lines = LinesOfCards(*cards);
  const std::optional<QString> missing = MissingAccountMessage(lines);
  if (!missing) return Failing(year, period, QStringLiteral("accounts unread"), tell);
  if (!missing->isEmpty()) {
    tell = [text = *missing] { ModCommon::ShowMsg(text); };
    return RunResult{RunResult::Outcome::Failed, 0, 0};
  }
  const std::optional<QString> parent = ParentAccountMessage(*cards);
  if (!parent) return Failing(year, period, QStringLiteral("accounts unread"), tell);
  if (!parent->isEmpty()) {
    tell = [text = *parent] { ModCommon::ShowMsg(text); };
    return RunResult{RunResult::Outcome::Failed, 0, 0};
  }
  std::vector<ClsBillMaster> bills{Voucher(billType, lastDay, lines)};
  if (!Amount::Equal(bills.front().DebitSum(), bills.front().CreditSum())) {
    return Failing(year, period, QStringLiteral("unbalanced"), tell);
  }
  QString refusal;
  const ModBill::ReplaceOutcome replaced = ModBill::ReplaceMachineBills(ModBill::kDepreciationTag, first, bills, refusal);
  if (replaced == ModBill::ReplaceOutcome::Refused) {
    tell = [refusal] { ModBill::ShowReplaceRefusal(refusal); };
    return RunResult{RunResult::Outcome::Refused, 0, 0};
  }
  if (replaced != ModBill::ReplaceOutcome::Done) return Failing(year, period, QStringLiteral("voucher not stored"), tell);
  Platform::StepDone("depreciation voucher stored");
  const ClsBillMaster& stored = bills.front();
  // What the voucher charges each card, against it (the old voucher's went with it), and each card's
  // counter the month of its life the charge brought it to, taken from those rows: the due cards
  // as read inside this transaction, or as the window read them where the file has not changed
  // since. A counter already there (the month run again) keeps its row unwritten.
  static const QStringList chargeColumns{QStringLiteral("GLC_GDZCId"), QStringLiteral("GLC_MasterId"),
                                         QStringLiteral("GLC_Range"), QStringLiteral("GLC_Month"),
                                         QStringLiteral("GLC_Amount")};
  if (!cards->empty()) {
    const bool recorded = Database::InsertRows(
        QStringLiteral("TBL_GLICharge"), chargeColumns, static_cast<int>(cards->size()),
        [&cards, &stored, period](int i, DbRowValues& values) {
          const RunCard& run = (*cards)[static_cast<size_t>(i)];
          values.Add(run.card.id);
          values.Add(static_cast<int>(stored.MasterId));
          values.Add(period);
          values.Add(CounterAfter(run));
          values.Add(static_cast<double>(run.cents) / 100.0);
        });
    if (!recorded) return Failing(year, period, QStringLiteral("charges not recorded"), tell);
    // The month run again finds every counter where its charges put it: nothing to write.
    const bool countersStand =
        std::all_of(cards->begin(), cards->end(), [](const RunCard& run) { return run.counter == CounterAfter(run); });
    const int counted = countersStand ? 0 : Database::ExecuteOn(
        QStringLiteral("UPDATE TBL_GLInfo SET GLI_UsedMonth = ch.GLC_Month FROM (SELECT GLC_GDZCId, GLC_Month FROM "
                       "TBL_GLICharge WHERE GLC_MasterId = ?1) AS ch WHERE TBL_GLInfo.GLI_GDZCId = ch.GLC_GDZCId AND "
                       "TBL_GLInfo.GLI_UsedMonth IS NOT ch.GLC_Month"),
        Database::Connection(), {stored.MasterId});
    if (counted < 0) return Failing(year, period, QStringLiteral("counters not written"), tell);
  }
  Platform::StepDone("depreciation counters written");
  if (!transaction.Commit()) return Failing(year, period, QStringLiteral("not committed"), tell);

  ModCommon::IsDepreciationRun = true;
  tell = [text = QString(PeriodText(year, period) + QStringLiteral("成功。"))] { ModCommon::ShowMsg(text); };
  return RunResult{RunResult::Outcome::Stored, stored.BillDetail().empty() ? 0 : stored.MasterId,
                   stored.BillDetail().empty() ? 0 : stored.no};
}

}  // namespace

RunResult Generate() {
  if (!ModRights::Check(ModRights::Operation::Depreciate)) return RunResult{RunResult::Outcome::Refused, 0, 0};
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  // A question about the set that failed has been told: the run stops without a word more.
  const RunResult told{RunResult::Outcome::Failed, 0, 0};
  const std::optional<bool> yearClosed = set.ReadRangeClosed(12);
  if (!yearClosed) return told;
  if (*yearClosed) {
    ModCommon::ShowMsg(QStringLiteral("12期已结账不能生成计提折旧凭证"));
    return RunResult{RunResult::Outcome::Refused, 0, 0};
  }
  const std::optional<int> period = set.ReadCurrentRange(true);
  const std::optional<int> year = period ? set.ReadYear() : std::nullopt;
  const std::optional<int> scheme = year ? set.ReadBillType() : std::nullopt;
  if (!scheme) return told;
  const QDate first(*year, *period, 1);
  if (!first.isValid()) return Failed(*year, *period, QStringLiteral("no current period"));
  const qint16 billType =
      ModBillType::GetBillTypeCode(*scheme == 1 ? QStringLiteral("转") : QStringLiteral("记账"), 0);
  if (billType < 0) return Failed(*year, *period, QStringLiteral("no voucher type"));

  std::function<void()> tell;
  const RunResult result = StoreInTransaction(*year, *period, billType, tell);
  if (tell) tell();
  return result;
}

}  // namespace ModDepreciation
