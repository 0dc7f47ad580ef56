#include "transfers/TransferGeneration.h"

#include <QDate>
#include <memory>
#include <optional>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapFiles.h"
#include "admin/Rights.h"
#include "auxiliary/ItemLedger.h"
#include "data/Amount.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/ModLog.h"
#include "data/User.h"
#include "platform/StepPoints.h"
#include "transfers/ClsAutoBillMaster.h"
#include "transfers/SchemeMonths.h"
#include "data/SharedTransaction.h"
#include "periodend/PeriodMoved.h"
#include "transfers/TransferAmounts.h"
#include "vouchers/BillMonth.h"
#include "vouchers/BillStore.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/ReversedBills.h"

namespace ModAutoBill {
namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// What every scheme of one run shares: the period and its voucher date, the user.
struct Run {
  int period = 0;
  QString year;
  QDate date;  // the last day of the period, the vouchers' date
  QString user;
  bool autoPost = false;
};

void Log(const QString& text) { ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAutoBill"), text)); }

int TransferGenerationExecute(const DbStatement& statement) {
  return Database::ExecuteOn(statement.sql, Database::Connection(), statement.params);
}

// Removes the scheme's vouchers of the month (one is meant to exist) with their item rows, each
// closing the gap it leaves in the numbers of its own type, which need not be the scheme's type
// now. The number removed (0 for none); nothing when a statement failed, inside the caller's
// transaction, which then keeps every number as it was, or when one of them is reversed: then
// `refusal` names it and nothing was removed.
std::optional<qint32> RemoveEarlier(qint32 schemeId, const QDate& month, QString& refusal) {
  const BillMonth range(month);
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT VCH_MasterId, VCH_BillType, VCH_No, VCH_EnterDate FROM TBL_BillMaster "
                     "WHERE VCH_AutoBillID = ? AND VCH_EnterDate >= ? AND VCH_EnterDate < ? ORDER BY VCH_No DESC"),
      {schemeId, range.first, range.next});
  if (!rows) return std::nullopt;
  for (int row = 0; row < rows->RecordCount(); ++row) {
    const std::optional<QString> reversed = ModBill::ReversedRefusal(
        rows->Value(row, 0).ToInt(), static_cast<qint16>(rows->Value(row, 1).ToInt()), rows->Value(row, 2).ToInt());
    if (!reversed) return std::nullopt;
    if (!reversed->isEmpty()) {
      refusal = *reversed;
      return std::nullopt;
    }
  }
  qint32 removed = 0;
  // From the highest number down, so that each shift finds the numbers above it in place.
  for (int row = 0; row < rows->RecordCount(); ++row) {
    const qint32 id = rows->Value(row, 0).ToInt();
    const auto type = static_cast<qint16>(rows->Value(row, 1).ToInt());
    const qint32 no = rows->Value(row, 2).ToInt();
    const QDate date = rows->Value(row, 3).ToDate();
    if (TransferGenerationExecute(ModBill::DeleteBillStatement(id)) != 1) return std::nullopt;
    for (const DbStatement& s : ModItemLedger::RemoveVoucherItems(id, date))
      if (TransferGenerationExecute(s) < 0) return std::nullopt;
    if (TransferGenerationExecute(ModBill::ShiftBillNoStatement(no, type, date, false)) < 0) return std::nullopt;
    removed = no;
  }
  return removed;
}

// The voucher of the computed scheme: its lines that carry an amount, in scheme order.
ClsBillMaster BuildVoucher(const ClsAutoBillMaster& scheme, const Run& run) {
  ClsBillMaster bill;
  bill.BillType = scheme.BillType;
  bill.Attachment = 0;
  bill.Enter = run.user;
  bill.EnterDate = run.date;
  bill.RedBlue = scheme.OverCount < 0 && !Amount::IsZero(scheme.OverCount) ? 1 : 0;
  bill.AutoBillID = scheme.ID;
  if (run.autoPost) {
    bill.Status = 2;
    bill.Checked = bill.Post = run.user;
    bill.CheckedDate = bill.PostDate = run.date;
  }
  for (const ClsAutoBillDetail& line : scheme.Details) {
    if (line.AccountCode.isEmpty() || (Amount::IsZero(line.DebitAmount) && Amount::IsZero(line.CreditAmount))) continue;
    auto detail = std::make_shared<ClsBillDetail>();
    detail->SetExplanation(line.Explanation);
    detail->SetAccountCode(line.AccountCode);
    detail->SetDebitAmount(line.DebitAmount);
    detail->SetCreditAmount(line.CreditAmount);
    detail->SetCurrencyDebit(line.CurrDebitAmount);
    detail->SetCurrencyCredit(line.CurrCreditAmount);
    detail->SetQuantityDebit(line.QuanDebitAmount);
    detail->SetQuantityCredit(line.QuanCreditAmount);
    detail->SetRate(line.RateAmount);
    detail->SetProjectID(line.ProjectID);
    detail->SetCustomerID(line.CustomerID);
    detail->SetDepartmentID(line.DepartID);
    detail->SetClerkID(line.ClerkID);
    bill.AddBillDetail(std::move(detail));
  }
  return bill;
}

// Gives the voucher the next id and the next number of its type in the month, as they stand
// after the removal; false when they cannot be read.
bool Number(ClsBillMaster& bill) {
  bill.MasterId = ModBill::GetNewMasterId();
  bill.no = ModBill::GetNewBillNo(bill.BillType, bill.EnterDate);
  if (bill.MasterId < 1 || bill.no < 1) return false;
  for (const ClsBillMaster::Line& line : bill.BillDetail()) line->SetMasterId(bill.MasterId);
  return true;
}

