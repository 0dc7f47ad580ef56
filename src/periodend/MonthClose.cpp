#include "periodend/MonthClose.h"

#include <optional>

#include "accountsets/AccountWrap.h"
#include "admin/Rights.h"
#include "data/Amount.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/SharedTransaction.h"
#include "opening/OpeningPeriod.h"
#include "periodend/DepreciationWarning.h"
#include "periodend/PeriodRows.h"
#include "periodend/ProfitLoss.h"
#include "platform/StepPoints.h"

namespace MonthClose {
namespace {

// The dates of period `range` the books count: a start month begins at the start date, since the
// vouchers dated before it make the opening position and belong to no period.
// Nothing when the set's year or start date cannot be read (the failure has been shown): a month
// counted from another day would close on balances the books do not hold.
std::optional<PeriodRows::MonthDates> PeriodDates(int range) {
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  const std::optional<int> year = wrap.ReadYear();
  const std::optional<QString> start = year ? wrap.ReadStartDate() : std::nullopt;
  if (!start) return std::nullopt;
  return PeriodRows::MonthOf(range, *year, *start);
}

void LogFailure() { ModLog::WriteErrorLog(QStringLiteral("MonthClose\t") + Database::LastError()); }

Result Fail(int range) {
  LogFailure();
  ModCommon::MsgBox(ModCommon::GenericFailureText(QStringLiteral("数据库错误。"), QStringLiteral("MonthClose")),
                    Msg::OKOnly + Msg::Exclamation, QStringLiteral("错误信息"));
  return {Outcome::Failed, range, {}};
}

bool InRange(int range) { return range >= 1 && range <= 12; }

// Replaces the period's rows and marks it closed, inside the caller's transaction. Rows a failed
// attempt of an older program left for the period go first.
bool WriteClosed(const PeriodRows::PeriodSet& rows) {
  std::vector<DbStatement> batch;
  batch.reserve(rows.Accounts.size() + 3);
  batch.emplace_back(QStringLiteral("DELETE FROM TBL_Rest WHERE RST_Range = ?"), DbParams{rows.Range});
  batch.emplace_back(QStringLiteral("DELETE FROM TBL_FZHSRest WHERE CSR_Range = ?"), DbParams{rows.Range});
  for (DbStatement& s : PeriodRows::InsertStatements(rows, QStringLiteral("TBL_Rest"))) batch.push_back(std::move(s));
  batch.emplace_back(QStringLiteral("UPDATE TBL_Range SET Flag = 1 WHERE Range = ?"), DbParams{rows.Range});
  return Database::ExecuteBatch(batch) && PeriodRows::WriteItemRows(rows);
}

// Whether a voucher dated in the period is not posted; nothing when the read fails. Silent.
std::optional<bool> HasUnposted(int range) {
  const std::optional<PeriodRows::MonthDates> month = PeriodDates(range);
  if (!month) return std::nullopt;
  const auto rs = Database::GetRecordset(
      QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster "
                     "WHERE VCH_EnterDate >= ? AND VCH_EnterDate < ? AND VCH_Status <> 2 LIMIT 1"),
      {month->From, month->To});
  if (!rs) return std::nullopt;
  return rs->RecordCount() != 0;
}

// What the close found and did, decided and written in one transaction begun as the writer, so
// that no other copy of the program can save into the month or close it between the checks and
// the write. It has ended, committed or undone, before anything is shown.
enum class Step {
  Closed,
  Reopened,
  AlreadyClosed,
  NotCurrent,
  NotCarried,
  CarryUnread,
  NotDepreciated,
  NotPosted,
  PostingUnread,
  NotClosed,
  Refused,
  Told,  // a read that failed has told the user
  Failed,
};

// The current period, read inside the caller's transaction; nothing when the read fails (the
// reader has told the user).
std::optional<int> CurrentPeriod() {
  const int current = ModAccountWrap::AccountWrap().GetCurrentRange(false);
  if (current < 1) return std::nullopt;
  return current;
}

// Whether the month's profit and loss is carried forward: nothing when the read fails. Silent.
std::optional<bool> ProfitLossCarried(int range) {
  const std::optional<PeriodRows::MonthDates> month = PeriodDates(range);
  if (!month) return std::nullopt;
  const auto rs = Database::GetRecordset(
      QStringLiteral("SELECT total(D.DTL_DebitAmount), total(D.DTL_CreditAmount) "
                     "FROM TBL_BillMaster B JOIN TBL_BillDetail D ON D.DTL_MasterId = B.VCH_MasterId "
                     "WHERE B.VCH_EnterDate >= ? AND B.VCH_EnterDate < ? AND D.DTL_AccountCode LIKE '5%'"),
      {month->From, month->To});
  if (!rs || rs->RecordCount() != 1) return std::nullopt;
  // Sums of thousands of lines carry binary noise above IsZero's threshold: the two sides are
  // compared once rounded, finer than a cent so that a fraction of a cent left over still counts.
  if (!Amount::Equal(rs->Value(0, 0).ToDouble(), rs->Value(0, 1).ToDouble(), 4)) return false;
  // Accounts that net to nothing together may still each keep a balance, and so may the items of
  // one account: the close would carry those into the next month.
  return ModProfitLoss::NothingLeft(range);
}

// The close's checks and write. Only the current period is closed: the months before it closed
// (another copy may have reopened one since the window read the period) and this one open, so
// that the closed months stay the first months of the year and each opens with the last one's
// closings.
Step CloseInTransaction(int range, CarryForward carry, Depreciation depreciation, int* current, QString* refusal) {
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return Step::Failed;
  const std::optional<int> now = CurrentPeriod();
  if (!now) return Step::Told;
  *current = *now;
  if (*now > range) return Step::AlreadyClosed;
  if (*now < range) return Step::NotCurrent;
  if (carry == CarryForward::Judged) {
    const std::optional<bool> carried = ProfitLossCarried(range);
    if (!carried) return Step::CarryUnread;
    if (!*carried) return Step::NotCarried;
  }
  if (depreciation == Depreciation::Judged) {
    // Another copy may have corrected a card, or deleted the month's run, since the window looked.
    const std::optional<int> year = ModAccountWrap::AccountWrap().ReadYear();
    const std::optional<QString> why = year ? ModClose::DepreciationRefusal(*year, range) : std::nullopt;
    if (!why) return Step::CarryUnread;
    if (!why->isEmpty()) {
      *refusal = *why;
      return Step::NotDepreciated;
    }
  }
  const std::optional<bool> unposted = HasUnposted(range);
  if (!unposted) return Step::PostingUnread;
  if (*unposted) return Step::NotPosted;
  const auto rows = PeriodRows::Compute(range, PeriodRows::ItemRows::Every, PeriodRows::States::PostedOnly);
  if (!rows) return Step::Failed;
  Platform::StepDone("month close checked");
  return WriteClosed(*rows) && transaction.Commit() ? Step::Closed : Step::Failed;
}

// Whether the period is closed and the next one open is read inside the reopen's own transaction,
// begun as the writer: another copy of the program may close either between a read and the write.
// The transaction has ended when it returns.
Step ReopenInTransaction(int range, int* current) {
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return Step::Failed;
  const std::optional<int> now = CurrentPeriod();
  if (!now) return Step::Told;
  *current = *now;
  if (*now <= range) return Step::NotClosed;
  // Only the last close can be undone: a later period's rows open with this one's closings.
  if (*now > range + 1) return Step::Refused;
  const std::optional<int> year = wrap.ReadYear();
  const std::optional<PeriodRows::MonthDates> month = year ? PeriodDates(range) : std::nullopt;
  if (!month) return Step::Told;
  Platform::StepDone("month reopen checked");

  std::vector<DbStatement> batch{
      {QStringLiteral("DELETE FROM TBL_Rest WHERE RST_Range = ?"), DbParams{range}},
      {QStringLiteral("DELETE FROM TBL_FZHSRest WHERE CSR_Range = ?"), DbParams{range}},
      {QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 1, VCH_Post = '' "
                      "WHERE VCH_EnterDate >= ? AND VCH_EnterDate < ?"),
       DbParams{month->From, month->To}},
      {QStringLiteral("UPDATE TBL_Range SET Flag = 0 WHERE Range = ?"), DbParams{range}},
  };
  // Cards whose last month of depreciation is the reopened month step back one month, so that it
  // can be depreciated again. A card whose life ended in an earlier month keeps its count: no
  // depreciation run would set it right again.
  if (Database::HasTable(QStringLiteral("TBL_GLInfo")))
    batch.emplace_back(QStringLiteral("UPDATE TBL_GLInfo SET GLI_UsedMonth = GLI_UsedMonth - 1 "
                                      "WHERE GLI_UseMonth - GLI_UsedMonth = 0 AND GLI_UsedMonth > 0 AND "
                                      "? - (CAST(substr(GLI_GDZCInDate, 1, 4) AS INTEGER) * 12 + "
                                      "CAST(substr(GLI_GDZCInDate, 6, 2) AS INTEGER)) = GLI_UseMonth"),
                       DbParams{*year * 12 + range});
  return Database::ExecuteBatch(batch) && transaction.Commit() ? Step::Reopened : Step::Failed;
}

}  // namespace

