#include "periodend/AdjustRateRun.h"

#include <QDate>
#include <functional>
#include <map>
#include <memory>

#include "accounts/AccountLookups.h"
#include "accountsets/AccountWrap.h"
#include "admin/Rights.h"
#include "vouchers/Posting.h"
#include "data/BusyText.h"
#include "data/DamagedSet.h"
#include "data/Messages.h"
#include "data/SharedTransaction.h"
#include "data/User.h"
#include "periodend/AdjustRateInput.h"
#include "periodend/AdjustRateVouchers.h"
#include "periodend/ItemSplit.h"
#include "periodend/ModAdjustRate.h"
#include "periodend/PeriodMoved.h"
#include "platform/StepPoints.h"
#include "vouchers/BillStore.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/MachineBills.h"
#include "vouchers/ModBillType.h"

namespace AdjustRateRun {
namespace {

void Tell(const QString& text) { ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Information); }

void Warn(const QString& text) { ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Exclamation); }

// A gain-and-loss code that is no leaf of the chart or a type the set does not have: the
// vouchers would carry a line or a type nobody can see, so nothing is done and the user is told why.
std::optional<QString> SettingsRefusal(const AdjustRateRun::Settings& settings) {
  const std::optional<AdjustRateInput::Refusal> refusal =
      AdjustRateInput::Check({.makeVouchers = true, .showReport = false, .accountCode = settings.accountCode,
                              .summary = settings.summary});
  if (refusal) return refusal->message;
  return AdjustRateInput::CheckBillType(settings.billTypeName);
}

const QString kWhere = QStringLiteral("AdjustRateRun.Generate");
const QString kAction = QStringLiteral("进行期末调汇");

QString FailedOwn(int period) { return QString::number(period) + QStringLiteral(" 会计期间内的调汇失败，请重试。"); }

// "<p> 会计期间内的调汇失败，请重试。", with the set-in-use line when another program held the file.
QString FailedText(int period) { return ModCommon::FailureText(FailedOwn(period), kWhere); }

// The accounts whose items hold balances of unknown foreign amount and whose line without items
// took a part of the difference, "code name" each, in voucher order: the user is told which items
// the adjustment could not bring to their own foreign balance.
QStringList Unsplit(const std::vector<ModAdjustRate::AdjustRateBalance>& balances,
                    const std::vector<AdjustRateVouchers::Voucher>& vouchers) {
  QStringList names;
  for (const AdjustRateVouchers::Voucher& voucher : vouchers) {
    for (const AdjustRateVouchers::Line& line : voucher.lines) {
      if (line.items != ItemSplit::ItemIds{}) continue;
      for (const ModAdjustRate::AdjustRateBalance& balance : balances) {
        const QString name = balance.row.accountCode + QLatin1Char(' ') + balance.row.accountName;
        if (balance.itemsUnknown && balance.row.accountCode == line.accountCode && !names.contains(name)) names << name;
      }
    }
  }
  return names;
}

ClsBillMaster Header(qint16 billType, const QDate& day) {
  ClsBillMaster bill;
  bill.BillType = billType;
  bill.EnterDate = day;
  bill.Attachment = 0;
  bill.Enter = ModUser::GetCurrentUserName();
  bill.Checked = ModBill::kExchangeAdjustTag;
  bill.CheckedDate = day;
  bill.Status = 1;
  return bill;
}

