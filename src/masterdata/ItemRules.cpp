#include "masterdata/ItemRules.h"

#include "data/Messages.h"

namespace ModMasterData {

void Tell(const Refusal& refusal) { ModCommon::MsgBox(refusal.message, refusal.style, refusal.caption); }

}  // namespace ModMasterData
