#include "periodend/MonthClose.h"

#include <optional>

#include "accountsets/AccountWrap.h"
#include "admin/Rights.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/SharedTransaction.h"
#include "periodend/PeriodRows.h"
#include "periodend/ProfitLoss.h"

namespace MonthClose {
namespace {

// The dates of period `range` the books count: a start month begins at the start date, since the
// vouchers dated before it make the opening position and belong to no period.
PeriodRows::MonthDates PeriodDates(int range) {
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  return PeriodRows::MonthOf(range, wrap.GetYear().toInt(), wrap.GetStartDate());
}

void LogFailure() { ModLog::WriteErrorLog(QStringLiteral("MonthClose\t") + Database::LastError()); }

Result Fail(int range) {
  LogFailure();
  ModCommon::MsgBox(QStringLiteral("数据库错误。"), Msg::OKOnly + Msg::Exclamation, QStringLiteral("错误信息"));
  return {Outcome::Failed, range, {}};
}

bool InRange(int range) { return range >= 1 && range <= 12; }

// The period's rows and its closed flag in one transaction: the period is closed with all its
// rows or not at all. Rows a failed attempt of an older program left for the period go first. The
// transaction has ended, committed or undone, before anything is shown.
bool WriteClosed(const PeriodRows::PeriodSet& rows) {
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return false;
  std::vector<DbStatement> batch;
  batch.reserve(rows.Accounts.size() + 3);
  batch.emplace_back(QStringLiteral("DELETE FROM TBL_Rest WHERE RST_Range = ?"), DbParams{rows.Range});
  batch.emplace_back(QStringLiteral("DELETE FROM TBL_FZHSRest WHERE CSR_Range = ?"), DbParams{rows.Range});
  for (DbStatement& s : PeriodRows::InsertStatements(rows, QStringLiteral("TBL_Rest"))) batch.push_back(std::move(s));
  batch.emplace_back(QStringLiteral("UPDATE TBL_Range SET Flag = 1 WHERE Range = ?"), DbParams{rows.Range});
  return Database::ExecuteBatch(batch) && PeriodRows::WriteItemRows(rows) && transaction.Commit();
}

}  // namespace

std::optional<bool> IsCertificatePosting(int range) {
  const PeriodRows::MonthDates month = PeriodDates(range);
  const auto rs = Database::GetRecordset(
      QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster "
                     "WHERE VCH_EnterDate >= ? AND VCH_EnterDate < ? AND VCH_Status <> 2 LIMIT 1"),
      {month.From, month.To});
  if (!rs) {
    LogFailure();
    ModCommon::ShowInternalError();
    return std::nullopt;
  }
  return rs->RecordCount() == 0;
}

std::optional<bool> IsProfitLoss(int range) {
  const PeriodRows::MonthDates month = PeriodDates(range);
  const auto rs = Database::GetRecordset(
      QStringLiteral("SELECT total(D.DTL_DebitAmount), total(D.DTL_CreditAmount) "
                     "FROM TBL_BillMaster B JOIN TBL_BillDetail D ON D.DTL_MasterId = B.VCH_MasterId "
                     "WHERE B.VCH_EnterDate >= ? AND B.VCH_EnterDate < ? AND D.DTL_AccountCode LIKE '5%'"),
      {month.From, month.To});
  if (!rs || rs->RecordCount() != 1) {
    LogFailure();
    ModCommon::ShowInternalError();
    return std::nullopt;
  }
  // Sums of thousands of lines carry binary noise above IsZero's threshold: the two sides are
  // compared once rounded, finer than a cent so that a fraction of a cent left over still counts.
  if (!Amount::Equal(rs->Value(0, 0).ToDouble(), rs->Value(0, 1).ToDouble(), 4)) return false;
  // Accounts that net to nothing together may still each keep a balance, and so may the items of
  // one account: the close would carry those into the next month.
  const std::optional<bool> nothingLeft = ModProfitLoss::NothingLeft(range);
  if (!nothingLeft) {
    LogFailure();
    ModCommon::ShowInternalError();
    return std::nullopt;
  }
  return nothingLeft;
}

Result Close(int range) {
  if (!ModRights::Check(ModRights::Operation::CloseMonth)) return {Outcome::NotAllowed, range, {}};
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  if (!InRange(range)) return {Outcome::Refused, range, {}};
  if (wrap.IsRangeClosed(range)) return {Outcome::AlreadyClosed, range, {}};
  const QString year = wrap.GetYear();
  const std::optional<bool> posted = IsCertificatePosting(range);
  if (!posted) return {Outcome::Failed, range, {}};
  if (!*posted) {
    ModCommon::MsgBox(QStringLiteral("由于") + year + QStringLiteral("年") + QString::number(range) +
                          QStringLiteral("期尚有未过账的凭证，所以无法进行结账。"),
                      Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
    return {Outcome::NotPosted, range, {}};
  }
  const auto rows = PeriodRows::Compute(range, true, PeriodRows::States::PostedOnly);
  if (!rows || !WriteClosed(*rows)) return Fail(range);
  return {Outcome::Done, range, year + QStringLiteral("年") + QString::number(range) + QStringLiteral("期结账完成。")};
}

Result Reopen(int range) {
  if (!ModRights::Check(ModRights::Operation::ReopenMonth)) return {Outcome::NotAllowed, range, {}};
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  if (!InRange(range)) return {Outcome::Refused, range, {}};
  if (!wrap.IsRangeClosed(range)) return {Outcome::NotClosed, range, {}};
  // Only the last close can be undone: a later period's rows open with this one's closings. The
  // periods before the start month hold the opening balances, which no close wrote.
  const QString start = wrap.GetStartDate();
  const int startMonth = start.isEmpty() ? 1 : start.mid(5, 2).toInt();
  if (range < startMonth) return {Outcome::Refused, range, {}};
  if (range < 12) {
    const std::optional<bool> nextClosed = wrap.ReadRangeClosed(range + 1);
    if (!nextClosed) return {Outcome::Failed, range, {}};  // the read has told the user
    if (*nextClosed) return {Outcome::Refused, range, {}};
  }

  const PeriodRows::MonthDates month = PeriodDates(range);
  std::vector<DbStatement> batch{
      {QStringLiteral("DELETE FROM TBL_Rest WHERE RST_Range = ?"), DbParams{range}},
      {QStringLiteral("DELETE FROM TBL_FZHSRest WHERE CSR_Range = ?"), DbParams{range}},
      {QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 1, VCH_Post = '' "
                      "WHERE VCH_EnterDate >= ? AND VCH_EnterDate < ?"),
       DbParams{month.From, month.To}},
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
                       DbParams{wrap.GetYear().toInt() * 12 + range});
  if (!Database::ExecuteBatch(batch)) return Fail(range);
  return {Outcome::Done, range, QStringLiteral("反结账成功。")};
}

}  // namespace MonthClose
