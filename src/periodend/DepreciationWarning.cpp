#include "periodend/DepreciationWarning.h"

#include <QStringList>
#include <algorithm>
#include <map>

#include "accountsets/AccountWrap.h"
#include "assets/Depreciation.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/VbFormat.h"
#include "periodend/PeriodRows.h"

namespace ModClose {
namespace {

// A line as "account debit-cents credit-cents"; lines of nothing are left out, for a run keeps an
// account whose cards charge nothing.
QString LineKey(const QString& account, double debit, double credit) {
  return account + QLatin1Char(' ') + QString::number(Amount::Cents(debit)) + QLatin1Char(' ') +
         QString::number(Amount::Cents(credit));
}

// Whether the month's depreciation vouchers book what a run of it would book now. A card corrected
// in a reopened month after a later month's run leaves that run's voucher charging the old figures,
// while the cards follow the new ones.
std::optional<bool> VouchersAsDue(const DbParams& params, const DbValue& from, const DbValue& to) {
  const auto due = ModDepreciation::VoucherLines(params);
  const auto booked = Database::GetRecordset(
      QStringLiteral("SELECT d.DTL_AccountCode, d.DTL_DebitAmount, d.DTL_CreditAmount FROM TBL_BillDetail AS d JOIN "
                     "TBL_BillMaster AS m ON m.VCH_MasterId = d.DTL_MasterId WHERE m.VCH_Checked = ? AND "
                     "m.VCH_EnterDate >= ? AND m.VCH_EnterDate < ?"),
      {DbValue(QStringLiteral("机制 计提折旧")), from, to});
  if (!due || !booked) return std::nullopt;
  QStringList wanted;
  for (const ModDepreciation::Line& line : *due) {
    if (Amount::Cents(line.debit) != 0 || Amount::Cents(line.credit) != 0) {
      wanted << LineKey(line.accountCode, line.debit, line.credit);
    }
  }
  QStringList found;
  for (int r = 0; r < booked->RecordCount(); ++r) {
    const double debit = booked->Value(r, 1).ToDouble();
    const double credit = booked->Value(r, 2).ToDouble();
    if (Amount::Cents(debit) != 0 || Amount::Cents(credit) != 0) {
      found << LineKey(booked->Value(r, 0).ToString(), debit, credit);
    }
  }
  std::sort(wanted.begin(), wanted.end());
  std::sort(found.begin(), found.end());
  return wanted == found;
}

// What each card is due for the period now, and what the period's run recorded against it, in
// cents; a card left out of one has nothing there.
struct ByCard {
  std::map<QString, qint64> due;
  std::map<QString, qint64> recorded;
};

std::optional<ByCard> ChargesByCard(const DbParams& params, int period) {
  const auto due = Database::GetRecordset(QStringLiteral("SELECT due.GLI_GDZCId, due.cents FROM ") +
                                              ModDepreciation::Sql::DueCards() +
                                              QStringLiteral(" AS due WHERE due.cents <> 0"),
                                          params);
  const auto recorded = Database::GetRecordset(
      QStringLiteral("SELECT GLC_GDZCId, total(round(GLC_Amount * 100)) AS cents FROM TBL_GLICharge WHERE GLC_Range = ? "
                     "AND GLC_MasterId IS NOT NULL GROUP BY GLC_GDZCId HAVING cents <> 0"),
      {period});
  if (!due || !recorded) return std::nullopt;
  const auto byCard = [](const Recordset& rows) {
    std::map<QString, qint64> cents;
    for (int r = 0; r < rows.RecordCount(); ++r) cents[rows.Value(r, 0).ToString()] = rows.Value(r, 1).ToInt64();
    return cents;
  };
  return ByCard{byCard(*due), byCard(*recorded)};
}

// Whether what the month's run recorded against each card is what each card is due now. The
// voucher's lines are sums per account: two cards of one pair of accounts whose charges changed
// places since the run (one corrected up, the other down) leave every line as it was while each
// card stands charged with the other's amount.
std::optional<bool> ChargesAsDue(const DbParams& params, int period) {
  const std::optional<ByCard> charges = ChargesByCard(params, period);
  if (!charges) return std::nullopt;
  return charges->due == charges->recorded;
}

QString Yuan(qint64 cents) {
  return ModFormat::FormatNumber(Amount::FromCents(static_cast<double>(cents)), QStringLiteral("##,###,###,##0.00")) +
         QStringLiteral("元");
}

// The cards disposed of within the period that its run would still charge, as "[<code> <name>]".
std::optional<QStringList> DisposedOwed(const DbParams& params) {
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT due.GLI_GDZCId, due.GLI_GDZCName FROM ") + ModDepreciation::Sql::DueCards() +
          QStringLiteral(" AS due WHERE due.GLI_IsClean = 1 AND due.cents > 0 ORDER BY due.GLI_GDZCId"),
      params);
  if (!rows) return std::nullopt;
  QStringList cards;
  for (int r = 0; r < rows->RecordCount(); ++r) {
    cards << QStringLiteral("[") + rows->Value(r, 0).ToString() + QLatin1Char(' ') + rows->Value(r, 1).ToString() +
                 QStringLiteral("]");
  }
  return cards;
}

}  // namespace

