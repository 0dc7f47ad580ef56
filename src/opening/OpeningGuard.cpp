/*
 * Lets opening figures be written only by a user with the right to and only while the set is not
 * started, and words the message when a save fails.
 */
#include "opening/OpeningGuard.h"

#include "admin/Rights.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/SharedTransaction.h"
#include "platform/StepPoints.h"

namespace Opening {

std::optional<bool> ReadStarted() {
  const std::optional<DbValue> started =
      Database::GetValue(QStringLiteral("SELECT AWI_StartStatus FROM TBL_AccountWrapInfo"));
  if (!started) return std::nullopt;
  // An empty status reads as not started; a failed read gives no value, and WriteBeforeStart
  // refuses on that.
  return started->HasValue() && started->ToBool();
}

bool WriteBeforeStart(const std::function<bool()>& write) {
  if (!ModRights::CurrentUserMay(ModRights::Operation::Openings)) return false;
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return false;
  const std::optional<bool> started = ReadStarted();
  if (!started || *started) return false;
  Platform::StepDone("opening write checked");
  // A failed write skips the commit, and a failed commit also returns false.
  return write() && transaction.Commit();
}

QString SaveFailedText(const QString& own, const QString& where) {
  if (!ModRights::CurrentUserMay(ModRights::Operation::Openings)) return ModRights::kRefusal;
  // A started set is never under preparation again: read after the failed write, it says why.
  if (ReadStarted().value_or(false)) return own + QStringLiteral("\r\n已结束初始化。");
  // Also reached when the start status cannot be read.
  return ModCommon::FailureText(own, where);
}

}  // namespace Opening
