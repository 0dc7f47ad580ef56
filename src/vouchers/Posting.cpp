#include "vouchers/Posting.h"

#include <optional>
#include <utility>

#include "accountsets/AccountWrap.h"
#include "admin/Rights.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/User.h"
#include "platform/Clock.h"
#include "vouchers/BillMonth.h"

namespace ModPosting {
namespace {

// The period's month and fiscal year once the guards have passed.
struct Period {
  int number = 0;
  int year = 0;
};

// The guards every posting shares: the user's role, a readable period and year, the closed year,
// the date rule. Nothing when the posting must not go on; `stopped` then says how it ended and
// `notice` what the user is to be told. Nothing is shown here.
std::optional<Period> Guard(int currentRange, const QString& yearText, ClosedYear closedYear, Result& stopped,
                            Notice& notice) {
  // The set's period or year could not be read (the reader has said so): posting "period 0"
  // would touch nothing and then report every voucher posted.
  stopped = Result::Failed;
  notice = Notice::None;
  if (!ModRights::CurrentUserMay(ModRights::Operation::Post)) {
    notice = Notice::NotAllowed;
    stopped = Result::Refused;
    return std::nullopt;
  }
  if (currentRange < 1) return std::nullopt;
  bool yearIsNumber = false;
  const int year = yearText.trimmed().toInt(&yearIsNumber);
  if (!yearIsNumber) {
    notice = Notice::InternalError;
    return std::nullopt;
  }
  int period = currentRange;
  if (period > 12) {
    if (closedYear == ClosedYear::Stop) {
      stopped = Result::YearClosed;
      return std::nullopt;
    }
    period = 12;
  }

  // Only year and month count: from the first day of the period's month on, posting is allowed.
  const QDate today = Platform::Today();
  if (today.year() < year || (today.year() == year && today.month() < period)) {
    notice = Notice::BeforePeriod;
    stopped = Result::Refused;
    return std::nullopt;
  }
  return Period{period, year};
}

// Runs the posting statement without a box, so that the caller decides when its notice is shown;
// the log still gets why at once.
bool Update(const QString& filter, DbParams params) {
  params.insert(params.begin(), DbValue(ModUser::GetCurrentUserName()));
  const QString sql = QStringLiteral("update TBL_BillMaster set VCH_Status=2,VCH_Post=? "
                                     "where VCH_Status=1 and VCH_EnterDate>=? and VCH_EnterDate<?") +
                      filter;
  if (Database::ExecuteOn(sql, Database::Connection(), params) >= 0) return true;
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("Database.ExecuteSql"), Database::LastError() +
                                                                                   QStringLiteral("   ") + sql));
  return false;
}

}  // namespace

Result PostPeriod(int currentRange, const QString& year, ClosedYear closedYear) {
  Result stopped = Result::Failed;
  Notice notice = Notice::None;
  const std::optional<Period> period = Guard(currentRange, year, closedYear, stopped, notice);
  if (!period) {
    Tell(notice);
    return stopped;
  }
  const BillMonth month(QDate(period->year, period->number, 1));
  if (!Update(QString(), {month.first, month.next})) {
    Tell(Notice::DatabaseError);
    return Result::Failed;
  }

  const auto rows = Database::GetRecordset(
      QStringLiteral("select count(*) as NotCheckCount from TBL_BillMaster "
                     "where VCH_Status=0 and VCH_EnterDate>=? and VCH_EnterDate<?"),
      {month.first, month.next});
  if (!rows || rows->RecordCount() == 0) {
    ModCommon::ShowInternalError();
    return Result::Failed;
  }
  const int unreviewed = rows->Field(QStringLiteral("NotCheckCount")).ToInt();
  const QString head = ModAccountWrap::PeriodName(year, period->number);
  if (unreviewed > 0) {
    // A blank line between the two sentences.
    ModCommon::ShowMsg(head + QStringLiteral("所有已审核凭证过账完成。") + QStringLiteral("\n\n") +
                       QStringLiteral("提示：本期还有") + QString::number(unreviewed) +
                       QStringLiteral("张凭证未审核。"));
    return Result::Unreviewed;
  }
  ModCommon::ShowMsg(head + QStringLiteral("所有凭证过账完成。"));
  return Result::AllPosted;
}

HeldPosting WritePeriodTagged(int currentRange, const QString& year, const QString& tag) {
  // Without a tag the filter would be no filter at all.
  if (tag.isEmpty()) return {};
  HeldPosting held;
  const std::optional<Period> period = Guard(currentRange, year, ClosedYear::Stop, held.result, held.notice);
  if (!period) return held;
  const BillMonth month(QDate(period->year, period->number, 1));
  if (!Update(QStringLiteral(" and VCH_Checked=?"), {month.first, month.next, tag})) {
    return {Result::Failed, Notice::DatabaseError};
  }
  return {Result::Posted, Notice::None};
}

Result PostPeriodTagged(int currentRange, const QString& year, const QString& tag) {
  const HeldPosting held = WritePeriodTagged(currentRange, year, tag);
  Tell(held.notice);
  return held.result;
}

void Tell(Notice notice) {
  switch (notice) {
    case Notice::None:
      break;
    case Notice::InternalError:
      ModCommon::ShowInternalError();
      break;
    case Notice::NotAllowed:
      ModCommon::ShowMsg(ModRights::kRefusal);
      break;
    case Notice::BeforePeriod:
      ModCommon::ShowMsg(QStringLiteral("由于本日在当前会计期间起始日期之前，所以无法进行过账。"),
                         Msg::OKOnly + Msg::Exclamation);
      break;
    case Notice::DatabaseError:
      // The executor's own report first, then the posting's; a set another program holds, or one
      // gone from under this one, is told once, by the posting's.
      ModCommon::ShowStatementFailure();
      ModCommon::MsgBox(ModCommon::GenericFailureText(QStringLiteral("数据库错误。"), QStringLiteral("ModPosting")),
                        Msg::OKOnly + Msg::Exclamation, QStringLiteral("错误信息"));
      break;
  }
}

bool EveryPeriodClosed() { return ModAccountWrap::AccountWrap().GetCurrentRange(false) > 12; }

namespace {

// The current period and the set's year; nothing when either cannot be read, which has been shown.
std::optional<std::pair<int, QString>> CurrentPeriodAndYear() {
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  const std::optional<int> range = set.ReadCurrentRange(false);
  const std::optional<int> year = range ? set.ReadYear() : std::nullopt;
  if (!year) return std::nullopt;
  return std::make_pair(*range, QString::number(*year));
}

}  // namespace

Result PostCurrentPeriod(ClosedYear closedYear) {
  const auto current = CurrentPeriodAndYear();
  if (!current) return Result::Failed;
  return PostPeriod(current->first, current->second, closedYear);
}

Result PostTagged(const QString& tag) {
  const auto current = CurrentPeriodAndYear();
  if (!current) return Result::Failed;
  return PostPeriodTagged(current->first, current->second, tag);
}

}  // namespace ModPosting
