#include "vouchers/BatchReview.h"

#include <functional>
#include <unordered_set>

#include "accountsets/AccountWrap.h"
#include "admin/Rights.h"
#include "data/BusyText.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/User.h"
#include "platform/StepPoints.h"
#include "vouchers/BillReview.h"
#include "vouchers/ModBillType.h"

namespace BatchReview {
namespace {

using BillResultGrid::ListedVoucher;

const QString kLineEnd = QStringLiteral("\r\n");

enum class Walk { Review, Unreview };

struct Texts {
  QString yearClosed;
  QString done;   // followed by the count and "张凭证。"
  QString errors; // followed by "\r\n" and the error lines
};

Texts TextsOf(Walk walk) {
  if (walk == Walk::Review)
    return {QStringLiteral("12期已结账不能审核凭证！"), QStringLiteral("审核结束，成功审核"),
            QStringLiteral("审核结束，出现以下错误：")};
  return {QStringLiteral("12期已结账不能取审凭证！"), QStringLiteral("取审结束，成功取审"),
          QStringLiteral("取审结束，出现以下错误：")};
}

// An unread year end is no open one, and a damaged year is no year to review in: the walk stops,
// its failure told by the reader or here.
Result Told() {
  Result stopped;
  stopped.outcome = Result::Outcome::Told;
  return stopped;
}

Result Failed(DbConnection& db) {
  // A voucher the damage keeps from being read is neither reviewed nor counted a failure of its own:
  // the damage is told, once and in the program's words, and nothing of the walk is kept.
  Database::NoteFailure(db);
  if (ModCommon::MetDamage()) {
    while (db.InTransaction()) db.Rollback();
    ModCommon::TellDamage(QStringLiteral("BatchReview"));
    return Told();
  }
  Result result;
  result.outcome = Result::Outcome::Failed;
  const QString generic = QStringLiteral("执行数据库操作时程序发生内部错误！");
  // Another program holding the set is told as such; the engine's words would only blame this one.
  result.message = Database::LastFailureKind() == DbFailure::Busy
                       ? ModCommon::GenericFailureText(generic, QStringLiteral("BatchReview"))
                       : generic + kLineEnd + db.LastError();
  return result;
}

// A user of no role reviews nothing, and nothing is read.
Result RefusedToRole() {
  Result result;
  result.outcome = Result::Outcome::NotAllowed;
  result.message = ModRights::kRefusal;
  return result;
}

// One voucher's change inside its own savepoint: true when it changed and the savepoint was
// released, false (the savepoint rolled back) otherwise.
using Change = std::function<bool(const ListedVoucher&, QString& errorText)>;

Result WalkVouchers(Walk walk, const std::vector<ListedVoucher>& vouchers, int fromStatus, const Change& change) {
  const Texts texts = TextsOf(walk);
  Result result;
  const auto yearClosed = [&result, &texts] {
    result.outcome = Result::Outcome::YearClosed;
    result.message = texts.yearClosed;
    return result;
  };
  // What the walk meets is its own: a failure left by earlier work says nothing of its vouchers.
  Database::ClearFailure();
  const std::optional<bool> closedBefore = ModAccountWrap::AccountWrap().ReadRangeClosed(12);
  if (!closedBefore) return Told();
  if (*closedBefore) return yearClosed();
  if (vouchers.empty()) {
    result.outcome = Result::Outcome::Empty;
    result.message = QStringLiteral("没有可操作的凭证");
    return result;
  }

  DbConnection& db = Database::Connection();
  // One transaction for the walk: a month of vouchers costs one commit, not one disk sync each.
  if (!db.EnsureOpen() || !db.Begin()) return Failed(db);
  // Read again inside the walk's transaction, begun as the writer: another copy of the program may
  // have closed the year since.
  const std::optional<bool> closed = ModAccountWrap::AccountWrap().ReadRangeClosed(12);
  if (!closed || *closed) {
    db.Rollback();
    return closed ? yearClosed() : Told();
  }
  std::unordered_set<qint32> seen;
  for (const ListedVoucher& voucher : vouchers) {
    if (!seen.insert(voucher.masterId).second) continue;
    // Only from the state the list showed, and never a machine voucher's tag.
    if (voucher.status != fromStatus || ModBill::IsMachineTag(voucher.checked)) continue;
    if (!db.Begin()) {
      db.Rollback();
      return Failed(db);
    }
    const bool changed = change(voucher, result.errorText);
    // A voucher the damage kept from being read stops the walk: it was never refused.
    if (!changed && ModCommon::MetDamage()) return Failed(db);
    if (changed) {
      if (!db.Commit()) {
        db.Rollback();  // the voucher's savepoint
        db.Rollback();  // the walk's transaction: nothing of it is kept
        return Failed(db);
      }
      ++result.changed;
    } else if (!db.Rollback()) {
      db.Rollback();
      return Failed(db);
    }
    Platform::StepDone("batch review voucher");
  }
  if (!db.Commit()) {
    const Result failed = Failed(db);
    if (db.InTransaction()) db.Rollback();
    return failed;
  }
  Platform::StepDone("batch review committed");

  result.outcome = Result::Outcome::Done;
  result.message = result.errorText.isEmpty()
                       ? texts.done + QString::number(result.changed) + QStringLiteral("张凭证。")
                       : texts.errors + kLineEnd + result.errorText;
  return result;
}

}  // namespace

Result Review(const std::vector<ListedVoucher>& vouchers, const ClsUser& user) {
  if (!ModRights::Allows(ModRights::Operation::ReviewVoucher, user.UserAuth, true)) return RefusedToRole();
  return WalkVouchers(Walk::Review, vouchers, 0, [&](const ListedVoucher& voucher, QString& errorText) {
    return ModBill::CheckBill(voucher.masterId, user, errorText);
  });
}

Result Unreview(const std::vector<ListedVoucher>& vouchers, const ClsUser& user) {
  if (!ModRights::Allows(ModRights::Operation::ReviewVoucher, user.UserAuth, true)) return RefusedToRole();
  return WalkVouchers(Walk::Unreview, vouchers, 1, [&](const ListedVoucher& voucher, QString& errorText) {
    if (!ModBill::MayUnreview(voucher.checked, user)) {
      errorText += voucher.Name() + QStringLiteral("凭证不是当前用户审核的，取审失败。") + kLineEnd;
      return false;
    }
    return ModBill::CancelCheckBill(voucher.masterId, user);
  });
}

std::vector<ModBill::PrintVoucher> DirectPrintJobs(const std::vector<ListedVoucher>& vouchers) {
  std::vector<ModBill::PrintVoucher> jobs;
  std::unordered_set<qint32> seen;
  for (const ListedVoucher& voucher : vouchers) {
    if (seen.insert(voucher.masterId).second)
      jobs.push_back({voucher.masterId, voucher.typeName + QStringLiteral("凭  证")});
  }
  return jobs;
}

std::vector<ModBill::PrintVoucher> PreviewJobs(const std::vector<ListedVoucher>& vouchers) {
  std::vector<ModBill::PrintVoucher> jobs;
  std::unordered_set<qint32> seen;
  for (const ListedVoucher& voucher : vouchers) {
    if (seen.insert(voucher.masterId).second)
      jobs.push_back({voucher.masterId, ModBillType::GetBillTitle(voucher.typeName)});
  }
  return jobs;
}

}  // namespace BatchReview