// The run's decisions and writes, in one transaction begun as the writer: the period, the rates
// and the balances are read where no other copy of the program can save into the month, post it
// or close it before the vouchers are written; a period other than the one the run is for is
// refused. What is to be told is left in `tell`, for after the transaction has ended.
Result GenerateInTransaction(const Settings& settings, int runFor, bool postAtOnce, std::function<void()>& tell) {
  const auto failed = [&tell](int period) {
    tell = [text = FailedText(period)] { Tell(text); };
    return Result{Outcome::Failed, period, {}};
  };
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return failed(set.GetCurrentRange(false));
  // A question about the set that cannot be read has been told: the run stops without a word more,
  // never booking on a period, year or account side the file did not give.
  const auto told = [](int period) { return Result{Outcome::Failed, period, {}}; };
  const std::optional<int> current = set.ReadCurrentRange(false);
  if (!current) return told(0);
  const int period = *current;
  if (period < 1) return failed(period);
  // Another copy may have closed the month, or reopened one before it, since the run read it; a
  // run read with every month closed (13) books nothing into a December reopened meanwhile.
  if (runFor >= 1 && runFor <= 13 && period != runFor) {
    const std::optional<int> year = set.ReadYear();
    if (!year) return told(runFor);
    tell = [text = PeriodMoved::Refusal(*year, runFor, period, kAction)] { Warn(text); };
    return Result{Outcome::Refused, runFor, {}};
  }
  if (period > 12) {
    tell = [] { Tell(QStringLiteral("无有效期间。")); };
    return Result{Outcome::NoPeriod, period, {}};
  }
  // The gain-and-loss account and the voucher type are judged here too: another copy may give the
  // account a sub-account or take the type away after any earlier look.
  ModCommon::BeginRead();
  if (const std::optional<QString> refusal = SettingsRefusal(settings)) {
    // The chart or the voucher types the damage keeps from being read refuse nothing of the
    // settings: the damage is told, once, whichever read met it first.
    if (ModCommon::ToldDamage(kWhere)) return told(period);
    tell = [text = *refusal] { Warn(text); };
    return Result{Outcome::Refused, period, {}};
  }
  const std::optional<int> year = set.ReadYear();
  if (!year) return told(period);
  const QDate first(*year, period, 1);
  const QDate lastDay = first.addMonths(1).addDays(-1);
  const qint16 billType = ModBillType::GetBillTypeCode(settings.billTypeName, 0);
  const std::optional<std::vector<ModAdjustRate::AdjustRateBalance>> balances =
      ModAdjustRate::GetAdjustRateData(period);
  if (!first.isValid() || billType < 0 || !balances) return failed(period);

  const QString lossCode = settings.accountCode.trimmed();
  const std::optional<int> lossSide = set.ReadCodeJd(lossCode);
  if (!lossSide) return told(period);
  const AdjustRateVouchers::Closing closing{lossCode, *lossSide, settings.summary.trimmed()};
  // A leaf whose read failed would drop its account from the adjustment without a word.
  std::map<QString, bool> leaves;
  for (const ModAdjustRate::AdjustRateBalance& balance : *balances) {
    const std::optional<bool> leaf = ModAccount::IsLeafAccountChecked(balance.row.accountCode);
    if (!leaf) {
      tell = [text = ModCommon::ReadFailureText(FailedOwn(period), kWhere)] { Tell(text); };
      return Result{Outcome::Failed, period, {}};
    }
    leaves[balance.row.accountCode] = *leaf;
  }
  const std::vector<AdjustRateVouchers::Voucher> made = AdjustRateVouchers::Build(
      *balances, closing, [](const QString& currency) { return ModAdjustRate::GetCurrencyName(currency); },
      [&leaves](const QString& code) { return leaves.at(code); });

  std::vector<ClsBillMaster> bills;
  for (const AdjustRateVouchers::Voucher& voucher : made) {
    ClsBillMaster bill = Header(billType, lastDay);
    for (const AdjustRateVouchers::Line& made_line : voucher.lines) {
      auto line = std::make_shared<ClsBillDetail>();
      line->SetExplanation(made_line.explanation);
      line->SetAccountCode(made_line.accountCode);
      line->SetDebitAmount(made_line.debit);
      line->SetCreditAmount(made_line.credit);
      ItemSplit::Apply(made_line.items, *line);
      bill.AddBillDetail(std::move(line));
    }
    bills.push_back(std::move(bill));
  }

  // Even a run with nothing to book replaces the earlier vouchers: they no longer hold.
  QString refusal;
  const ModBill::ReplaceOutcome replaced =
      ModBill::ReplaceMachineBills(ModBill::kExchangeAdjustTag, first, bills, refusal);
  if (replaced == ModBill::ReplaceOutcome::Refused) {
    tell = [refusal] { ModBill::ShowReplaceRefusal(refusal); };
    return Result{Outcome::Refused, period, {}};
  }
  // Only the vouchers just saved carry the tag: the earlier ones went in this transaction.
  std::optional<ModPosting::HeldPosting> posting;
  if (replaced == ModBill::ReplaceOutcome::Done && postAtOnce && !bills.empty()) {
    Platform::StepDone("exchange adjustment vouchers written");
    posting = ModPosting::WritePeriodTagged(period, QString::number(*year), ModBill::kExchangeAdjustTag);
  }
  const bool postingFailed = posting && posting->notice == ModPosting::Notice::DatabaseError;
  if (replaced != ModBill::ReplaceOutcome::Done || postingFailed || !transaction.Commit()) {
    const Result result = failed(period);
    if (postingFailed) tell = [first = tell] {
      first();
      ModPosting::Tell(ModPosting::Notice::DatabaseError);
    };
    return result;
  }
  if (bills.empty()) {
    tell = [] { Tell(QStringLiteral("本次汇兑损益为零，不需要进行调整。")); };
    return Result{Outcome::Zero, period, {}};
  }
  Result result{Outcome::Saved, period, {}};
  for (const ClsBillMaster& bill : bills) result.masterIds.push_back(bill.MasterId);
  QString text = QString::number(period) + QStringLiteral(" 会计期间内的调汇成功。");
  if (const QStringList unsplit = Unsplit(*balances, made); !unsplit.isEmpty()) {
    text += QStringLiteral("\n下列科目有核算项目的外币余额不明，其汇兑差额记在不带核算项目的分录上：\n") +
            unsplit.join(QLatin1Char('\n'));
  }
  tell = [text, posting] {
    Tell(text);
    if (posting) ModPosting::Tell(posting->notice);
  };
  return result;
}

}  // namespace

int PeriodToRun() {
  const std::optional<int> read = ModAccountWrap::AccountWrap().ReadCurrentRange(false);
  return read ? *read : 0;
}

Result Generate(const Settings& settings, bool postAtOnce) {
  if (!ModRights::Check(ModRights::Operation::AdjustRate)) return Result{Outcome::Refused, 0, {}};
  // The period is the one the run is for as it starts, before it waits for another copy's write.
  const int runFor = settings.period != 0 ? settings.period : PeriodToRun();
  if (runFor == 0) return Result{Outcome::Failed, 0, {}};  // the reader has said so
  std::function<void()> tell;
  const Result result = GenerateInTransaction(settings, runFor, postAtOnce, tell);
  if (tell) tell();
  return result;
}

}  // namespace AdjustRateRun