class SchemeRun {
 public:
  SchemeRun(ClsAutoBillMaster& scheme, const Run& run) : scheme_(scheme), run_(run) {
    result_.SchemeId = scheme.ID;
    result_.Name = scheme.Name;
  }

  SchemeResult Generate() {
    if (run_.period > 12 || !RangesContain(scheme_.Ranges, run_.period)) {
      return Done(SchemeResult::Outcome::OutsidePeriod,
                  QStringLiteral("自动结转[") + scheme_.Name + QStringLiteral("]不包含当前期间。"));
    }
    // Vouchers made by hand carry 0: a scheme without a key would take them all for its own.
    if (scheme_.ID < 1) return Fail({QStringLiteral("方案尚未保存")});

    SharedTransaction transaction;
    if (!transaction.IsOpen()) return SaveFailed();
    // Another copy of the program may have closed the month since the run read it: read again
    // where none can, before anything of the month is removed or written.
    const int now = ModAccountWrap::AccountWrap().GetCurrentRange(false);
    if (now < 1) return SaveFailed();
    if (now != run_.period) {
      const QString text = PeriodMoved::Refusal(run_.year.toInt(), run_.period, now,
                                                QStringLiteral("生成自动结转[") + scheme_.Name + QStringLiteral("]凭证"));
      Log(text);
      return Done(SchemeResult::Outcome::PeriodMoved, text);
    }
    QString refusal;
    const std::optional<qint32> removed = RemoveEarlier(scheme_.ID, run_.date, refusal);
    if (!refusal.isEmpty()) return Fail({refusal});
    if (!removed) return SaveFailed();
    result_.RemovedNo = *removed;
    Platform::StepDone("transfer voucher: earlier one removed");

    const QStringList errors = ComputeTransferAmounts(scheme_, BookSources(run_.period));
    if (!errors.isEmpty()) return Fail(errors);

    ClsBillMaster bill = BuildVoucher(scheme_, run_);
    if (bill.BillDetail().size() < 2) {
      // Nothing to transfer this month: the earlier voucher no longer says what the books say.
      if (!transaction.Commit()) return SaveFailed();
      return Done(SchemeResult::Outcome::NoAmount, Head() + QStringLiteral("没有金额发生。"));
    }
    if (!Amount::Equal(bill.DebitSum(), bill.CreditSum())) return Fail({QStringLiteral("借贷不平衡")});
    if (!Number(bill) || !Database::ExecuteBatch(ModBill::InsertBillStatements(bill)) || !transaction.Commit()) {
      return SaveFailed();
    }
    Platform::StepDone("transfer voucher: saved");
    result_.VoucherId = bill.MasterId;
    result_.VoucherNo = bill.no;
    return Done(SchemeResult::Outcome::Generated, Head() + QStringLiteral("生成成功。"));
  }

 private:
  QString Head() const {
    return ModAccountWrap::PeriodName(run_.year, run_.period) + QStringLiteral("自动结转[") + scheme_.Name +
           QLatin1Char(']');
  }

  SchemeResult Done(SchemeResult::Outcome outcome, const QString& text) {
    result_.Result = outcome;
    result_.Text = text;
    return result_;
  }

  SchemeResult Fail(const QStringList& errors) {
    result_.Errors = errors;
    QStringList lines;
    for (const QString& error : errors) {
      lines << QStringLiteral("自动结转[") + scheme_.Name + QStringLiteral("] ") + error;
    }
    for (const QString& line : lines) Log(line);
    return Done(SchemeResult::Outcome::Failed, lines.join(kLineEnd));
  }

  SchemeResult SaveFailed() {
    const QString text = Head() + QStringLiteral("生成失败。");
    Log(text + QLatin1Char(' ') + Database::LastError());
    return Done(SchemeResult::Outcome::SaveFailed, ModCommon::FailureText(text, QStringLiteral("ModAutoBill")));
  }

  ClsAutoBillMaster& scheme_;
  const Run& run_;
  SchemeResult result_;
};

}  // namespace

QString GenerationResult::Text() const {
  if (NotAllowed) return ModRights::kRefusal;
  QStringList texts;
  for (const SchemeResult& scheme : Schemes) texts << scheme.Text;
  return texts.join(kLineEnd);
}

GenerationResult GenerateAutoBills(std::vector<ClsAutoBillMaster>& schemes, bool autoPost) {
  GenerationResult result;
  if (schemes.empty()) return result;
  if (!ModRights::CurrentUserMay(ModRights::Operation::Transfer)) {
    result.NotAllowed = true;
    return result;
  }
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  // Vouchers are dated and their month judged from these: never from an answer the file did not give.
  const std::optional<int> period = set.ReadCurrentRange(false);
  const std::optional<int> year = period ? set.ReadYear() : std::nullopt;
  if (!year) {
    result.Told = true;
    return result;
  }
  Run run;
  run.period = *period;
  run.year = QString::number(*year);
  run.date = ModAccountWrap::PeriodEndDate(*year, *period);
  run.user = ModUser::GetCurrentUserName();
  run.autoPost = autoPost;
  for (ClsAutoBillMaster& scheme : schemes) result.Schemes.push_back(SchemeRun(scheme, run).Generate());
  return result;
}

}  // namespace ModAutoBill
