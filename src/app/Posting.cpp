#include "app/Posting.h"

#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/User.h"
#include "platform/Clock.h"

namespace ModPosting {

Result PostPeriod(int currentRange, const QString& year, ClosedYear closedYear) {
  // The set's period or year could not be read (the reader has said so): posting "period 0"
  // would touch nothing and then report every voucher posted.
  if (currentRange < 1) return Result::Failed;
  bool yearIsNumber = false;
  year.trimmed().toInt(&yearIsNumber);
  if (!yearIsNumber) {
    ModCommon::ShowInternalError();
    return Result::Failed;
  }
  int period = currentRange;
  if (period > 12) {
    if (closedYear == ClosedYear::Stop) return Result::YearClosed;
    period = 12;
  }

  // Only year and month count: from the first day of the period's month on, posting is allowed.
  const QDate today = Platform::Today();
  const int fiscalYear = year.trimmed().toInt();
  if (today.year() < fiscalYear || (today.year() == fiscalYear && today.month() < period)) {
    ModCommon::ShowMsg(QStringLiteral("由于本日在当前会计期间起始日期之前，所以无法进行过账。"),
                       Msg::OKOnly + Msg::Exclamation);
    return Result::Refused;
  }

  const QString poster = ModUser::GetCurrentUserName();
  if (Database::ExecuteSql(QStringLiteral("update TBL_BillMaster set VCH_Status=2,VCH_Post=? "
                                          "where VCH_Status=1 and month(VCH_EnterDate)=?"),
                           {poster, period}) < 0) {
    ModCommon::MsgBox(QStringLiteral("数据库错误。"), Msg::OKOnly + Msg::Exclamation, QStringLiteral("错误信息"));
    return Result::Failed;
  }

  const auto rows = Database::GetRecordset(
      QStringLiteral("select count(*) as NotCheckCount from TBL_BillMaster "
                     "where VCH_Status=0 and month(VCH_EnterDate)=?"),
      {period});
  if (!rows || rows->RecordCount() == 0) {
    ModCommon::ShowInternalError();
    return Result::Failed;
  }
  const int unreviewed = rows->Field(QStringLiteral("NotCheckCount")).ToInt();
  const QString head = year + QStringLiteral("年") + QString::number(period) + QStringLiteral("期");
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

bool EveryPeriodClosed() { return ModAccountWrap::AccountWrap().GetCurrentRange(false) > 12; }

Result PostCurrentPeriod(ClosedYear closedYear) {
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  const int range = set.GetCurrentRange(false);
  return PostPeriod(range, set.GetYear(), closedYear);
}

}  // namespace ModPosting