std::optional<bool> IsCertificatePosting(int range) {
  const std::optional<bool> unposted = HasUnposted(range);
  if (!unposted) {
    LogFailure();
    ModCommon::ShowInternalError();
    return std::nullopt;
  }
  return !*unposted;
}

std::optional<bool> IsProfitLoss(int range) {
  const std::optional<bool> carried = ProfitLossCarried(range);
  if (!carried) {
    LogFailure();
    ModCommon::ShowInternalError();
  }
  return carried;
}

Result Close(int range, CarryForward carry, Depreciation depreciation) {
  if (!ModRights::Check(ModRights::Operation::CloseMonth)) return {Outcome::NotAllowed, range, {}};
  if (!InRange(range)) return {Outcome::Refused, range, {}};
  // The year names the period in the messages; unread, it has been told, and the close stops
  // before its write, which would tell the same failure again.
  const std::optional<int> readYear = ModAccountWrap::AccountWrap().ReadYear();
  if (!readYear) return {Outcome::Failed, range, {}};
  const QString year = QString::number(*readYear);
  int current = 0;
  QString refusal;
  switch (CloseInTransaction(range, carry, depreciation, &current, &refusal)) {
    case Step::Closed: break;
    case Step::NotDepreciated: return {Outcome::NotDepreciated, range, refusal, current};
    case Step::AlreadyClosed: return {Outcome::AlreadyClosed, range, {}, current};
    case Step::NotCurrent: return {Outcome::NotCurrent, range, {}, current};
    case Step::NotCarried: return {Outcome::NotCarried, range, {}, current};
    case Step::CarryUnread:
      LogFailure();
      ModCommon::ShowInternalError();
      return {Outcome::Failed, range, {}};
    case Step::NotPosted:
      ModCommon::MsgBox(QStringLiteral("由于") + ModAccountWrap::PeriodName(year, range) +
                            QStringLiteral("尚有未过账的凭证，所以无法进行结账。"),
                        Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
      return {Outcome::NotPosted, range, {}};
    case Step::PostingUnread:
      LogFailure();
      ModCommon::ShowInternalError();
      return {Outcome::Failed, range, {}};
    case Step::Told: return {Outcome::Failed, range, {}};
    default: return Fail(range);
  }
  return {Outcome::Done, range, ModAccountWrap::PeriodName(year, range) + QStringLiteral("结账完成。"),
          range + 1};
}

Result Reopen(int range) {
  if (!ModRights::Check(ModRights::Operation::ReopenMonth)) return {Outcome::NotAllowed, range, {}};
  if (!InRange(range)) return {Outcome::Refused, range, {}};
  // The periods before the start month hold the opening balances, which no close wrote; a year
  // after the start's keeps its books from January.
  const std::optional<int> firstBookMonth = Opening::ReadFirstBookMonth();
  if (!firstBookMonth) return {Outcome::Failed, range, {}};  // the reader has said so
  if (range < *firstBookMonth) return {Outcome::Refused, range, {}};

  int current = 0;
  switch (ReopenInTransaction(range, &current)) {
    case Step::Reopened: return {Outcome::Done, range, QStringLiteral("反结账成功。"), range};
    case Step::NotClosed: return {Outcome::NotClosed, range, {}, current};
    case Step::Refused: return {Outcome::Refused, range, {}, current};
    case Step::Told: return {Outcome::Failed, range, {}};
    default: return Fail(range);
  }
}

}  // namespace MonthClose
