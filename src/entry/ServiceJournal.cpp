#include "entry/ServiceJournal.h"

#include <algorithm>
#include <memory>
#include <span>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accountsets/AccountWrap.h"
#include "auxiliary/ItemLedger.h"
#include "data/Amount.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/SharedTransaction.h"
#include "entry/SimpleEntry.h"
#include "periodend/PeriodMoved.h"
#include "platform/StepPoints.h"
#include "vouchers/BillStore.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/EditorRules.h"
#include "vouchers/ModBillType.h"
#include "vouchers/ReversedBills.h"
#include "vouchers/VoucherNotice.h"

namespace ModInputService {
namespace {

const QString kFailed = QStringLiteral("保存失败，请重试。");
const QString kEnterer = QStringLiteral("业务自动生成");
const QString kUnbalanced = QStringLiteral("借贷金额不相等，请核对。");
constexpr const char* kInsertWhere = "ModInputService.InsertServiceMaster";
constexpr const char* kUpdateWhere = "ModInputService.UpdateServiceMaster";

void Warn(const QString& text) { ModCommon::ShowMsg(text, Msg::OKOnly | Msg::Exclamation); }

// What a write of the journal decided, in its one transaction begun as the writer: another copy of
// the program may close the month, review the voucher or take its number between a read and a
// later write. Its message is shown once the transaction has ended.
struct Decision {
  Outcome outcome = Outcome::Failed;
  QString message;  // a refusal's; a failure's when a read failed (the file and why), else kFailed
  int icon = Msg::Exclamation;
  bool told = false;  // a failed question about the set, whose message has been shown
};

Decision Fail() { return {Outcome::Failed, {}}; }
Decision Told() { return {Outcome::Failed, {}, Msg::Exclamation, true}; }
Decision Refuse(const QString& text, int icon = Msg::Exclamation) { return {Outcome::Refused, text, icon}; }
// A retry could never find the record again: the window is told so, never "保存失败，请重试。".
Decision Gone() { return {Outcome::Gone, PeriodMoved::VoucherDeleted()}; }

Outcome Tell(const Decision& decision, const char* where) {
  if (decision.outcome == Outcome::Refused) ModCommon::ShowMsg(decision.message, Msg::OKOnly | decision.icon);
  if (decision.outcome == Outcome::Gone) {
    Warn(decision.message);
    // The lists still showing the record read the store again.
    VoucherNotice::Announce();
  }
  if (decision.outcome == Outcome::Failed && !decision.told) {
    Warn(decision.message.isEmpty() ? ModCommon::FailureText(kFailed, QString::fromLatin1(where)) : decision.message);
  }
  if (decision.outcome == Outcome::Written) VoucherNotice::Announce();
  return decision.outcome;
}

// The month of the date is closed: nothing of it may change. Nothing when it is open; a failed
// read fails the write. The window refused a closed month before it came here: only another copy
// can have closed it since, and the user is told that, with the set.
std::optional<Decision> RefuseClosed(const QDate& date) {
  const std::optional<bool> closed = ModAccountWrap::AccountWrap().ReadRangeClosed(date.month());
  if (!closed) return Told();
  if (!*closed) return std::nullopt;
  const std::optional<int> now = ModAccountWrap::AccountWrap().ReadCurrentRange(false);
  if (!now) return Told();
  const QString month = QString::number(date.month());
  return Refuse(PeriodMoved::Refusal(date.year(), date.month(), *now,
                                     QStringLiteral("输入或修改") + month + QStringLiteral("月的账目")));
}

// The voucher a record owns, as stored now.
struct StoredVoucher {
  qint32 masterId = 0;
  qint16 type = 0;
  qint32 no = 0;
  QDate date;
  qint16 status = 0;
};

// The record's kind and name, which a change keeps, and its vouchers.
struct StoredRecord {
  qint16 kind = 0;
  QString exp;
  std::vector<StoredVoucher> vouchers;
  bool found = true;  // false: another copy deleted it since the window read it
};

// Nothing when the tables cannot be read; a record not found when it is missing.
std::optional<StoredRecord> ReadStored(qint32 id) {
  const std::optional<Recordset> head = Database::GetRecordset(
      QStringLiteral("SELECT SVM_BillType, SVM_Exp FROM TBL_ServiceMaster WHERE SVM_MasterId = ?"), {id});
  if (!head) return std::nullopt;
  StoredRecord record;
  if (head->RecordCount() == 0) {
    record.found = false;
    return record;
  }
  record.kind = qint16(head->Value(0, 0).ToInt());
  record.exp = head->Value(0, 1).ToString();
  // A record owns one voucher. Should it have come to own more, a delete removes them all, the
  // highest numbers first, so that closing one gap never moves a number a later removal counts on.
  const std::optional<Recordset> rows = Database::GetRecordset(
      QStringLiteral("SELECT VCH_MasterId, VCH_BillType, VCH_No, VCH_EnterDate, VCH_Status FROM TBL_BillMaster "
                     "WHERE VCH_ServiceID = ? ORDER BY VCH_No DESC, VCH_MasterId DESC"),
      {id});
  if (!rows) return std::nullopt;
  for (int r = 0; r < rows->RecordCount(); ++r) {
    record.vouchers.push_back({qint32(rows->Value(r, 0).ToInt64()), qint16(rows->Value(r, 1).ToInt()),
                               qint32(rows->Value(r, 2).ToInt64()), rows->Value(r, 3).ToDate(),
                               qint16(rows->Value(r, 4).ToInt())});
  }
  return record;
}

bool AnyReviewed(const StoredRecord& record) {
  return std::any_of(record.vouchers.cbegin(), record.vouchers.cend(),
                     [](const StoredVoucher& v) { return v.status != 0; });
}

// A voucher a reversing voucher negates stays while the reversal does: its month reopened and its
// review taken back, it is at state 0 again, and a change or delete would leave the reversal
// negating amounts that are gone. Refused (the first such voucher named), or failed when that
// cannot be read; nothing when the vouchers may be written.
std::optional<Decision> RefuseReversed(std::span<const StoredVoucher> vouchers) {
  for (const StoredVoucher& voucher : vouchers) {
    const std::optional<QString> refusal = ModBill::ReversedRefusal(voucher.masterId, voucher.type, voucher.no);
    if (!refusal) return Fail();
    if (!refusal->isEmpty()) return Refuse(*refusal);
  }
  return std::nullopt;
}

double DebitOf(const ClsServiceDetail& line) { return Amount::Round(line.DebitAmount, 2); }
double CreditOf(const ClsServiceDetail& line) { return Amount::Round(line.CreditAmount, 2); }

// Nothing reaches the books that does not balance.
bool Balances(const ClsServiceMaster& master) {
  double debit = 0;
  double credit = 0;
  for (const ClsServiceDetail& line : master.ServiceDetail) {
    debit += DebitOf(line);
    credit += CreditOf(line);
  }
  return Amount::Equal(debit, credit);
}

ClsBillMaster VoucherOf(qint32 masterId, qint16 type, qint32 no, const QDate& date, const QString& exp,
                        const ClsServiceMaster& master);

// The record's lines and its voucher's carry no items, currency or quantities: a line on an account
// kept by them is refused, and so is one on an account that is gone or has been given sub-accounts
// since the sheet offered it (a voucher line takes a leaf only). Judged inside the write, where no
// other copy of the program can change the chart before the lines are written. A chart that cannot
// be read says so: it tells nothing of what an account is kept by.
std::optional<Decision> RefuseLineDetails(const ClsServiceMaster& master, const char* where) {
  const auto unreadable = [where] {
    return Decision{Outcome::Failed, ModCommon::ReadFailureText(kFailed, QString::fromLatin1(where))};
  };
  for (const ClsServiceDetail& line : master.ServiceDetail) {
    const StoreLookup<ClsAccount> account = ModAccount::LookUpAccount(line.AccCode);
    if (account.failed) return unreadable();
    if (account.found && SimpleEntry::NeedsLineDetails(*account.found)) {
      return Refuse(SimpleEntry::LineDetailsRefusal(), Msg::Information);
    }
  }
  // The window read its accounts when it loaded: another copy (or the chart window) may have
  // deleted one or added a sub-account under it since. A line on a parent would stay out of the
  // carry-forward and leave every month close refused. The editor's judgement and its words.
  const std::optional<QString> gone = EditorRules::GoneFromLists(VoucherOf(0, 0, 0, master.EnterDate, {}, master));
  if (!gone) return unreadable();
  if (!gone->isEmpty()) return Refuse(*gone);
  return std::nullopt;
}

void AddLineStatements(std::vector<DbStatement>& batch, qint32 id, const ClsServiceMaster& master) {
  for (const ClsServiceDetail& line : master.ServiceDetail) {
    batch.emplace_back(
        QStringLiteral("INSERT INTO TBL_ServiceDetail (SVD_MasterId, SVD_AccCode, SVD_SelectAccCode, SVD_AccJD, "
                       "SVD_IsDisplay, SVD_DebitAmount, SVD_CreditAmount, SVD_FrontDes, SVD_AfterDes, "
                       "SVD_AllowDelete) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        DbParams{id, line.AccCode, line.SelectAccCode, line.AccJD, line.IsDisplay, DebitOf(line), CreditOf(line),
                 line.FrontDes, line.AfterDes, line.AllowDelete});
  }
}

// The voucher of the record: every line explained by the business's name, on the record's
// accounts and amounts. The texts around the accounts stay in the journal.
ClsBillMaster VoucherOf(qint32 masterId, qint16 type, qint32 no, const QDate& date, const QString& exp,
                        const ClsServiceMaster& master) {
  ClsBillMaster bill;
  bill.MasterId = masterId;
  bill.BillType = type;
  bill.no = no;
  bill.EnterDate = date;
  bill.Enter = kEnterer;
  bill.Status = 0;
  for (const ClsServiceDetail& line : master.ServiceDetail) {
    auto detail = std::make_shared<ClsBillDetail>();
    detail->SetMasterId(masterId);
    detail->SetExplanation(exp);
    detail->SetAccountCode(line.AccCode);
    detail->SetDebitAmount(DebitOf(line));
    detail->SetCreditAmount(CreditOf(line));
    bill.AddBillDetail(detail);
  }
  return bill;
}

// A new voucher for the record, of the type the set gives the business's kind, next in its type
// and month, linked to the record; its id in `voucherId`. The failure when the set's scheme or the
// store's numbers cannot be read; nothing when the voucher was added.
std::optional<Decision> AddNewVoucher(std::vector<DbStatement>& batch, qint32 id, qint16 kind, const QString& exp,
                                      const ClsServiceMaster& master, qint32& voucherId) {
  const std::optional<qint16> type = ModBillType::TypeOfKind(kind);
  if (!type) return Told();
  const qint32 masterId = ModBill::GetNewMasterId();
  const qint32 no = ModBill::GetNewBillNo(*type, master.EnterDate);
  if (masterId <= 0 || no <= 0) return Fail();
  for (DbStatement& s : ModBill::InsertBillStatements(VoucherOf(masterId, *type, no, master.EnterDate, exp, master))) {
    batch.push_back(std::move(s));
  }
  batch.emplace_back(QStringLiteral("UPDATE TBL_BillMaster SET VCH_ServiceID = ? WHERE VCH_MasterId = ?"),
                     DbParams{id, masterId});
  voucherId = masterId;
  return std::nullopt;
}

bool SameMonth(const QDate& a, const QDate& b) { return a.year() == b.year() && a.month() == b.month(); }

// The stored voucher rewritten for the record's new date and lines: it keeps its id, type, state
// and enterer; within its month it keeps its number, into another month it goes last there and
// the month it leaves closes up. False when the numbers cannot be read.
bool RewriteVoucher(std::vector<DbStatement>& batch, const StoredVoucher& voucher, const QString& exp,
                    const ClsServiceMaster& master) {
  qint32 no = voucher.no;
  const bool moves = !SameMonth(voucher.date, master.EnterDate);
  if (moves) {
    no = ModBill::GetNewBillNo(voucher.type, master.EnterDate);
    if (no <= 0) return false;
  }
  batch.emplace_back(QStringLiteral("UPDATE TBL_BillMaster SET VCH_EnterDate = ?, VCH_No = ? WHERE VCH_MasterId = ?"),
                     DbParams{DbValue(master.EnterDate), no, voucher.masterId});
  if (moves) batch.push_back(ModBill::ShiftBillNoStatement(voucher.no + 1, voucher.type, voucher.date, false));
  batch.emplace_back(QStringLiteral("DELETE FROM TBL_BillDetail WHERE DTL_MasterId = ?"), DbParams{voucher.masterId});
  for (DbStatement& s : ModItemLedger::RemoveVoucherItems(voucher.masterId, voucher.date)) {
    batch.push_back(std::move(s));
  }
  // The store's line inserts; its header insert (the first statement) is not wanted here.
  std::vector<DbStatement> lines =
      ModBill::InsertBillStatements(VoucherOf(voucher.masterId, voucher.type, no, master.EnterDate, exp, master));
  for (auto it = lines.begin() + 1; it != lines.end(); ++it) batch.push_back(std::move(*it));
  return true;
}

// The batch written and the transaction committed.
Decision Run(const std::vector<DbStatement>& batch, SharedTransaction& transaction) {
  Platform::StepDone("business record checked");
  if (!Database::ExecuteBatch(batch) || !transaction.Commit()) return Fail();
  return {Outcome::Written, {}};
}

}  // namespace

InsertResult InsertServiceMaster(const ClsServiceMaster& master) {
  InsertResult result;
  if (!Balances(master)) {
    result.outcome = Tell(Refuse(kUnbalanced), "");
    return result;
  }
  qint32 id = 0;
  qint32 voucherId = 0;
  const auto decide = [&]() -> Decision {
    SharedTransaction transaction;
    if (!transaction.IsOpen() || !master.EnterDate.isValid()) return Fail();
    if (const std::optional<Decision> refused = RefuseLineDetails(master, kInsertWhere)) return *refused;
    if (const std::optional<Decision> refused = RefuseClosed(master.EnterDate)) return *refused;
    const std::optional<DbValue> next =
        Database::GetValue(QStringLiteral("SELECT ifnull(max(SVM_MasterId), 0) + 1 FROM TBL_ServiceMaster"));
    if (!next || !next->HasValue()) return Fail();
    id = qint32(next->ToInt64());
    std::vector<DbStatement> batch;
    batch.emplace_back(QStringLiteral("INSERT INTO TBL_ServiceMaster (SVM_MasterId, SVM_BillType, SVM_EnterDate, "
                                      "SVM_Exp) VALUES (?, ?, ?, ?)"),
                       DbParams{id, master.BillType, DbValue(master.EnterDate), master.Exp});
    AddLineStatements(batch, id, master);
    if (const std::optional<Decision> failed = AddNewVoucher(batch, id, master.BillType, master.Exp, master, voucherId))
      return *failed;
    return Run(batch, transaction);
  };
  result.outcome = Tell(decide(), kInsertWhere);
  if (result.outcome == Outcome::Written) {
    result.recordId = id;
    result.voucherId = voucherId;
  }
  return result;
}

Outcome UpdateServiceMaster(qint32 id, const ClsServiceMaster& master) {
  const auto decide = [&]() -> Decision {
    SharedTransaction transaction;
    if (!transaction.IsOpen()) return Fail();
    const std::optional<StoredRecord> stored = ReadStored(id);
    if (!stored || !master.EnterDate.isValid()) return Fail();
    if (!stored->found) return Gone();
    if (AnyReviewed(*stored)) return Refuse(QStringLiteral("该凭证已审核或已记账，不能修改。"));
    // Only the voucher rewritten counts.
    const auto rewritten = std::span<const StoredVoucher>(stored->vouchers).first(stored->vouchers.empty() ? 0 : 1);
    if (const std::optional<Decision> refused = RefuseReversed(rewritten)) return *refused;
    if (!Balances(master)) return Refuse(kUnbalanced);
    if (const std::optional<Decision> refused = RefuseLineDetails(master, kUpdateWhere)) return *refused;
    if (const std::optional<Decision> refused = RefuseClosed(master.EnterDate)) return *refused;

    std::vector<DbStatement> batch;
    batch.emplace_back(QStringLiteral("DELETE FROM TBL_ServiceDetail WHERE SVD_MasterId = ?"), DbParams{id});
    batch.emplace_back(QStringLiteral("UPDATE TBL_ServiceMaster SET SVM_EnterDate = ? WHERE SVM_MasterId = ?"),
                       DbParams{DbValue(master.EnterDate), id});
    AddLineStatements(batch, id, master);
    // A record whose voucher is gone gets one again: every record has its voucher in the books.
    if (stored->vouchers.empty()) {
      qint32 voucherId = 0;
      if (const std::optional<Decision> failed = AddNewVoucher(batch, id, stored->kind, stored->exp, master, voucherId))
        return *failed;
    } else if (!RewriteVoucher(batch, stored->vouchers.front(), stored->exp, master)) {
      return Fail();
    }
    return Run(batch, transaction);
  };
  return Tell(decide(), kUpdateWhere);
}

Outcome DeleteServiceMaster(qint32 id) {
  const auto decide = [&]() -> Decision {
    SharedTransaction transaction;
    if (!transaction.IsOpen()) return Fail();
    const std::optional<StoredRecord> stored = ReadStored(id);
    if (!stored) return Fail();
    if (!stored->found) return Gone();
    if (AnyReviewed(*stored)) return Refuse(QStringLiteral("该凭证已审核或已记账，不能删除。"));
    if (const std::optional<Decision> refused = RefuseReversed(stored->vouchers)) return *refused;
    // The record's lines and the vouchers' lines go with their headers (the schema cascades).
    std::vector<DbStatement> batch;
    batch.emplace_back(QStringLiteral("DELETE FROM TBL_ServiceMaster WHERE SVM_MasterId = ?"), DbParams{id});
    for (const StoredVoucher& voucher : stored->vouchers) {
      for (DbStatement& s : ModItemLedger::RemoveVoucherItems(voucher.masterId, voucher.date)) {
        batch.push_back(std::move(s));
      }
      batch.push_back(ModBill::DeleteBillStatement(voucher.masterId));
      batch.push_back(ModBill::ShiftBillNoStatement(voucher.no, voucher.type, voucher.date, false));
    }
    return Run(batch, transaction);
  };
  return Tell(decide(), "ModInputService.DeleteServiceMaster");
}

std::optional<ClsServiceMaster> LoadServiceMaster(qint32 id) {
  const std::optional<Recordset> head = Database::GetRecordset(
      QStringLiteral("SELECT SVM_EnterDate, SVM_Exp FROM TBL_ServiceMaster WHERE SVM_MasterId = ?"), {id});
  if (!head || head->RecordCount() == 0) return std::nullopt;
  ClsServiceMaster master;
  master.EnterDate = head->Value(0, 0).ToDate();
  master.Exp = head->Value(0, 1).ToString();
  const std::optional<Recordset> rows = Database::GetRecordset(
      QStringLiteral("SELECT SVD_AccCode, SVD_SelectAccCode, SVD_AccJD, SVD_IsDisplay, SVD_DebitAmount, "
                     "SVD_CreditAmount, SVD_FrontDes, SVD_AfterDes FROM TBL_ServiceDetail WHERE SVD_MasterId = ? "
                     "ORDER BY ID"),
      {id});
  if (!rows) return std::nullopt;
  for (int r = 0; r < rows->RecordCount(); ++r) {
    ClsServiceDetail line;
    line.MasterId = id;
    line.AccCode = rows->Value(r, 0).ToString();
    line.SelectAccCode = rows->Value(r, 1).ToString();
    line.AccJD = qint16(rows->Value(r, 2).ToInt());
    line.IsDisplay = qint16(rows->Value(r, 3).ToInt());
    line.DebitAmount = rows->Value(r, 4).ToDouble();
    line.CreditAmount = rows->Value(r, 5).ToDouble();
    line.FrontDes = rows->Value(r, 6).ToString();
    line.AfterDes = rows->Value(r, 7).ToString();
    master.AddServiceDetail(line);
  }
  return master;
}

}  // namespace ModInputService