QString DepreciationWarning(int year, int period) {
  const PeriodRows::MonthDates month = PeriodRows::MonthOf(period, year);
  const std::optional<bool> voucher = ModDepreciation::HasRun(year, period);
  if (!voucher) {
    ModCommon::ShowInternalError();
    return QString();
  }
  if (*voucher) return QString();
  // What a run would charge is counted from the set's start: unread, it has been told.
  const std::optional<DbParams> params = ModDepreciation::Sql::Params(year, period);
  if (!params) return QString();
  const DbValue from(month.From);
  const DbValue to(month.To);
  // Due: in use before the period's first day, its life ending after it, and not disposed, or
  // disposed within the period; or, its life ended, still short of what it comes to (a month of it
  // closed without its run), as the run would charge it.
  auto due = Database::GetValue(
      QStringLiteral("SELECT count(*) FROM TBL_GLInfo WHERE GLI_GDZCEndDate > ? AND GLI_GDZCInDate < ? AND "
                     "(GLI_IsClean = 0 OR (GLI_IsClean = 1 AND GLI_GDZCCutDate >= ? AND GLI_GDZCCutDate < ?))"),
      {from, from, from, to});
  if (due && due->ToInt64() == 0) {
    due = Database::GetValue(QStringLiteral("SELECT count(*) FROM ") + ModDepreciation::Sql::DueCards() +
                                 QStringLiteral(" AS due"),
                             *params);
  }
  if (!due) {
    ModCommon::ShowInternalError();
    return QString();
  }
  return due->ToInt64() > 0 ? QStringLiteral("本月未计提折旧") : QString();
}

std::optional<QString> MismatchedCards(int year, int period) {
  const std::optional<DbParams> params = ModDepreciation::Sql::Params(year, period);
  if (!params) return std::nullopt;
  const std::optional<ByCard> charges = ChargesByCard(*params, period);
  const auto names = Database::GetRecordset(QStringLiteral("SELECT GLI_GDZCId, GLI_GDZCName FROM TBL_GLInfo"));
  if (!charges || !names) return std::nullopt;
  std::map<QString, QString> nameOf;
  for (int r = 0; r < names->RecordCount(); ++r) nameOf[names->Value(r, 0).ToString()] = names->Value(r, 1).ToString();
  std::map<QString, std::pair<qint64, qint64>> cards;  // code: on the voucher, due by the card
  for (const auto& [code, cents] : charges->recorded) cards[code].first = cents;
  for (const auto& [code, cents] : charges->due) cards[code].second = cents;
  QStringList told;
  for (const auto& [code, cents] : cards) {
    if (cents.first == cents.second) continue;
    const auto name = nameOf.find(code);
    told << QStringLiteral("固定资产[") + code + (name == nameOf.end() ? QString() : QLatin1Char(' ') + name->second) +
                QStringLiteral("]：凭证计提") + Yuan(cents.first) + QStringLiteral("，按卡片应计提") + Yuan(cents.second);
  }
  if (told.isEmpty()) return QString();
  return told.join(QStringLiteral("；")) + QStringLiteral("。");
}

std::optional<QString> DeletedRunNotice(int year, int period) {
  // What the month owes a card leaves its own run out: as the voucher stands and once it is gone.
  const std::optional<DbParams> params = ModDepreciation::Sql::Params(year, period);
  if (!params) return std::nullopt;
  const std::optional<QStringList> owed = DisposedOwed(*params);
  if (!owed) return std::nullopt;
  if (owed->isEmpty()) return QString();
  const QString month = ModAccountWrap::PeriodName(year, period);
  return QStringLiteral("固定资产") + owed->join(QStringLiteral("、")) + QStringLiteral("已于") + month +
         QStringLiteral("清理，删除该期的计提折旧凭证后，") + month + QStringLiteral("不能结账，直到重新生成") + month +
         QStringLiteral("的计提折旧凭证。");
}

std::optional<QString> DepreciationRefusal(int year, int period) {
  const PeriodRows::MonthDates month = PeriodRows::MonthOf(period, year);
  const DbValue from(month.From);
  const DbValue to(month.To);
  const std::optional<bool> voucher = ModDepreciation::HasRun(year, period);
  if (!voucher) return std::nullopt;
  const std::optional<DbParams> params = ModDepreciation::Sql::Params(year, period);
  if (!params) return std::nullopt;
  const QString run = ModAccountWrap::PeriodName(year, period) + QStringLiteral("的计提折旧凭证。");
  if (*voucher) {
    const std::optional<bool> asDue = VouchersAsDue(*params, from, to);
    const std::optional<bool> chargesAsDue = asDue && *asDue ? ChargesAsDue(*params, period) : asDue;
    if (!chargesAsDue) return std::nullopt;
    return *chargesAsDue ? QString() : QStringLiteral("本月计提折旧凭证与固定资产卡片不符，不能结账。请重新生成") + run;
  }
  const std::optional<QStringList> owed = DisposedOwed(*params);
  if (!owed) return std::nullopt;
  if (owed->isEmpty()) return QString();
  return QStringLiteral("固定资产") + owed->join(QStringLiteral("、")) +
         QStringLiteral("本月已清理，本月未计提折旧，不能结账。请先生成") + run;
}

}  // namespace ModClose
