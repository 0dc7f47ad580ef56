#include "vouchers/EditorSave.h"

#include <cmath>
#include <memory>

#include "accountsets/AccountWrap.h"
#include "admin/Rights.h"
#include "assets/CardVoucher.h"
#include "data/Amount.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/SharedTransaction.h"
#include "periodend/PeriodMoved.h"
#include "platform/StepPoints.h"
#include "report/GridModel.h"
#include "vouchers/BillStore.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/EditorNumbering.h"
#include "vouchers/EditorRules.h"
#include "vouchers/EditorWriters.h"
#include "vouchers/ModBillType.h"
#include "vouchers/ReversedBills.h"
#include "vouchers/VoucherNotice.h"

namespace EditorSave {
namespace {

const QString kInsertFailed = QStringLiteral("新建保存失败，请重试。");
const QString kUpdateFailed = QStringLiteral("修改保存失败，请重试。");

void Warn(const QString& text) { ModCommon::ShowMsg(text, Msg::OKOnly | Msg::Exclamation); }

Result Refused(const Refusal& refusal) {
  Result result;
  result.kind = Result::Kind::Refused;
  result.refusal = refusal;
  return result;
}

Result Failed(const QString& message) {
  Warn(message);
  return Result{};
}

// The stored header of the shown voucher: what its state and its place in the numbering are.
struct StoredHeader {
  qint16 status = 0;
  EditorNumbering::Place place;
};

std::optional<qint32> WholeNumber(const QString& text) {
  bool ok = false;
  const qint32 value = text.trimmed().toInt(&ok);
  return ok ? std::optional<qint32>(value) : std::nullopt;
}

// Nothing when no voucher has the id; a failed read is reported as a failed save by the caller.
std::optional<std::optional<StoredHeader>> ReadStored(qint32 masterId) {
  const std::optional<Recordset> rs = Database::GetRecordset(
      QStringLiteral("SELECT VCH_Status, VCH_BillType, VCH_EnterDate, VCH_No FROM TBL_BillMaster WHERE VCH_MasterId = ?"),
      {masterId});
  if (!rs) return std::nullopt;
  if (rs->RecordCount() == 0) return std::optional<StoredHeader>();
  StoredHeader stored;
  stored.status = qint16(rs->Value(0, 0).ToInt64());
  stored.place = {qint16(rs->Value(0, 1).ToInt64()), rs->Value(0, 2).ToDate(), qint32(rs->Value(0, 3).ToInt64())};
  return std::optional<StoredHeader>(stored);
}

// Step 1: the date lies in the current period of the set's year, unless the year is closed.
struct PeriodCheck {
  bool in = false;
  int period = 0;  // the current period read
};

// Nothing when the period or the year cannot be read (the failure has been shown).
std::optional<PeriodCheck> InCurrentPeriod(const QDate& date) {
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  const std::optional<int> period = wrap.ReadCurrentRange(false);
  if (!period) return std::nullopt;
  if (*period == 13) return PeriodCheck{true, *period};
  const std::optional<int> year = wrap.ReadYear();
  if (!year) return std::nullopt;
  return PeriodCheck{date.isValid() && date.month() == *period && date.year() == *year, *period};
}

// What decides whether the save may go ahead at all, as the set stands now: the stored voucher's
// state and whether another voucher reverses it, and the date's period. Read before the questions,
// so that a refused save asks nothing, and again inside the saving transaction, where no other
// copy of the program can change them before the write. Nothing is shown.
struct Gate {
  std::optional<StoredHeader> stored;
  std::optional<Refusal> refusal;  // not shown yet
  int icon = Msg::Exclamation;
  bool failed = false;  // the stored voucher could not be read
  bool told = false;    // a question about the set failed, and its message has been shown
  std::optional<int> periodNow;  // the current period, where the refusal is that the date lies outside it
};

Gate ReadGate(const VoucherSheet::Header& header, const Context& context) {
  Gate gate;
  if (context.showsStoredVoucher) {
    const std::optional<qint32> id = WholeNumber(header.masterId);
    if (id) {
      const std::optional<std::optional<StoredHeader>> read = ReadStored(*id);
      if (!read) return Gate{{}, {}, Msg::Exclamation, true, false, std::nullopt};
      gate.stored = *read;
    }
    if (gate.stored && gate.stored->status != 0) {
      gate.refusal = Refusal{QStringLiteral("该凭证已审核或已记账，不能修改。"), Refusal::Focus::None};
      return gate;
    }
    // A reversal negates the voucher as stored: changed under it, the month would hold the
    // reversal of amounts no longer there. Named by its stored place, not the one typed.
    if (gate.stored) {
      const std::optional<QString> reversed = ModBill::ReversedRefusal(*id, gate.stored->place.type, gate.stored->place.no);
      if (!reversed) return Gate{{}, {}, Msg::Exclamation, true, false, std::nullopt};
      if (!reversed->isEmpty()) {
        gate.refusal = Refusal{*reversed, Refusal::Focus::None};
        return gate;
      }
    }
  }
  const std::optional<PeriodCheck> inPeriod = InCurrentPeriod(header.enterDate);
  if (!inPeriod) {
    gate.told = true;
    return gate;
  }
  if (!inPeriod->in) {
    gate.refusal = Refusal{QStringLiteral("日期输入不正确，请输入当前期间内的日期"), Refusal::Focus::EnterDate};
    gate.icon = Msg::Information;
    gate.periodNow = inPeriod->period;
  }
  return gate;
}

// The gate's refusal or failure shown, as the save's answer; nothing when the save may go on.
std::optional<Result> Stopped(const Gate& gate) {
  if (gate.told) return Result{};
  if (gate.failed) return Failed(kUpdateFailed);
  if (!gate.refusal) return std::nullopt;
  ModCommon::ShowMsg(gate.refusal->message, Msg::OKOnly | gate.icon);
  return Refused(*gate.refusal);
}

bool AskToGoOn(const QStringList& lines) {
  return ModCommon::ShowMsg(lines.join(QStringLiteral("\r\n")), Msg::YesNo | Msg::Information) == Msg::Yes;
}

// Step 2: the fixed-asset amount. Only a voucher that concerns an asset card is asked about: in the
// asset modes the card's value against the asset line (row 1); an ordinary voucher only when it was
// shown with an asset line whose amount has since changed.
bool AssetAmountAccepted(const GridModel& sheet, const Context& context) {
  const auto amount = [&sheet](int row, int first, int second) {
    const double a = sheet.Value(row, first);
    return Amount::IsZero(a) ? sheet.Value(row, second) : a;
  };
  if (context.gdzcMode.isEmpty()) {
    if (!context.assetOldValue) return true;
    for (int row = 1; row <= sheet.RowCount(); ++row) {
      if (!sheet.RawText(row, VoucherSheet::kAccountCode).startsWith(QLatin1String("1501"))) continue;
      const double a = sheet.Value(row, VoucherSheet::kDebit) > 1e-7 ? sheet.Value(row, VoucherSheet::kDebit)
                                                                     : sheet.Value(row, VoucherSheet::kCredit);
      if (Amount::Equal(*context.assetOldValue, a)) return true;
      return AskToGoOn({QStringLiteral("当前凭证中固定资产值已经被修改，是否继续？"),
                        QStringLiteral("点“是”将继续执行保存操作（保存后请调整固定资产列表中对应的原值，以使其保持相等）。"),
                        QStringLiteral("点“否”将不保存而继续编辑。")});
    }
    return true;
  }
  double a = 0;
  if (context.gdzcMode == ModBill::kAssetCutMode) {
    a = amount(1, VoucherSheet::kCredit, VoucherSheet::kDebit);
  } else if (context.gdzcMode == ModBill::kAssetAddMode || context.gdzcMode == QLatin1String("GDZCEdit")) {
    a = amount(1, VoucherSheet::kDebit, VoucherSheet::kCredit);
  } else {
    return true;
  }
  if (Amount::Equal(context.assetCardValue, a)) return true;
  return AskToGoOn({QStringLiteral("当前凭证中固定资产值与其原值不相等，是否继续？"), QStringLiteral("点“是”将继续执行保存操作。"),
                    QStringLiteral("点“否”将不保存而继续编辑。")});
}

// Numbers count from 1 within a type and month. A 0 would be stored as typed, and deleting it later
// would close a "gap" below 1, moving the whole month down.
std::optional<Refusal> CheckNumber(const QString& no) {
  QString text;
  if (no.trimmed().isEmpty()) {
    text = QStringLiteral("请输入凭证号。");
  } else if (const std::optional<qint32> value = WholeNumber(no); !value || *value < 1) {
    text = QStringLiteral("凭证号必须大于0。");
  } else {
    return std::nullopt;
  }
  Warn(text);
  return Refusal{text, Refusal::Focus::Number};
}

// Step 3: the header as the save stores it; nothing when a number box holds no number.
std::optional<ClsBillMaster> ReadHeader(const VoucherSheet::Header& header) {
  ClsBillMaster bill;
  const std::optional<qint32> id = WholeNumber(header.masterId);
  const std::optional<qint32> no = WholeNumber(header.no);
  if (!id || !no) return std::nullopt;
  double attachment = 0;
  if (!header.attachment.trimmed().isEmpty()) {
    bool ok = false;
    attachment = header.attachment.trimmed().toDouble(&ok);
    if (!ok || std::abs(attachment) > 32767) return std::nullopt;
  }
  bill.MasterId = *id;
  bill.BillType = ModBillType::GetBillTypeCode(header.typeName, 0);
  bill.no = *no;
  bill.Attachment = qint16(std::lround(attachment));
  bill.EnterDate = header.enterDate;
  bill.Enter = header.enter;
  bill.Status = 0;
  bill.RedBlue = 0;
  return bill;
}

ClsBillMaster::Line ReadLine(const GridModel& sheet, int row, qint32 masterId) {
  auto line = std::make_shared<ClsBillDetail>();
  const auto text = [&sheet, row](int col) { return sheet.RawText(row, col); };
  const auto number = [&sheet, row](int col) { return sheet.Value(row, col); };
  const std::optional<qint32> detailId = WholeNumber(text(VoucherSheet::kDetailId));
  line->SetDetailID(detailId ? *detailId : -1);
  line->SetMasterId(masterId);
  line->SetExplanation(text(VoucherSheet::kExplanation));
  line->SetAccountCode(text(VoucherSheet::kAccountCode));
  line->SetDebitAmount(Amount::Round(number(VoucherSheet::kDebit), 2));
  line->SetCreditAmount(Amount::Round(number(VoucherSheet::kCredit), 2));
  line->SetCurrencyDebit(number(VoucherSheet::kCurrencyDebit));
  line->SetCurrencyCredit(number(VoucherSheet::kCurrencyCredit));
  line->SetRate(number(VoucherSheet::kRate));
  line->SetQuantityDebit(number(VoucherSheet::kQuantityDebit));
  line->SetQuantityCredit(number(VoucherSheet::kQuantityCredit));
  line->SetUnitPrice(number(VoucherSheet::kUnitPrice));
  line->SetDepartmentID(text(VoucherSheet::kDepartmentId));
  line->SetClerkID(text(VoucherSheet::kClerkId));
  line->SetProjectID(text(VoucherSheet::kProjectId));
  line->SetCustomerID(text(VoucherSheet::kCustomerId));
  line->SetBankBillCode(text(VoucherSheet::kBankBillCode));
  line->SetCheckNo(text(VoucherSheet::kCheckNo));
  const QString businessNo = text(VoucherSheet::kBusinessNo);
  line->SetMasterNewNo(businessNo.isEmpty() ? DbValue::Null() : DbValue(businessNo));
  return line;
}

void TakeId(ClsBillMaster& bill, qint32 masterId) {
  bill.MasterId = masterId;
  for (const ClsBillMaster::Line& line : bill.BillDetail()) line->SetMasterId(masterId);
}

// The writing half of the save, in one transaction begun as the writer: the gate read again, the
// id and number chosen, the batch written. Nothing is shown; the transaction has ended on return.
struct Written {
  Gate gate;
  bool ok = false;
  QString failure;  // what a failed read inside the write says; empty: the save's own failure text
};

Written WriteInTransaction(ClsBillMaster& bill, const VoucherSheet::Header& header, const Context& context) {
  Written written;
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return written;
  written.gate = ReadGate(header, context);
  Gate& gate = written.gate;
  if (gate.failed || gate.told || gate.refusal) return written;
  // The chart and the item lists as they stand now: another copy may have deleted an account or
  // an item the lines name since the lines were checked.
  // A read that fails here tells nothing of what the lines name or of the card: said as what it is.
  const auto unread = [&written] {
    written.failure = ModCommon::ReadFailureText(written.gate.stored ? kUpdateFailed : kInsertFailed,
                                                 QStringLiteral("EditorSave.Save"));
    return written;
  };
  const std::optional<QString> gone = EditorRules::GoneFromLists(bill);
  if (!gone) return unread();
  if (!gone->isEmpty()) {
    gate.refusal = Refusal{*gone, Refusal::Focus::None};
    return written;
  }
  // The card an asset voucher is stored for, as it stands now: another copy may have deleted it,
  // disposed of it or charged it by a later month's run since its window opened this one.
  if (!gate.stored) {
    const std::optional<QString> card = ModCardVoucher::Refusal(
        context.gdzcMode, context.assetCardId, ModDisposal::CutDate(context.assetDisposal, bill.EnterDate));
    if (!card) return unread();
    if (!card->isEmpty()) {
      gate.refusal = Refusal{*card, Refusal::Focus::None};
      return written;
    }
  }

  const EditorNumbering::Place place{bill.BillType, bill.EnterDate, bill.no};
  std::optional<EditorNumbering::Plan> plan;
  std::optional<std::vector<DbStatement>> writes;
  if (gate.stored) {
    plan = EditorNumbering::PlanMove(bill.MasterId, gate.stored->place, place);
    if (plan) bill.no = plan->no;
    writes = EditorWriters::UpdateStatements(bill);
  } else {
    // The proposed id may have been taken by another window since: the voucher goes in under a
    // fresh id, and under a fresh number when that window took its number too; a number the window
    // proposed and the user left is taken afresh as well, where only a number typed on purpose
    // moves the later vouchers up. Chosen here, where no other copy of the program can take them
    // before the write.
    const std::optional<std::optional<StoredHeader>> taken = ReadStored(bill.MasterId);
    if (!taken) return written;
    if (*taken) TakeId(bill, ModBill::GetNewMasterId());
    if ((*taken || context.numberProposed) && ModBill::IsBillNoExist(bill.BillType, bill.EnterDate, bill.no)) {
      bill.no = ModBill::GetNewBillNo(bill.BillType, bill.EnterDate);
    }
    if (bill.MasterId <= 0 || bill.no <= 0) return written;
    plan = EditorNumbering::PlanInsert({bill.BillType, bill.EnterDate, bill.no});
    if (plan) bill.no = plan->no;
    writes = EditorWriters::InsertStatements(bill, context.gdzcMode, context.assetCardId, context.assetDisposal);
  }
  if (!plan || !writes) return written;

  std::vector<DbStatement> batch = std::move(plan->statements);
  for (DbStatement& s : *writes) batch.push_back(std::move(s));
  Platform::StepDone("voucher save checked");
  written.ok = Database::ExecuteBatch(batch) && transaction.Commit();
  return written;
}

}  // namespace

Result Save(const GridModel& sheet, const VoucherSheet::Header& header, const Context& context) {
  if (!ModRights::Check(ModRights::Operation::EnterVoucher)) return Refused(Refusal{ModRights::kRefusal});
  // The voucher as stored now, when the window shows a stored one: another window may have
  // reviewed or posted it since it was shown.
  const Gate gate = ReadGate(header, context);
  if (std::optional<Result> stopped = Stopped(gate)) return *stopped;
  const QString failedText = gate.stored ? kUpdateFailed : kInsertFailed;

  if (!AssetAmountAccepted(sheet, context)) {
    Result result;
    result.kind = Result::Kind::Declined;
    return result;
  }

  if (const std::optional<Refusal> refusal = CheckNumber(header.no)) return Refused(*refusal);
  std::optional<ClsBillMaster> read = ReadHeader(header);
  if (!read) return Failed(failedText);
  ClsBillMaster& bill = *read;
  for (int row = 1; row <= VoucherSheet::LineRows(sheet); ++row) {
    ClsBillMaster::Line line = ReadLine(sheet, row, bill.MasterId);
    if (const std::optional<Refusal> refusal = EditorRules::CheckLine(*line, row)) return Refused(*refusal);
    if (!EditorRules::HasNoAccount(*line)) bill.AddBillDetail(std::move(line));
  }
  if (const std::optional<Refusal> refusal = EditorRules::CheckVoucher(bill, VoucherSheet::LineRows(sheet)))
    return Refused(*refusal);

  Written written = WriteInTransaction(bill, header, context);
  // The date lay in the current period when the save began: only another copy can have closed the
  // month since, or reopened one before it, and the user is told that, not that the date is wrong.
  if (written.gate.periodNow && written.gate.refusal) {
    written.gate.refusal->message = PeriodMoved::Refusal(header.enterDate.year(), header.enterDate.month(),
                                                         *written.gate.periodNow, QStringLiteral("保存凭证"));
    written.gate.icon = Msg::Exclamation;
  }
  if (std::optional<Result> stopped = Stopped(written.gate)) return *stopped;
  if (!written.ok) {
    return Failed(written.failure.isEmpty() ? ModCommon::FailureText(failedText, QStringLiteral("EditorSave.Save"))
                                            : written.failure);
  }
  const bool updated = written.gate.stored.has_value();

  VoucherNotice::Announce();
  Result result;
  result.kind = updated ? Result::Kind::Updated : Result::Kind::Inserted;
  result.masterId = bill.MasterId;
  result.no = bill.no;
  // The accountant copies the number onto the paper documents: one the window did not show is said.
  QStringList said;
  if (updated) said << QStringLiteral("凭证修改保存成功。");
  if (WholeNumber(header.no) != std::optional<qint32>(bill.no)) {
    said << QStringLiteral("凭证已保存为") + header.typeName + QStringLiteral("第") + QString::number(bill.no) +
                QStringLiteral("号。");
  }
  if (updated) {
    Warn(said.join(QStringLiteral("\r\n")));
  } else if (!said.isEmpty()) {
    ModCommon::ShowMsg(said.join(QStringLiteral("\r\n")), Msg::OKOnly | Msg::Information);
  }
  return result;
}

}  // namespace EditorSave
