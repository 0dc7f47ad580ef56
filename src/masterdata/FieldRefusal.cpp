/*
 * Shows a refusal in one of two forms; for an internal error the message is ignored and only the
 * context counts.
 */
#include "masterdata/FieldRefusal.h"

#include "data/Messages.h"

namespace ModMasterData {

void ShowRefusal(const QString& message, bool internalError, const QString& context) {
  if (internalError) {
    ModCommon::ShowInternalError(context);
    return;
  }
  ModCommon::MsgBox(message, Msg::OKOnly | Msg::Exclamation, QStringLiteral("提示信息"));
}

}  // namespace ModMasterData
